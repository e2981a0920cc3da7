#pragma once
// The template workbook the score import reads: the sheets "成绩表" and "教师分工表",
// each with its headers in import order, one sample row and a red note that the
// headers must not be changed.

namespace platform {
class WorkbookWriter;
}

namespace scores {

// Adds the two sheets in front of any the workbook has; the duty sheet is the active one.
void writeScoreTemplates(platform::WorkbookWriter &book);

} // namespace scores
