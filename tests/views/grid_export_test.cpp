/*
 * Checks the export of a timetable grid to a workbook at two levels. The GridSheet tests hand
 * literal rows to writeGridSheet and read texts, merges and styles back from the sheet in memory.
 * The GridExportTest tests go through the timetable window: a click starts the export, and
 * ExportedWorkbooks, set up beforehand, gives access to the workbook that came out. Sheet rows and
 * columns count from 1.
 */
#include "exported_workbooks.h"
#include "views/grid_export.h"
#include "views_fixture.h"

#include "controls/progress_bar.h"
#include "platform/workbook/workbook_writer.h"

#include <QDir>

using namespace views;
using platform::CellRange;

TEST(GridSheet, CopiesTextsBelowAnEmptyRowAndMergesHeaderRuns)
{
    platform::WorkbookWriter wb;
    platform::SheetWriter &sheet = wb.addSheet("Sheet1");
    // Grid row r lands in sheet row r + 2 and grid column c in sheet column c + 1, because row 1
    // stays empty. The 语文 text, at row 2 and column 2 of this list, is therefore read back at (4,
    // 3).
    writeGridSheet(sheet, {{"总课", "星 期", "星期一", "星期一", "星期二", "星期二"},
                           {"总课", "节 次", "1", "2", "1", "2"},
                           {"高一", "1班", "语文\r\n\r\n王语", "", "数学", "=1+1"}});
    EXPECT_TRUE(sheet.text(1, 1).isEmpty());
    EXPECT_EQ(sheet.text(2, 1), "总课");
    EXPECT_EQ(sheet.text(4, 3), "语文\n\n王语");
    EXPECT_EQ(sheet.value(4, 6).type, platform::CellValue::Type::Text) << "never a formula";
    // Only equal neighbours within the header row merge: C2:D2 and E2:F2. The two 总课 stand one
    // above the other in column A and stay separate cells.
    EXPECT_EQ(sheet.mergedRanges(), (std::vector<CellRange>{{2, 3, 2, 4}, {2, 5, 2, 6}}));
    EXPECT_EQ(sheet.text(2, 3), "星期一");
    // A header cell, an empty cell and the text that looks like a formula: the formatting does not
    // depend on the content.
    for (auto [r, c] : {std::pair{2, 1}, {4, 4}, {4, 6}}) {
        EXPECT_TRUE(sheet.style(r, c).borders.value_or(false)) << r << "," << c;
        EXPECT_EQ(sheet.style(r, c).fontSize, 10.0);
        EXPECT_TRUE(sheet.style(r, c).shrinkToFit.value_or(false));
    }
    EXPECT_FALSE(sheet.style(1, 1).borders.value_or(false));
    EXPECT_GT(sheet.columnWidth(3), 0);
}

TEST(GridSheet, MergesNothingWithoutRunsAndStopsAtAnEmptyHeader)
{
    struct Case {
        QStringList header;
        std::vector<CellRange> merges;
    } cases[] = {
        {{"星  期", "星期一", "星期二", "星期三"}, {}},
        {{"x", "", "a", "a"}, {}},                       // empty B2 ends the scan at once
        {{"x", "a", "a", "", "b", "b"}, {{2, 2, 2, 3}}}, // and so does any later empty cell
    };
    for (const Case &c : cases) {
        platform::WorkbookWriter wb;
        platform::SheetWriter &sheet = wb.addSheet("Sheet1");
        writeGridSheet(sheet, {c.header});
        EXPECT_EQ(sheet.mergedRanges(), c.merges) << c.header.join('|').toStdString();
    }
}

TEST(GridSheet, AWideGridKeepsEveryColumnAndTheSmallFontStopsAtCC)
{
    QStringList row;
    for (int c = 0; c < 100; ++c)
        row << QString::number(c);
    platform::WorkbookWriter wb;
    platform::SheetWriter &sheet = wb.addSheet("Sheet1");
    writeGridSheet(sheet, {row});
    EXPECT_EQ(sheet.text(2, 100), "99");
    // Column 81 is CC (3 * 26 + 3). From column 82 on the texts are still written, but no font
    // size is set.
    EXPECT_EQ(sheet.style(2, 81).fontSize, 10.0);
    EXPECT_FALSE(sheet.style(2, 82).fontSize.has_value());
}

