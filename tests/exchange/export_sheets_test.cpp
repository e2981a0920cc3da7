/*
 * Exports the fixture's small timetable and compares the sheets cell by cell: texts, order of
 * classes and teachers, merged headings, borders, fonts, heights and fills. The daocu functions
 * write into a WorkbookWriter that the tests inspect in memory, while exportTimetable runs a
 * chosen set of sheets, saves a file and has the shell open it, so its tests read the file back.
 * Tests that need another timetable change the tables by SQL before they export. Message boxes and
 * opened files are recorded by ScriptedDialogs and RecordingShell, which a test with several cases
 * clears between them.
 */
#include "exchange_fixture.h"

#include "exchange/export_driver.h"
#include "exchange/timetable_export.h"
#include "platform/dialogs.h"
#include "platform/shell.h"
#include "session/school.h"
#include "platform/workbook/workbook_reader.h"
#include "support/openpyxl_reader.h"
#include "support/temp_data_dir.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

using namespace exchangetest;
using platform::CellRange;

namespace {

// GoogleTest builds a new fixture object for each test and its members exist before SetUp runs, so
// the data directory is in place when writeSmallTimetable inserts its rows.
class ExportSheetsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(exportDir.isValid());
        qputenv("LANXU_EXPORT_DIR", exportDir.path().toUtf8());
        writeSmallTimetable();
    }
    // The environment belongs to the whole process, while the temporary directory is deleted with
    // the fixture; a variable left set would point later tests at a folder that is gone.
    void TearDown() override { qunsetenv("LANXU_EXPORT_DIR"); }

    // Looks for exactly this range among the merged ones. A larger merge that covers the range
    // does not count, so a heading merged one column too far fails the test.
    static bool merged(const platform::SheetWriter &sheet, const CellRange &range)
    {
        for (const CellRange &m : sheet.mergedRanges())
            if (m == range)
                return true;
        return false;
    }
    // Both column bounds are inclusive. An empty cell gives an empty text and keeps its place, so
    // an expected list shows free periods and the covered cells of a merged heading as "".
    static QStringList row(const platform::SheetWriter &sheet, int r, int first, int last)
    {
        QStringList texts;
        for (int c = first; c <= last; ++c)
            texts.append(sheet.text(r, c));
        return texts;
    }
    // Checks that the formatting fills the range and ends with it at the bottom: the first cell of
    // the row below must have no border. The height is read from the last row alone. Callers
    // compute the range from the layout, so a block too many or too few is caught here.
    static void expectFormatted(const platform::SheetWriter &sheet, const CellRange &range, double height)
    {
        for (int r = range.firstRow; r <= range.lastRow; ++r)
            for (int c = range.firstColumn; c <= range.lastColumn; ++c) {
                const platform::CellStyle st = sheet.style(r, c);
                // A fatal assertion leaves just this helper, so one wrong cell is reported instead
                // of the whole range and the calling test goes on.
                ASSERT_TRUE(st.borders.value_or(false)) << r << "," << c;
                ASSERT_EQ(st.hAlign.value_or(platform::HAlign::General), platform::HAlign::Center) << r << "," << c;
                ASSERT_EQ(st.fontSize.value_or(0), 10) << r << "," << c;
            }
        EXPECT_EQ(sheet.rowHeight(range.lastRow), height);
        EXPECT_FALSE(sheet.style(range.lastRow + 1, 1).borders.value_or(false));
    }

    testsupport::TempDataDir data;
    platform::ScriptedDialogs dialogs;
    platform::RecordingShell shell;
    QTemporaryDir exportDir;
};

TEST_F(ExportSheetsTest, WeekdayTexts)
{
    EXPECT_EQ(daocu::GetWeekdayText(1), QStringLiteral("星期一"));
    EXPECT_EQ(daocu::GetWeekdayText(7), QStringLiteral("星期日"));
    EXPECT_EQ(daocu::GetWeekdayText(0), QString());
}

