#pragma once
// The class analyses of a range of classes as a workbook: one sheet per class
// number, the analysis table under a merged title, optionally followed by the
// class's students and their marks.

#include "class_analysis.h"

namespace platform {
class WorkbookWriter;
}

namespace scores {

struct AnalysisExport {
    int firstClass = 0;
    int lastClass = 0;
    bool withStudents = true;
    QString examName;
    TextRows scoreRows;
    MarkSettings marks;
    TextRows dutyRows;
};

// Appends one sheet "<n>班" per class n from the first to the last class.
void writeClassAnalyses(platform::WorkbookWriter &book, const AnalysisExport &request);

} // namespace scores