using GridExportTest = ViewsTest;

namespace {

// A desktop without a program for workbooks: nothing opens.
class NoSpreadsheetProgram : public platform::Shell {
public:
    // The current shell is remembered before this one replaces it; in the reverse order the
    // destructor would put back a pointer to the dying object.
    NoSpreadsheetProgram() : previous_(&platform::shell()) { platform::setShell(this); }
    ~NoSpreadsheetProgram() override { platform::setShell(previous_); }
    bool openFile(const QString &) override { return false; }
    bool openUrl(const QUrl &) override { return false; }

private:
    // Not owned, so it has to outlive this object.
    platform::Shell *previous_;
};

} // namespace

TEST_F(GridExportTest, ExportsTheWholeSchoolFromTheButtonAndTheMenu)
{
    ExportedWorkbooks exports;
    open();
    QTest::mouseClick(window->Command4, Qt::LeftButton);
    ASSERT_EQ(exports.count(), 1);
    EXPECT_FALSE(window->ProgressBar1->isVisible());
    EXPECT_EQ(window->ProgressBar1->Max(), 80);
    const platform::WorkbookSheet *sheet = exports.lastSheet();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->cell(2, 1).toText(), "总  课\n\n程  表");
    EXPECT_EQ(sheet->cell(2, 2).toText(), "星 期");
    EXPECT_EQ(sheet->cell(2, 3).toText(), "星期一");
    EXPECT_EQ(sheet->cell(4, 4).toText(), "数学");
    const QList<CellRange> merges = sheet->mergedRanges();
    EXPECT_TRUE(merges.contains(CellRange{2, 3, 2, 5}));
    EXPECT_TRUE(merges.contains(CellRange{2, 6, 2, 8}));
    // Two runs of three columns, C2:E2 and F2:H2, and nothing else: the two cells left of the days
    // differ and stay single.
    EXPECT_EQ(merges.size(), 2);

    menuChoice = 3;
    click(3, 3, Qt::RightButton);
    EXPECT_EQ(exports.count(), 2) << "every export is a new workbook";
}

TEST_F(GridExportTest, ATeacherTimetableExportsWithoutMerges)
{
    ExportedWorkbooks exports;
    open();
    chooseTeacher("王语");
    QTest::mouseClick(window->Command4, Qt::LeftButton);
    const platform::WorkbookSheet *sheet = exports.lastSheet();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->cell(2, 1).toText(), "星  期");
    EXPECT_EQ(sheet->cell(2, 2).toText(), "星期一");
    EXPECT_EQ(sheet->cell(3, 1).toText(), "1");
    EXPECT_EQ(sheet->cell(3, 2).toText(), "1班 语文\n2班 语文") << "line breaks survive";
    // Here a weekday takes one column, so the header has no equal neighbours to merge.
    EXPECT_TRUE(sheet->mergedRanges().isEmpty());
}

TEST_F(GridExportTest, WhereNothingCanOpenTheWorkbookOneBoxSaysWhereItWasSaved)
{
    ExportedWorkbooks exports;
    // Declared after exports and so destroyed before it, which puts back the shell that was in
    // place at this point.
    NoSpreadsheetProgram desktop;
    open();
    // Drops what opening the window may have reported, so that the count below covers the export
    // alone.
    dialogs.clear();
    QTest::mouseClick(window->Command4, Qt::LeftButton);
    const QStringList saved = QDir(qEnvironmentVariable("LANXU_EXPORT_DIR")).entryList(QDir::Files);
    ASSERT_EQ(saved.size(), 1);
    ASSERT_EQ(dialogs.messages().size(), 1);
    EXPECT_TRUE(dialogs.messages().front().contains(saved.front())) << dialogs.messages().front().toStdString();
}
