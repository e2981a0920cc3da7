/*
 * Lays out the analysis of each class number in a range as a workbook sheet of its own.
 * analyseClass gives the figures, classTable turns them into a grid of texts, and writeClassSheet
 * puts that grid under a title. Grid row r lands on sheet row r + 2 and grid column c on sheet
 * column c + 1, so the ranges that are merged and aligned depend on these offsets.
 */
#include "analysis_export.h"

#include "platform/workbook/workbook_writer.h"

namespace scores {

namespace {

constexpr int kColumns = 12; // A to L

// The sheet's block from A2: 26 analysis rows, then the students when asked for.
TextRows classTable(const ClassAnalysis &a, bool withStudents)
{
    TextRows table(kAnalysisRows, QStringList(kColumns));
    for (int r = 0; r < kAnalysisRows; ++r)
        table[r][0] = analysisCaptions()[r];
    for (int s = 0; s < kSubjectCount; ++s) {
        // Column 1 stays empty in the analysis rows because A and B are merged there, so the
        // subjects run from C (语文, s = 0) to L (总分, s = 9).
        table[0][s + 2] = subjectNames()[s];
        const QStringList column = analysisColumn(a.subjects[s], ColumnForm::Export);
        for (int r = 1; r < kAnalysisRows; ++r)
            table[r][s + 2] = column[r - 1];
        // analysisColumn leaves row 2 empty, and it stays blank for a class that the duty rows do
        // not name.
        if (a.teachers)
            table[2][s + 2] = (*a.teachers)[s];
    }
    if (withStudents) {
        table.push_back(studentHeaders());
        for (const QStringList &student : a.students)
            table.push_back(student);
    }
    return table;
}

void writeClassSheet(platform::SheetWriter &sheet, const QString &title, const TextRows &table)
{
    using platform::CellRange;
    for (size_t r = 0; r < table.size(); ++r)
        for (int c = 0; c < kColumns; ++c)
            if (!table[r].value(c).isEmpty())
                sheet.setText(int(r) + 2, c + 1, table[r][c]);
    const int lastRow = int(table.size()) + 1;
    sheet.merge({1, 1, 1, kColumns});
    sheet.setText(1, 1, title);
    // Sheet rows 2 to 27 are the 26 analysis rows; the student rows below need A and B apart for
    // 座号 and 姓名.
    for (int r = 2; r <= kAnalysisRows + 1; ++r)
        sheet.merge({r, 1, r, 2});
    sheet.setHorizontalAlignment({1, 1, lastRow, kColumns}, platform::HAlign::Center);
    sheet.setUsedRangeBorders();
    sheet.autofitColumns();
    sheet.setPrintShape({.headerRows = 1, .titleColumns = 0, .blockStarts = {}, .pagePerBlock = false});
}

} // namespace

void writeClassAnalyses(platform::WorkbookWriter &book, const AnalysisExport &request)
{
    for (int n = request.firstClass; n <= request.lastClass; ++n) {
        const ClassAnalysis a = analyseClass(request.scoreRows, request.marks, request.dutyRows, n);
        platform::SheetWriter &sheet = book.addSheet(QString::number(n) + QStringLiteral("班"));
        const QString title = request.examName + QStringLiteral("(") + QString::number(n) + QStringLiteral(")班分析表");
        writeClassSheet(sheet, title, classTable(a, request.withStudents));
    }
}

} // namespace scores
