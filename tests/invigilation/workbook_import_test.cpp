// The import replaces each ticked table from its sheet, stops at the end mark, and
// leaves a table whose sheet has no data, or whose import fails, as it was.

#include "main_db_fixture.h"

#include "invigilation/arrangement_engine.h"
#include "invigilation/template_workbook.h"
#include "invigilation/workbook_import.h"
#include "platform/dialogs.h"
#include "platform/workbook/workbook_writer.h"

#include <QDir>

using namespace invigilationtest;
using invigilation::ImportChoice;
using invigilation::importWorkbook;
using platform::SheetWriter;

namespace {

// The tests build a workbook, save it, import it from disk and compare the database tables with
// what was there before. What the import tells the user is read from dialogs, which gathers
// messages until a test clears it.
class ImportTest : public MainDbTest {
protected:
    QString save(const platform::WorkbookWriter &book)
    {
        // One fixed name, so a second save in a test replaces the first book; import each book
        // before saving the next.
        const QString path = data.file("import.xlsx");
        QString error;
        // EXPECT rather than ASSERT, because a fatal assertion cannot be used in a function that
        // returns a value.
        EXPECT_TRUE(book.save(path, &error)) << error.toStdString();
        return path;
    }

    // Writes texts from column 1 on and skips the empty ones, so whatever a cell already holds
    // stays. filledTemplate relies on this to keep the numbers the template has put in.
    static void row(SheetWriter &sheet, int r, const QStringList &texts)
    {
        for (int c = 0; c < texts.size(); ++c) {
            if (!texts[c].isEmpty())
                sheet.setText(r, c + 1, texts[c]);
        }
    }

    // The template as the window makes it, filled in by a school.
    QString filledTemplate()
    {
        platform::WorkbookWriter book;
        // Six exam rows and two room rows, already numbered by the template; only the columns
        // after the numbers are filled in below.
        invigilation::buildTemplateWorkbook(book, 6, 2);
        SheetWriter &exams = *book.sheet("考试科目");
        const QStringList subjects = {"语文", "数学", "英语", "物理", "化学", "生物"};
        for (int r = 2; r <= 7; ++r) {
            exams.setText(r, 3, subjects[r - 2]);
            exams.setNumber(r, 4, 30);
            row(exams, r, {"", "", "", "", "2024-06-01", "星期六", "08:00", "10:00"});
        }
        SheetWriter &teachers = *book.sheet("监考教师");
        row(teachers, 2, {"1", "甲", "语文", "", "2,5", ""});
        row(teachers, 3, {"2", "乙", "数学", "", "", "01"});
        // row() writes texts alone, so 编号 is set as a number in a second step after it.
        teachers.setNumber(2, 1, 1);
        teachers.setNumber(3, 1, 2);
        SheetWriter &rooms = *book.sheet("考场设置");
        rooms.setNumber(2, 3, 1);
        rooms.setNumber(3, 3, 2);
        row(rooms, 2, {"", "", "", "一楼"});
        row(rooms, 3, {"", "", "", "二楼"});
        return save(book);
    }