TEST_F(ExportSheetsTest, WholeSchoolSheets)
{
    platform::WorkbookWriter book;
    QStringList progress;
    auto note = [&progress](const QString &t) { progress.append(t); };
    // The second argument is the sheet's position in the workbook, counted from 0; the calls go in
    // ascending order and the results are fetched by the same numbers below.
    daocu::ExportSchoolTimetableSubjects(book, 0, note);
    daocu::ExportSchoolTimetableTeachers(book, 1, note);
    daocu::ExportSchoolTimetableBoth(book, 2, note);
    EXPECT_EQ(progress, QStringList({"正在为您导出--全校课表1,请稍候...", "正在为您导出--全校课表2,请稍候...",
                                     "正在为您导出--全校课表3,请稍候..."}));
    ASSERT_EQ(book.sheetCount(), 3);

    const platform::SheetWriter &subjects = book.sheet(0);
    EXPECT_EQ(subjects.name(), QStringLiteral("全校课表1"));
    EXPECT_EQ(row(subjects, 1, 1, 5), QStringList({"星期", "星期一", "", "星期二", ""}));
    EXPECT_EQ(row(subjects, 2, 1, 5), QStringList({"节次", "1", "2", "1", "2"}));
    EXPECT_TRUE(merged(subjects, {1, 2, 1, 3}));
    EXPECT_TRUE(merged(subjects, {1, 4, 1, 5}));
    // Classes in natural order (高一2 before 高一10); status words never shown.
    EXPECT_EQ(row(subjects, 3, 1, 5), QStringList({"高一1", "语文", "数学", "班会", ""}));
    EXPECT_EQ(row(subjects, 4, 1, 5), QStringList({"高一2", "", "数学", "体育", ""}));
    EXPECT_EQ(row(subjects, 5, 1, 5), QStringList({"高一10", "数学", "语文", "体育", "语文"}));
    // Two heading rows and one row for each of three classes make 5 rows; the name column and two
    // days of two periods make 5 columns.
    expectFormatted(subjects, {1, 1, 5, 5}, 21);

    const platform::SheetWriter &teachers = book.sheet(1);
    EXPECT_EQ(row(teachers, 5, 1, 5), QStringList({"高一10", "李四", "张三", "王五", "张三"}));

    const platform::SheetWriter &both = book.sheet(2);
    EXPECT_EQ(row(both, 3, 1, 5), QStringList({"高一1", "语文", "数学", "班会", ""}));
    EXPECT_EQ(row(both, 4, 1, 5), QStringList({"", "张三", "李四", "张三", ""}));
    EXPECT_EQ(row(both, 5, 1, 5), QStringList({"高一2", "", "数学", "体育", ""}));
    EXPECT_EQ(row(both, 6, 1, 5), QStringList({"", "", "李四", "王五", ""}));
    EXPECT_TRUE(merged(both, {3, 1, 4, 1}));
    EXPECT_TRUE(merged(both, {5, 1, 6, 1}));
    // With subject and teacher on separate rows, three classes take 6 rows below the two heading
    // rows, so the range ends at row 8.
    expectFormatted(both, {1, 1, 8, 5}, 21);
}

