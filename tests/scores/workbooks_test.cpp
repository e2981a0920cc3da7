// The template workbook and the class analysis export, read back from the files.

#include "scores_fixture.h"

#include "platform/dialogs.h"
#include "platform/workbook/workbook_reader.h"
#include "scores/analysis_export.h"
#include "scores/score_import.h"
#include "scores/score_templates.h"
#include "support/temp_data_dir.h"

using namespace scorestest;
using platform::CellRange;
using platform::WorkbookReader;
using platform::WorkbookWriter;

namespace {

// Builds the template and the class analysis with a WorkbookWriter, saves them and reads the cells
// back with a WorkbookReader, so that texts are checked as they stand in the file. Styles, sizes
// and the active sheet are checked on the writer itself. Rows and columns count from 1 in both,
// while the writer's sheet indexes start at 0. The analysis tests share one builder for their
// input, and the import test feeds the saved template straight back into the database.
QString text(const platform::WorkbookSheet *sheet, int row, int col) { return sheet->cell(row, col).toText(); }

QStringList rowTexts(const platform::WorkbookSheet *sheet, int row, int first, int last)
{
    QStringList l;
    for (int c = first; c <= last; ++c)
        l.append(text(sheet, row, c));
    return l;
}

// ASSERT macros need a function returning void, so a failed save is recorded with ADD_FAILURE()
// and reported as false, which the caller's ASSERT_TRUE turns into the end of the test.
bool reread(const WorkbookWriter &book, const QTemporaryDir &dir, WorkbookReader &reader)
{
    const QString path = dir.filePath("book.xlsx");
    QString error;
    if (!book.save(path, &error)) {
        ADD_FAILURE() << error.toStdString();
        return false;
    }
    return reader.open(path);
}

QStringList repeated(const QString &t, int n)
{
    QStringList l;
    for (int i = 0; i < n; ++i)
        l.append(t);
    return l;
}

} // namespace

TEST(ScoreTemplates, TwoSheetsWithHeadersSampleAndRedNote)
{
    QTemporaryDir dir;
    WorkbookWriter book;
    scores::writeScoreTemplates(book);
    EXPECT_EQ(book.activeSheet(), 1) << "the duty sheet is shown";
    const platform::SheetWriter &scoresSheet = book.sheet(0);
    // Column 16 is the first one after the 15 headers, so the note stands outside the data; the
    // duty sheet has 13 headers and its note in column 14.
    EXPECT_EQ(scoresSheet.style(2, 16).fontColor, 0xFF0000u);
    EXPECT_EQ(scoresSheet.style(5, 3).fontSize, 10.0);
    EXPECT_EQ(scoresSheet.style(1, 1).hAlign, platform::HAlign::Center);
    EXPECT_EQ(scoresSheet.rowHeight(2), 26.0);
    EXPECT_EQ(scoresSheet.defaultRowHeight(), 26.0);
    EXPECT_GT(scoresSheet.columnWidth(15), scoresSheet.columnWidth(2)) << "columns are fitted to their contents";

    WorkbookReader reader;
    ASSERT_TRUE(reread(book, dir, reader));
    ASSERT_EQ(reader.sheetNames(), (QStringList{"成绩表", "教师分工表"}));
    const auto *s = reader.sheet("成绩表");
    EXPECT_EQ(rowTexts(s, 1, 1, 15), (QStringList{"编号", "班别", "座号", "姓名", "语文", "数学", "英语", "物理", "化学",
                                                   "生物", "政治", "历史", "地理", "总分", "考试名称"}));
    EXPECT_EQ(rowTexts(s, 2, 1, 16), (QStringList{"01", "801", "11", "xxx", "120", "120", "120", "100", "100", "100",
                                                   "100", "100", "100", "960", "初二第1次考试",
                                                   "标头不能修改，否则无法导入数据！"}));
    // As a number, the sample 01 would lose its leading zero.
    EXPECT_TRUE(s->cell(2, 1).isText()) << "samples are texts";
    const auto *d = reader.sheet("教师分工表");
    EXPECT_EQ(rowTexts(d, 1, 12, 13), (QStringList{"总分", "年级和级别"}));
    EXPECT_EQ(rowTexts(d, 2, 1, 3), (QStringList{"01", "801", "郑XX"}));
    EXPECT_EQ(rowTexts(d, 2, 13, 14), (QStringList{"初二级", "标头不能修改，否则无法导入数据！"}));
    EXPECT_EQ(book.sheet(1).style(2, 14).fontColor, 0xFF0000u);
}

TEST(ScoreTemplates, TheUnchangedTemplateImportsOneRowPerTable)
{
    testsupport::TempDataDir data;
    platform::ScriptedDialogs dialogs;
    QTemporaryDir dir;
    WorkbookWriter book;
    scores::writeScoreTemplates(book);
    const QString path = dir.filePath("template.xlsx");
    ASSERT_TRUE(book.save(path));
    // The result counts the rows of both tables, 1 + 1.
    EXPECT_EQ(scores::importScoreWorkbook(path, {}), 2);
    EXPECT_TRUE(dialogs.messages().isEmpty());
    const auto scoreRows = tableRows("成绩表");
    ASSERT_EQ(scoreRows.size(), 1u);
    // The text 01 arrives in the table as the number 1.
    EXPECT_EQ(scoreRows[0].mid(0, 4), (QStringList{"1", "801", "11", "xxx"}));
    EXPECT_EQ(scoreRows[0][14], "初二第1次考试");
    const auto dutyRows = tableRows("教师分工表");
    ASSERT_EQ(dutyRows.size(), 1u);
    EXPECT_EQ(dutyRows[0][1], "801");
    EXPECT_EQ(dutyRows[0][12], "初二级");
}