    platform::ScriptedDialogs dialogs;
};

TEST_F(ImportTest, FilledTemplateReplacesAllThreeTables)
{
    // Each table starts with a row that the workbook does not contain, so the exact sizes below
    // also show that the old rows are gone.
    exams({"旧科目"});
    rooms({3});
    teachers({{"旧教师"}});
    // A default choice ticks all three tables.
    const auto counts = importWorkbook(filledTemplate(), ImportChoice{});
    EXPECT_TRUE(dialogs.messages().isEmpty()) << dialogs.messages().join('|').toStdString();
    EXPECT_EQ(counts.summary(), "共导入数据: \n监考教师: 2 条数据\n考试科目: 6 条数据\n考场设置: 2 条数据");

    const auto examTable = mainRows("考试科目");
    ASSERT_EQ(examTable.size(), 6u);
    // 编号 and 科目序号 come from the template. The typed "08:00" is stored as "8:00", while "10:00"
    // stays as it is.
    EXPECT_EQ(examTable[0], QStringList({"1", "01", "语文", "30", "2024-06-01", "星期六", "8:00", "10:00"}));
    const auto teacherTable = mainRows("教师名单");
    ASSERT_EQ(teacherTable.size(), 2u);
    EXPECT_EQ(teacherTable[0], QStringList({"1", "甲", "语文", "", "2,5", ""}));
    // The exam number keeps its leading zero, since the column is stored as text.
    EXPECT_EQ(teacherTable[1][5], "01");
    const auto roomTable = mainRows("监考设置");
    ASSERT_EQ(roomTable.size(), 2u);
    EXPECT_EQ(roomTable[1], QStringList({"2", "02", "2", "二楼"}));
}

TEST_F(ImportTest, TeacherRowsAreReadAsTheArrangementReadsThemOrRefusedNamingTheRow)
{
    exams({"语文", "数学", "英语"});
    rooms({1});
    // Two good teachers and a third that varies. The template is built with no numbered rows, and
    // the third teacher lands on sheet row 4, the row the refusals must name.
    auto teacherSheet = [this](const QStringList &third) {
        platform::WorkbookWriter book;
        invigilation::buildTemplateWorkbook(book, 0, 0);
        SheetWriter &sheet = *book.sheet("监考教师");
        row(sheet, 2, {"1", "甲", "语文", "", "１，２", ""}); // full-width digits are digits
        row(sheet, 3, {"2", "乙", "数学", "", "", "2；3"});
        row(sheet, 4, third);
        return save(book);
    };
    importWorkbook(teacherSheet({"3", "丙", "英语", "", "、1", ""}), ImportChoice{true, false, false});
    EXPECT_TRUE(dialogs.messages().isEmpty()) << dialogs.messages().join('|').toStdString();
    invigilation::LL ll(invigilation::seededRandom(1));
    ASSERT_TRUE(ll.FormatRnd()) << ll.lastError().toStdString();
    // names() takes the room and the exam counted from 0. 甲 is barred from exams 1 and 2 by "１，２",
    // so index 0 must not be 甲. 乙 is assigned exams 2 and 3 by "2；3", which are indexes 1 and 2.
    EXPECT_NE(ll.arrangement().names("01", 0), "甲");
    EXPECT_EQ(ll.arrangement().names("01", 1), "乙");
    EXPECT_EQ(ll.arrangement().names("01", 2), "乙");

    // A space does not separate exam numbers, so "1 2" is refused, whereas the "、1" above, with
    // its leading separator, was taken.
    importWorkbook(teacherSheet({"3", "丙", "英语", "", "", "1 2"}), ImportChoice{true, false, false});
    ASSERT_EQ(dialogs.messages().size(), 1);
    EXPECT_TRUE(dialogs.messages()[0].contains("《监考教师》第 4 行教师 丙 的指定监考场次“1 2”"))
        << dialogs.messages()[0].toStdString();
    // The refused sheet had this cell empty, so finding "、1" shows that the earlier import is
    // still there.
    EXPECT_EQ(mainRows("教师名单")[2][4], "、1"); // the table keeps the rows imported before

    // A name with "/" would be two teachers in a cell.
    dialogs.clear();
    importWorkbook(teacherSheet({"3", " 王/五", "英语", "", "", ""}), ImportChoice{true, false, false});
    ASSERT_EQ(dialogs.messages().size(), 1);
    // The message quotes the name without the leading space that was typed, so the name is trimmed
    // before it is reported.
    EXPECT_TRUE(dialogs.messages()[0].contains("《监考教师》第 4 行的姓名“王/五”含有“/”")) << dialogs.messages()[0].toStdString();
    EXPECT_EQ(mainRows("教师名单")[2][1], "丙");
}

// A value outside what its column takes is refused with its sheet, row, column and the
// range, and its table keeps its rows; the edges of each range are taken.
TEST_F(ImportTest, ValuesOutsideTheirColumnsRangeAreNamedAndTheTableKept)
{
    struct Case {
        const char *sheet, *table;
        int column; // from 1
        // The type matters: a string is written as a text cell, a number as a numeric cell.
        QVariant value;
        const char *refusal; // "" when taken
    };
    // A refusal is searched for within the message, so a case may give just a part of it, as the
    // one for 1.5 does. Exam numbers are checked against the single stored exam, so 1 is taken and
    // 2 is not.
    const Case cases[] = {
        {"监考教师", "教师名单", 4, -1, "《监考教师》第 2 行“监考场数”（第 4 列）：“-1”小于 0，请填写 0 或更大的整数。"},
        {"监考教师", "教师名单", 4, 0, ""},
        {"监考教师", "教师名单", 4, 1.5, "“监考场数”（第 4 列）：“1.5”不是整数"},
        // An exam number past the one stored exam.
        {"监考教师", "教师名单", 5, "１，2", "《监考教师》第 2 行第 5 列教师 甲 的不监考场次“2”不是1 到 1 之间的考试序号"},
        {"监考教师", "教师名单", 6, 1, ""},
        {"考场设置", "监考设置", 3, 0, "《考场设置》第 2 行“监考人数”（第 3 列）：“0”小于 1，请填写 1 或更大的整数。"},
        {"考场设置", "监考设置", 3, "２", ""},
        {"考试科目", "考试科目", 4, -30, "《考试科目》第 2 行“监考补助”（第 4 列）：“-30”小于 0，请填写 0 或更大的数。"},
        {"考试科目", "考试科目", 4, 0, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.sheet) + " " + c.value.toString().toStdString());
        // A case that is taken leaves its row behind, so all three tables are emptied and given
        // one old row again.
        execMain("delete from 教师名单");
        execMain("delete from 考试科目");
        execMain("delete from 监考设置");
        teachers({{"旧教师"}});
        exams({"旧科目"});
        rooms({1});
        dialogs.clear();
        platform::WorkbookWriter book;
        invigilation::buildTemplateWorkbook(book, 0, 0);
        SheetWriter &sheet = *book.sheet(c.sheet);
        // One row serves all three sheets, and the case then overwrites a single cell. In 考场设置 it
        // puts 甲 under 监考人数, which works because both room cases replace column 3; a case for
        // another room column would need a number there.
        row(sheet, 2, {"1", "甲", "甲", "1", "", "", "", ""});
        if (c.value.typeId() == QMetaType::QString)
            sheet.setText(2, c.column, c.value.toString());
        else
            sheet.setNumber(2, c.column, c.value.toDouble());
        const auto before = mainRows(c.table);
        const QString sheetName = QString::fromUtf8(c.sheet);
        // Ticks just the sheet of this case; the other two have no data rows.
        importWorkbook(save(book), ImportChoice{sheetName == "监考教师", sheetName == "考试科目", sheetName == "考场设置"});
        const QString told = dialogs.messages().join('\n');
        if (*c.refusal) {
            EXPECT_TRUE(told.contains(QString::fromUtf8(c.refusal))) << told.toStdString();
            EXPECT_EQ(mainRows(c.table), before);
        } else {
            ASSERT_EQ(mainRows(c.table).size(), 1u) << told.toStdString();
            // The case counts columns from 1 and the stored row from 0. The one text that is
            // taken, the full-width "２", must be stored as "2"; a new text case with another value
            // would need its own expectation.
            EXPECT_EQ(mainRows(c.table)[0][c.column - 1],
                      c.value.typeId() == QMetaType::QString ? QString("2") : c.value.toString());
        }
    }
}