TEST_F(ExportSheetsTest, ClassAndTeacherBlocks)
{
    platform::WorkbookWriter book;
    daocu::ExportClassTimetables(book, 0);
    daocu::ExportTeacherTimetables(book, 1);

    const platform::SheetWriter &classes = book.sheet(0);
    EXPECT_EQ(classes.name(), QStringLiteral("各班课表"));
    // Blocks of 2P + 2 = 6 rows: 高一1, 高一2, 高一10.
    EXPECT_EQ(classes.text(1, 1), QStringLiteral("高一1班课程表"));
    EXPECT_TRUE(merged(classes, {1, 1, 1, 3}));
    EXPECT_EQ(row(classes, 2, 1, 3), QStringList({"节次", "星期一", "星期二"}));
    EXPECT_EQ(row(classes, 3, 1, 3), QStringList({"第1节", "语文", "班会"}));
    EXPECT_EQ(row(classes, 4, 1, 3), QStringList({"", "张三", "张三"}));
    EXPECT_EQ(row(classes, 5, 1, 3), QStringList({"第2节", "数学", ""}));
    EXPECT_EQ(row(classes, 6, 1, 3), QStringList({"", "李四", ""}));
    EXPECT_TRUE(merged(classes, {3, 1, 4, 1}));
    EXPECT_EQ(classes.text(7, 1), QStringLiteral("高一2班课程表"));
    EXPECT_EQ(classes.text(13, 1), QStringLiteral("高一10班课程表"));
    // Three class blocks of 6 rows start at 1, 7 and 13 and end at row 18. The columns are the
    // period and the two days.
    expectFormatted(classes, {1, 1, 18, 3}, 21);

    const platform::SheetWriter &teachers = book.sheet(1);
    EXPECT_EQ(teachers.name(), QStringLiteral("教师课表"));
    // Teachers without an order number first (王五; free cells are nobody's), then
    // 张三 (语文 1) and 李四 (数学 2); blocks of P + 2 = 4 rows.
    EXPECT_EQ(teachers.text(1, 1), QStringLiteral("王五 老师课表"));
    // Two classes in one period (a combined lesson): both, in the order of 课表.
    EXPECT_EQ(teachers.text(3, 3), QStringLiteral("高一10\n高一2\n(体育)"));
    EXPECT_EQ(teachers.text(5, 1), QStringLiteral("张三 老师课表"));
    EXPECT_EQ(row(teachers, 7, 1, 3), QStringList({"第1节", "高一1\n(语文)", "高一1\n(班会)"}));
    EXPECT_EQ(teachers.text(9, 1), QStringLiteral("李四 老师课表"));
    // Three teacher blocks of 4 rows end at row 12. A cell here holds class and subject on several
    // lines, and the expected height is 26 where the class sheet has 21.
    expectFormatted(teachers, {1, 1, 12, 3}, 26);
}

// Templates name classes in full ("高一1班"); a title adds 班 only to a name without it.
TEST_F(ExportSheetsTest, AClassNamedWith班GetsNoSecond班)
{
    ASSERT_TRUE(execute(QStringLiteral("update 课表 set 班级 = '高一2班' where 班级 = '高一2'")));
    platform::WorkbookWriter book;
    daocu::ExportClassTimetables(book, 0);
    const platform::SheetWriter &classes = book.sheet(0);
    EXPECT_EQ(classes.text(1, 1), QStringLiteral("高一1班课程表"));
    // The blocks stay 6 rows high, so the renamed class, still second in order, has its title at
    // row 7.
    EXPECT_EQ(classes.text(7, 1), QStringLiteral("高一2班课程表"));
}

// Every cell of every exported sheet, as another reader sees it, is in a font with
// Chinese glyphs: the writer's 宋体 where the sheet names none.
TEST_F(ExportSheetsTest, EveryExportedCellIsInAChineseFont)
{
    dialogs.onMsgBox = [](const platform::ScriptedDialogs::Question &) { return platform::MsgAnswer::OK; };
    const QString path = exchange::exportTimetable({true, true, true, true, true, true});
    ASSERT_FALSE(path.isEmpty());
    const auto read = testsupport::readWithOpenpyxl(path);
    // Reading back needs a Python module that a machine may lack; the test is then skipped, but
    // only after the export itself has been seen to give a path.
    if (!read)
        GTEST_SKIP() << "python3-openpyxl is not installed";
    const QJsonObject data = (*read)["data"].toObject();
    ASSERT_EQ(data.size(), 6);
    int cells = 0;
    for (const QJsonValue &sheet : data) {
        const QJsonObject all = sheet["cells"].toObject();
        for (auto it = all.begin(); it != all.end(); ++it) {
            const QJsonObject cell = it.value().toObject();
            // Cells without a value, such as bordered free periods, show no glyph and are left out
            // of both the font check and the count.
            if (cell["value"].isNull())
                continue;
            ++cells;
            EXPECT_EQ(cell["font"].toArray().at(0).toString(), QStringLiteral("宋体")) << it.key().toStdString();
        }
    }
    // Guards against a pass without evidence: if the reader returned no cells, the loop would
    // check nothing and still succeed.
    EXPECT_GT(cells, 100);
}