namespace {

scores::AnalysisExport exportOf(int first, int last, bool withStudents)
{
    scores::AnalysisExport e;
    e.firstClass = first;
    e.lastClass = last;
    e.withStudents = withStudents;
    e.examName = "期中";
    e.marks = scores::MarkSettings::defaults();
    auto row = [](const char *cls, const char *seat, const char *name, const char *chinese) {
        // The four given texts cover class, seat, name and 语文, which is subject 0; the loop
        // therefore starts at 1 and leaves the other subjects empty.
        QStringList r = {cls, seat, name, chinese};
        for (int s = 1; s < scores::kSubjectCount; ++s)
            r.append(QString());
        return r;
    };
    // 802 has no rows although it lies in the range 801 to 803, and the duty row below covers 801
    // alone.
    e.scoreRows = {row("801", "1", "甲", "120"), row("801", "2", "乙", "90"), row("803", "5", "丙", "150")};
    QStringList duty = {"801"};
    for (int s = 0; s < scores::kSubjectCount; ++s)
        duty.append(QStringLiteral("师%1").arg(s));
    e.dutyRows = {duty};
    return e;
}

} // namespace

TEST(AnalysisExport, OneSheetPerClassWithTheAnalysisAndTheStudents)
{
    QTemporaryDir dir;
    WorkbookWriter book;
    scores::writeClassAnalyses(book, exportOf(801, 803, true));
    WorkbookReader reader;
    ASSERT_TRUE(reread(book, dir, reader));
    // The sheets follow the numbers of the range, not the classes found in the rows.
    ASSERT_EQ(reader.sheetNames(), (QStringList{"801班", "802班", "803班"}));

    const auto *s = reader.sheet("801班");
    EXPECT_EQ(text(s, 1, 1), "期中(801)班分析表");
    // Two label columns and ten subject columns make the width of 12.
    EXPECT_TRUE(s->mergedRanges().contains(CellRange({1, 1, 1, 12})));
    EXPECT_TRUE(s->mergedRanges().contains(CellRange({27, 1, 27, 2})));
    EXPECT_EQ(rowTexts(s, 2, 1, 4), (QStringList{"项目", "", "语文", "数学"}));
    EXPECT_EQ(text(s, 2, 12), "总分");
    QStringList chinese;
    for (int r = 3; r <= 27; ++r)
        chinese.append(text(s, r, 3));
    EXPECT_EQ(chinese.mid(0, 10), (QStringList{"150", "师0", "2", "210", "105", "120", "90", "50%", "100%", "0.70"}));
    EXPECT_EQ(chinese.mid(10, 3), repeated("", 3));
    // The counts add up from the top band down. 甲 has 120 of 150, or 80%, and is alone in four
    // rows; 乙 with 90, or 60%, joins for the next seven. Rows that nobody reaches are empty
    // instead of 0, and so is the last one, below 30%.
    EXPECT_EQ(chinese.mid(13, 4), repeated("1", 4));
    EXPECT_EQ(chinese.mid(17, 7), repeated("2", 7));
    EXPECT_EQ(chinese[24], "");
    EXPECT_EQ(text(s, 27, 1), "30%以下");
    EXPECT_EQ(rowTexts(s, 28, 1, 3), (QStringList{"学号", "姓名", "成绩"}));
    EXPECT_EQ(rowTexts(s, 29, 1, 3), (QStringList{"1", "甲", "120"}));
    EXPECT_EQ(rowTexts(s, 30, 1, 3), (QStringList{"2", "乙", "90"}));
    EXPECT_EQ(s->usedRange().lastRow, 30);

    // A class without score rows still gets its sheet: no counts, average and rates 0.
    const auto *empty = reader.sheet("802班");
    EXPECT_EQ(rowTexts(empty, 3, 3, 12), (QStringList{"150", "150", "150", "100", "100", "100", "100", "100", "100",
                                                       "750"}));
    EXPECT_EQ(rowTexts(empty, 4, 3, 3), QStringList{""}) << "no duty row for 802";
    // With no score rows at all the count is left blank, yet the average and the ratio are still
    // written as 0 and 0.00.
    EXPECT_EQ(rowTexts(empty, 5, 3, 12), repeated("", 10));
    EXPECT_EQ(rowTexts(empty, 7, 3, 3), QStringList{"0"});
    EXPECT_EQ(rowTexts(empty, 12, 3, 3), QStringList{"0.00"});
    EXPECT_EQ(rowTexts(empty, 28, 1, 2), (QStringList{"学号", "姓名"}));

    const platform::SheetWriter &w = book.sheet(0);
    EXPECT_EQ(w.style(30, 12).hAlign, platform::HAlign::Center);
    // The student list fills three columns, but the frame runs to column 12 down to the last
    // student.
    EXPECT_EQ(w.style(30, 12).borders, true);
    EXPECT_EQ(w.style(1, 1).borders, true);
}

TEST(AnalysisExport, WithoutStudentsEachSheetEndsAtRow27)
{
    QTemporaryDir dir;
    WorkbookWriter book;
    // Equal ends make a range of one class, and it gets its sheet even without score rows.
    scores::AnalysisExport e = exportOf(7, 7, false);
    e.scoreRows.clear();
    scores::writeClassAnalyses(book, e);
    ASSERT_EQ(book.sheetCount(), 1);
    const platform::SheetWriter &w = book.sheet(0);
    EXPECT_EQ(w.name(), "7班");
    EXPECT_EQ(w.text(1, 1), "期中(7)班分析表");
    EXPECT_EQ(w.usedRange(), CellRange({1, 1, 27, 12}));
    // The border setting is optional, so both an unset value and false pass; only a drawn border
    // fails.
    EXPECT_NE(w.style(28, 1).borders, std::optional<bool>(true));
}