TEST_F(ImportTest, OnlyTickedTablesAreReplaced)
{
    exams({"旧科目"});
    teachers({{"旧教师"}});
    const auto counts = importWorkbook(filledTemplate(), ImportChoice{false, false, true});
    // A table that was not ticked has a blank count, unlike a ticked one that stored nothing,
    // which counts 0.
    EXPECT_EQ(counts.summary(), "共导入数据: \n监考教师:  条数据\n考试科目:  条数据\n考场设置: 2 条数据");
    EXPECT_EQ(mainRows("考试科目").size(), 1u);
    EXPECT_EQ(mainRows("教师名单")[0][1], "旧教师");
    EXPECT_EQ(mainRows("监考设置").size(), 2u);
}

TEST_F(ImportTest, DataEndAtAnEmptyFirstCellOrTheEndMark)
{
    teachers({{"旧教师"}});
    rooms({1});
    platform::WorkbookWriter book;
    SheetWriter &t = book.addSheet("监考教师");
    row(t, 1, {"编号", "姓名", "任教科目", "监考场数", "不监考场次", "指定监考场次"});
    row(t, 2, {"1", "甲"});
    // The end mark is recognised despite the spaces around it. 丙 in the row below is neither read
    // nor reported, whereas rows after a mere blank row are a problem.
    row(t, 3, {"  结束 ", ""});
    row(t, 4, {"3", "丙"});
    // The template's notes: the first data row has an empty first cell.
    SheetWriter &r = book.addSheet("考场设置");
    row(r, 1, {"编号", "试室", "监考人数", "试室地点", "温馨提示"});
    row(r, 2, {"", "", "", "", "提示"});
    const auto counts = importWorkbook(save(book), ImportChoice{true, false, true});
    EXPECT_EQ(*counts.teachers, 1);
    EXPECT_EQ(mainRows("教师名单").size(), 1u);
    EXPECT_EQ(mainRows("教师名单")[0][1], "甲");
    // This sheet has a row below its headings, though one with an empty first cell. It imports as
    // zero rooms and the table is emptied; a sheet with headings alone keeps its table, as the
    // next test shows.
    EXPECT_EQ(*counts.rooms, 0);
    EXPECT_TRUE(mainRows("监考设置").empty());
}