TEST_F(ExportSheetsTest, TeacherWorkload)
{
    platform::WorkbookWriter book;
    daocu::ExportTeacherWorkload(book, 0);
    const platform::SheetWriter &sheet = book.sheet(0);
    // 班会 has no order number either, yet the box does not name it: its teacher 张三 also has 语文,
    // which is ordered, so his 学科 can be filled. The box names the subjects of teachers for whom
    // no subject gives one.
    EXPECT_EQ(sheet.name(), QStringLiteral("教师工作量"));
    // 王五's subject has no order number; free cells are nobody's.
    EXPECT_EQ(dialogs.messages(), QStringList({"教师工作量表中有空数据,导出后请检查!\r\n科目顺序中没有这些科目: 体育"}));

    EXPECT_EQ(row(sheet, 1, 1, 9), QStringList({"序号", "姓名", "学科", "星期一", "", "星期二", "", "合计", "任教班级科目"}));
    EXPECT_EQ(row(sheet, 2, 4, 7), QStringList({"1", "2", "1", "2"}));
    // The columns that belong to no weekday have no period number below them, so their headings
    // span both heading rows.
    for (int c : {1, 2, 3, 8, 9})
        EXPECT_TRUE(merged(sheet, {1, c, 2, c})) << c;
    EXPECT_TRUE(merged(sheet, {1, 4, 1, 5}));
    // The total counts class lessons, not periods: 王五 teaches one combined period on 星期二, but it
    // stands in 课表 once for 高一10 and once for 高一2, giving 2.
    EXPECT_EQ(row(sheet, 3, 1, 9),
              QStringList({"1", "王五", "", "", "", "高一2、高一10", "", "2", " 高一2、高一10、体育共2节次"}));
    EXPECT_EQ(row(sheet, 4, 1, 9), QStringList({"2", "张三", "语文", "高一1", "高一10", "高一1", "高一10", "4",
                                                " 高一1、班会共1节次； 高一1、高一10、语文共3节次"}));
    // Two classes share 星期一 第2节 and one has 第1节, so 李四's total is 3 although he is busy in two
    // periods.
    EXPECT_EQ(row(sheet, 5, 1, 9),
              QStringList({"3", "李四", "数学", "高一10", "高一1、高一2", "", "", "3", " 高一1、高一2、高一10、数学共3节次"}));
    EXPECT_EQ(sheet.text(6, 2), "") << "no row for the free cells";

    EXPECT_EQ(sheet.style(5, 8).hAlign, platform::HAlign::Center);
    EXPECT_NE(sheet.style(5, 9).hAlign, platform::HAlign::Center); // the summary column is not centred
    EXPECT_TRUE(sheet.style(5, 9).borders.value_or(false));
    EXPECT_EQ(sheet.rowHeight(5), 18);
}

TEST_F(ExportSheetsTest, TheWorkloadSaysOnceWhichSubjectsLackAnOrderNumber)
{
    // The cases build on each other. The first turns the free 星期一 第1节 of 高一2 into a 美术 lesson, and
    // since that change stays, the second must number 美术 as well as 体育 and 班会 to silence the box.
    struct Case {
        const char *setup;
        QStringList messages;
    } cases[] = {
        // A second teacher without an ordered subject: still one box, naming both subjects.
        {"update 课表 set 科目='美术', 教师='赵六' where 班级='高一2' and 星期=1 and 节数=1",
         {"教师工作量表中有空数据,导出后请检查!\r\n科目顺序中没有这些科目: 美术、体育"}},
        // Every subject ordered: a complete school raises no box.
        {"insert into 科目顺序 values (3, '体育'), (4, '美术'), (5, '班会')", {}},
    };
    for (const Case &c : cases) {
        ASSERT_TRUE(execute(QString::fromUtf8(c.setup)));
        // Messages pile up in the recorder; without clearing, the second case would still see the
        // box of the first.
        dialogs.clear();
        platform::WorkbookWriter book;
        daocu::ExportTeacherWorkload(book, 0);
        EXPECT_EQ(dialogs.messages(), c.messages) << c.setup;
    }
}

// The 学科 of a teacher is the subject of the teacher's smallest number, read as the
// run reads 科目顺序: a row repeating a subject or a number counts for nothing.
TEST_F(ExportSheetsTest, TheWorkloadReadsTheSubjectOrderAsTheRunDoes)
{
    // In the first case (2, '数学') repeats the number of 班会 and is dropped, so 李四 has no 学科 and 数学
    // is reported. In the second, 数学 holds number 2 alone and counts, while (4, '班会') repeats a
    // subject and is dropped. 张三 keeps 语文 in both, since 1 is smaller than the number of 班会.
    struct Case {
        const char *order;
        QStringList subjects; // of 王五, 张三, 李四
        QString unordered;
    } cases[] = {
        {"(1, '语文'), (2, '班会'), (2, '数学'), (3, '班会')", {"", "语文", ""}, "数学、体育"},
        {"(1, '语文'), (2, '数学'), (3, '班会'), (4, '班会')", {"", "语文", "数学"}, "体育"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.order);
        ASSERT_TRUE(execute("delete from 科目顺序"));
        ASSERT_TRUE(execute(QStringLiteral("insert into 科目顺序 values %1").arg(QString::fromUtf8(c.order))));
        dialogs.clear();
        platform::WorkbookWriter book;
        daocu::ExportTeacherWorkload(book, 0);
        const platform::SheetWriter &sheet = book.sheet(0);
        QStringList subjects;
        // Teachers are looked up by name because their rows move with the order numbers. A teacher
        // missing from rows 3 to 5 adds nothing, which leaves the list short and fails the
        // comparison.
        for (const char *teacher : {"王五", "张三", "李四"})
            for (int r = 3; r <= 5; ++r)
                if (sheet.text(r, 2) == QString::fromUtf8(teacher))
                    subjects << sheet.text(r, 3);
        EXPECT_EQ(subjects, c.subjects);
        EXPECT_EQ(dialogs.messages(),
                  QStringList{QStringLiteral("教师工作量表中有空数据,导出后请检查!\r\n科目顺序中没有这些科目: ") + c.unordered});
    }
}

// 高一's 星期二 cut to one period leaves 张三's 语文 in 高一10 at 第2节 outside the week:
// each sheet listing a teacher's week marks that cell alike, and no other of 张三's.
TEST_F(ExportSheetsTest, TeacherSheetsMarkALessonOutsideTheWeekAlike)
{
    ASSERT_TRUE(execute("update 每天课时 set 课时 = 1, 上午 = 1, 下午 = 0 where 星期 = 2"));
    // The update goes straight to the table, so the session has to read its rules again before the
    // export can see the shorter 星期二.
    session::school().reloadRules();
    const struct {
        const char *sheet;
        std::function<void(platform::WorkbookWriter &)> write;
        int row, outsideColumn, insideColumn; // 张三's row, his 星期二 第2节 and 星期一 第1节
    } cases[] = {
        {"教师课表", [](platform::WorkbookWriter &b) { daocu::ExportTeacherTimetables(b, 0); }, 8, 3, 2},
        {"教师工作量", [](platform::WorkbookWriter &b) { daocu::ExportTeacherWorkload(b, 0); }, 4, 7, 4},
    };
    // In 教师课表 张三's block starts at row 5, so row 8 is his 第2节, with 星期一 in column 2 and 星期二 in
    // column 3. In 教师工作量 his lessons share row 4: column 4 is 星期一 第1节 and column 7 is 星期二 第2节.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.sheet);
        platform::WorkbookWriter book;
        c.write(book);
        const platform::SheetWriter &sheet = book.sheet(0);
        // Confirms that the coordinates still hit the lesson in 高一10 before its style is judged;
        // after a change of layout the test stops here rather than blame the marking.
        ASSERT_TRUE(sheet.text(c.row, c.outsideColumn).contains("高一10")) << sheet.text(c.row, c.outsideColumn).toStdString();
        const platform::CellStyle outside = sheet.style(c.row, c.outsideColumn);
        EXPECT_EQ(outside.fill, 0xD9D9D9u);
        EXPECT_EQ(outside.fontColor, 0xC00000u);
        EXPECT_EQ(outside.diagonal, true);
        const platform::CellStyle inside = sheet.style(c.row, c.insideColumn);
        EXPECT_FALSE(inside.fill.has_value());
        EXPECT_FALSE(inside.diagonal.value_or(false));
    }
}