TEST_F(ImportTest, SheetsWithoutDataOrThatFailKeepTheirTables)
{
    exams({"语文", "数学"});
    rooms({1});
    teachers({{"旧教师"}});
    platform::WorkbookWriter book;
    row(book.addSheet("监考教师"), 1, {"编号", "姓名", "任教科目", "监考场数", "不监考场次", "指定监考场次"});
    SheetWriter &e = book.addSheet("考试科目");
    row(e, 1, {"编号", "科目序号", "考试科目", "监考补助", "开始日期", "星期", "开始时间", "结束时间"});
    // 编号 runs from 1 to 3, so the trigger below accepts the first two rows and aborts on the last.
    for (int r = 2; r <= 4; ++r)
        row(e, r, {QString::number(r - 1), "0" + QString::number(r - 1), "科目", "30", "2027-01-10", "w", "8:00", "9:00"});
    const QString path = save(book);
    // The third exam row cannot be written: the whole exam table stays as it was.
    execMain("create trigger refuse before insert on 考试科目 when new.编号 = 3 "
             "begin select raise(abort, 'refused'); end");

    // All three tables are ticked, and each meets a different trouble: teachers have headings
    // only, rooms have no sheet, and exams fail while being written.
    const auto counts = importWorkbook(path, ImportChoice{});
    // Said once, sheet by sheet.
    const QStringList messages = dialogs.messages();
    ASSERT_EQ(messages.size(), 1);
    const QStringList paragraphs = messages[0].split("\n\n");
    // At least three, not exactly: the last trouble may contain a blank line of its own, which is
    // why "refused" is looked for in the whole message.
    ASSERT_GE(paragraphs.size(), 3) << messages[0].toStdString();
    EXPECT_EQ(paragraphs[0], "《监考教师$》表中没有资料可以导入的!请检查导入表是否正确！");
    EXPECT_TRUE(paragraphs[1].contains("没有《考场设置》表")) << paragraphs[1].toStdString();
    EXPECT_TRUE(paragraphs[2].contains("《考试科目》") && messages[0].contains("refused")) << messages[0].toStdString();
    EXPECT_EQ(*counts.teachers, 0);
    EXPECT_EQ(*counts.exams, 0);
    EXPECT_EQ(mainRows("教师名单")[0][1], "旧教师");
    // The two exams from before are back in full, with neither of the rows that the trigger let
    // through.
    EXPECT_EQ(mainRows("考试科目").size(), 2u);
    EXPECT_EQ(mainRows("监考设置").size(), 1u);
}

TEST_F(ImportTest, SheetWithTooFewColumnsOrAnUnreadableFileChangesNothing)
{
    rooms({1});
    platform::WorkbookWriter book;
    SheetWriter &r = book.addSheet("考场设置");
    // Two of the four headings. The row below has data, so it is the missing columns that stop the
    // import.
    row(r, 1, {"编号", "试室"});
    row(r, 2, {"1", "01"});
    importWorkbook(save(book), ImportChoice{false, false, true});
    EXPECT_EQ(mainRows("监考设置").size(), 1u);

    QFile junk(data.file("junk.xls"));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("not a workbook");
    // Closed before the import so that the bytes are on disk when the file is read.
    junk.close();
    importWorkbook(junk.fileName(), ImportChoice{});
    // One message from each of the two imports; dialogs is not cleared in between.
    EXPECT_EQ(dialogs.messages().size(), 2);
    EXPECT_EQ(mainRows("监考设置").size(), 1u);
}

} // namespace