TEST_F(ExportSheetsTest, DriverWritesTheChosenSheetsInRunOrderAndShowsTheWorkbook)
{
    dialogs.onMsgBox = [](const platform::ScriptedDialogs::Question &) { return platform::MsgAnswer::OK; };
    struct Case {
        exchange::SheetChoice chosen;
        QStringList sheets;
    };
    // The flags stand in the order of the sheets in the first case: the second and fifth alone
    // give 全校课表2 and 教师课表. With none set the driver still saves and opens a workbook, which holds
    // one sheet named Sheet1.
    const Case cases[] = {
        {{true, true, true, true, true, true}, {"全校课表1", "全校课表2", "全校课表3", "各班课表", "教师课表", "教师工作量"}},
        {{false, true, false, false, true, false}, {"全校课表2", "教师课表"}},
        {{false, false, false, false, false, true}, {"教师工作量"}},
        {{false, false, false, false, false, false}, {"Sheet1"}},
    };
    for (const Case &c : cases) {
        shell.clear();
        QStringList progress;
        const QString path = exchange::exportTimetable(c.chosen, [&progress](const QString &t) { progress.append(t); });
        ASSERT_FALSE(path.isEmpty());
        EXPECT_EQ(shell.openedFiles(), QStringList({path}));
        EXPECT_EQ(progress.last(), QStringLiteral("导出数据..."));
        EXPECT_EQ(Module1::State(), Module1::ConnectionState::Open) << "an export leaves the database to others";
        platform::WorkbookReader back;
        ASSERT_TRUE(back.open(path)) << back.errorString().toStdString();
        EXPECT_EQ(back.sheetNames(), c.sheets);
    }
    // Reads texts and a merge from the saved file, since the loop compares only sheet names. Row 5
    // is the third class in natural order and column 5 is 星期二 第2节.
    platform::WorkbookReader back;
    ASSERT_TRUE(back.open(exchange::exportTimetable({true, false, false, false, false, false})));
    const platform::WorkbookSheet *school = back.sheet(QStringLiteral("全校课表1"));
    ASSERT_NE(school, nullptr);
    EXPECT_EQ(school->cell(5, 1).text, QStringLiteral("高一10"));
    EXPECT_EQ(school->cell(5, 5).text, QStringLiteral("语文"));
    EXPECT_TRUE(school->mergedRanges().contains(CellRange({1, 2, 1, 3})));
}

// With no rows in 课表 the driver shows one message and returns an empty path before any progress
// text, file or call to the shell. The untouched export directory shows that no partial workbook
// is left behind.
TEST_F(ExportSheetsTest, EmptyTimetableExportsNothing)
{
    ASSERT_TRUE(execute(QStringLiteral("delete from 课表")));
    QStringList progress;
    EXPECT_EQ(exchange::exportTimetable({true, true, true, true, true, true},
                                        [&progress](const QString &t) { progress.append(t); }),
              QString());
    EXPECT_EQ(dialogs.messages(), QStringList({"您还没排课，没数据可调整!"}));
    EXPECT_TRUE(progress.isEmpty());
    EXPECT_TRUE(shell.openedFiles().isEmpty());
    EXPECT_TRUE(QDir(exportDir.path()).isEmpty());
}

} // namespace
