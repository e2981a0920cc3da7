/*
 * Checks the list in which lessons of one class are corrected by hand, from the choice of rows to
 * the saved timetable. Two tests call the functions behind the window directly; the others open
 * the window through the timetable's menu, change its grid by typing or by setting texts, and
 * press save. They then compare 课表 (stored), the timetable in memory (model) and the messages
 * shown. A save that succeeds closes the window, while a refused one leaves it open and writes
 * nothing.
 */
#include "grid_typing.h"
#include "views/manual_entry.h"
#include "views/manual_entry_window.h"
#include "views_fixture.h"

#include "session/timetable_store.h"
#include "support/office_spellings.h"
#include "support/table_rows.h"

#include <QLineEdit>
#include <QPushButton>

using namespace views;

class ManualEntryTest : public ViewsTest {
protected:
    void SetUp() override
    {
        ViewsTest::SetUp();
        // 数学 wanted twice (placed once in each class), 英语 once (twice in 1班, once
        // in 2班), 语文 once as placed; 体育 and 班会 have no row.
        int id = 0;
        for (auto [subject, periods] : {std::pair{"数学", 2}, {"英语", 1}, {"语文", 1}})
            ASSERT_TRUE(Module1::ExecuteSql(
                "insert into 科目课时 (ID,年级,科目,课时,连堂课,主副课) values (?,?,?,?,0,'主')",
                {++id, "高一", subject, periods}));
    }
    // Takes the user's way to the window: select a cell, then pick entry 2 of its right-button
    // menu. Class and items have to be set before that click, because the window takes them over
    // when it opens. The result is null if no such window came up, so callers assert on it before
    // using it.
    D6手工录入 *openManualEntry(const QString &cls, const QStringList &items)
    {
        views::registerWindows();
        open();
        click(3, 3);
        window->Text1->setText(cls);
        window->sidePanel().setManualEntryItems(items);
        menuChoice = 2;
        click(3, 3, Qt::RightButton);
        return dynamic_cast<D6手工录入 *>(Windows::find("D6手工录入"));
    }
};

TEST_F(ManualEntryTest, ListsMisplacedLessonsAndFreePeriodsOfTheClassOnly)
{
    // The fields are grade, class, day, period, subject, teacher and status. 数学 is listed because
    // one of two wanted lessons is placed; 英语 and 语文 match their numbers and are left out. The
    // second row is a free period, with its last three fields empty.
    EXPECT_EQ(lessonsToCorrect("2班"), (std::vector<LessonRow>{{"高一", "2班", "1", "2", "数学", "赵数", ""},
                                                              {"高一", "2班", "2", "3", "", "", ""}}));
    // Too many lessons count as misplaced too: 英语 is placed twice but wanted once, and both
    // lessons are listed, since either could be the one to change.
    EXPECT_EQ(lessonsToCorrect("1班"), (std::vector<LessonRow>{{"高一", "1班", "1", "2", "数学", "李数", ""},
                                                              {"高一", "1班", "2", "2", "英语", "张英", ""},
                                                              {"高一", "1班", "2", "3", "英语", "张英", ""}}));
    EXPECT_TRUE(lessonsToCorrect("3班").empty());
}

TEST_F(ManualEntryTest, SubjectsTeachersAndSaving)
{
    // The number after the underscore sorts the subject: _2 goes to tooRarely and _1 to tooOften,
    // each name followed by a blank. comboList keeps all three in the order given and starts with
    // a separator, which offers an empty choice.
    const ManualEntrySubjects s = splitManualEntryItems({"数学_2", "音乐_1", "美术_2"});
    EXPECT_EQ(s.tooRarely, "数学 美术 ");
    EXPECT_EQ(s.tooOften, "音乐 ");
    EXPECT_EQ(s.comboList, "|数学|音乐|美术");

    // The teacher depends on the class as well as the subject: 数学 is taught by 赵数 in 2班 but by 李数
    // in 1班.
    EXPECT_EQ(assignedTeacher("数学", "2班"), QString("赵数"));
    EXPECT_EQ(assignedTeacher("音乐", "2班"), std::nullopt);
    EXPECT_EQ(assignedTeacher("数学", "2"), std::nullopt) << "whole class names only";

    saveLessonRows({{"高一", "2班", "2", "3", "数学", "赵数", " "}, {"高一", "2班", "1", "2", "语文", "王语", "连堂课"}});
    EXPECT_EQ(stored("2班", 2, 3), "数学_赵数_") << "a blank status is saved empty";
    EXPECT_EQ(stored("2班", 1, 2), "语文_王语_连堂课");
    // The same day and period in the other class is untouched, so the class is part of what finds
    // the row.
    EXPECT_EQ(stored("1班", 1, 2), "数学_李数_");

    // The first row is valid and the second has the day "x". The save has to fail as a whole, so
    // the valid row must not reach 课表 either.
    EXPECT_THROW(saveLessonRows({{"高一", "2班", "2", "3", "体育", "孙体", ""}, {"高一", "2班", "x", "2", "", "", ""}}),
                 ViewError);
    EXPECT_EQ(stored("2班", 2, 3), "数学_赵数_") << "nothing is written when a row cannot be read";
}

TEST_F(ManualEntryTest, WindowShowsTheClassAndItsSubjects)
{
    D6手工录入 *w = openManualEntry("2班", {"数学_2", "音乐_1"});
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->L2->text(), "手工录入");
    EXPECT_EQ(w->lblLabel4->text(), "数学 ");
    EXPECT_EQ(w->lblLabel3->text(), "音乐 ");
    const platform::FlexGrid &g = *w->MSFlexGrid1;
    // Row 0 holds the headings and column 0 a running number, so the lesson fields start at column
    // 1. The tests below rely on this: subject is column 5, teacher 6 and status 7.
    EXPECT_EQ(platform::gridTexts(g), (std::vector<QStringList>{{"编号", "年级", "班级", "星期", "节数", "科目", "教师", "状态"},
                                                     {"1", "高一", "2班", "1", "2", "数学", "赵数", ""},
                                                     {"2", "高一", "2班", "2", "3", "", "", ""}}));
    EXPECT_EQ(g.ColComboList(5), "|数学|音乐");
    EXPECT_EQ(g.ColComboList(7), "| |固定科目|连堂课|");
    EXPECT_EQ(g.Editable(), 2);
    EXPECT_EQ(g.RowHeight(2), 360);
    EXPECT_EQ(g.ColWidth(0), 900);
    EXPECT_EQ(g.ColAlignment(3), platform::FlexGrid::AlignCenterCenter);

    // The ManualEntryItems of a later click do not reach the open window.
    window->sidePanel().setManualEntryItems({"英语_1"});
    EXPECT_EQ(g.ColComboList(5), "|数学|音乐");
}

TEST_F(ManualEntryTest, ChoosingASubjectFillsItsTeacherAndSavingRedrawsTheTimetable)
{
    D6手工录入 *w = openManualEntry("2班", {"数学_2"});
    ASSERT_NE(w, nullptr);
    platform::FlexGrid &g = *w->MSFlexGrid1;
    // Row 2 is the free period, so the teacher can only have come from the choice of the subject.
    ASSERT_TRUE(typeIntoCell(g, 2, 5, "数学"));
    EXPECT_EQ(g.TextMatrix(2, 6), "赵数");
    ASSERT_TRUE(typeIntoCell(g, 1, 5, "音乐"));
    EXPECT_EQ(g.TextMatrix(1, 6), "赵数") << "no teacher for 音乐: the cell keeps its value";
    ASSERT_TRUE(typeIntoCell(g, 1, 6, "钱音"));
    ASSERT_TRUE(typeIntoCell(g, 2, 7, "固定科目"));
    EXPECT_FALSE(typeIntoCell(g, 2, 3, "5")) << "the columns that find the row are not edited";
    EXPECT_EQ(g.TextMatrix(2, 3), "2");

    QTest::mouseClick(w->cmdSave, Qt::LeftButton);
    EXPECT_EQ(dialogs.messages(), QStringList{"保存数据完成!"});
    EXPECT_EQ(stored("2班", 2, 3), "数学_赵数_固定科目");
    EXPECT_EQ(stored("2班", 1, 2), "音乐_钱音_");
    EXPECT_EQ(model("2班", 2, 3), "数学_赵数_固定科目");
    // A closed window waiting for deleteLater is destroyed only when its deferred delete is
    // delivered, which this call forces. From here on w and g must not be used.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(Windows::find("D6手工录入"), nullptr);
    // With three periods a day and two columns before them, a lesson stands in grid column (day -
    // 1) * 3 + period + 1. Day 2, period 3 gives 3 + 3 + 1 = 7; 2班 is row 3.
    EXPECT_EQ(grid().TextMatrix(3, 7), "数学");
    EXPECT_EQ(fore(3, 7), FixedLessonGreen);
}

// Typed with blanks around it, 李数 is still 李数: one teacher in the lists, in two
// classes at 星期一 2, which the report colours as a clash.
TEST_F(ManualEntryTest, TypedNamesAreStoredWithoutTheBlanksAroundThem)
{
    D6手工录入 *w = openManualEntry("2班", {"数学_2"});
    ASSERT_NE(w, nullptr);
    platform::FlexGrid &g = *w->MSFlexGrid1;
    ASSERT_TRUE(typeIntoCell(g, 1, 5, " 数学 "));
    EXPECT_EQ(g.TextMatrix(1, 6), "赵数") << "the subject's teacher, as for 数学 typed without blanks";
    ASSERT_TRUE(typeIntoCell(g, 1, 6, "李数 "));
    QTest::mouseClick(w->cmdSave, Qt::LeftButton);
    EXPECT_EQ(dialogs.messages(), QStringList{"保存数据完成!"});
    EXPECT_EQ(stored("2班", 1, 2), "数学_李数_");
    EXPECT_EQ(model("2班", 1, 2), "数学_李数_");
    // Rows 2 and 3 are 1班 and 2班, and column 3 is 星期一 2. Both lessons are coloured, which needs
    // the two names to be equal once stored.
    EXPECT_EQ(fore(2, 3), ClashOrange);
    EXPECT_EQ(fore(3, 3), ClashOrange);
    QStringList teachers;
    for (int i = 0; i < window->Combo2->count(); ++i)
        teachers << window->Combo2->itemText(i);
    EXPECT_EQ(teachers.count("李数"), 1) << teachers.join("|").toStdString();
    EXPECT_FALSE(teachers.contains("李数 "));
}

TEST_F(ManualEntryTest, ASaveOverATimetableChangedSinceItWasReadReloadsInsteadOfWriting)
{
    D6手工录入 *w = openManualEntry("1班", {"数学_2", "英语_1"});
    ASSERT_NE(w, nullptr);
    // The timetable window swaps 英语 (星期二 2) with 数学 (星期一 2) while the list is open.
    ASSERT_TRUE(session::timetableStore().swap("高一", "1班", 2, 2, 1, 2));
    dialogs.clear();
    QTest::mouseClick(w->cmdSave, Qt::LeftButton);
    ASSERT_EQ(dialogs.messages().size(), 1);
    EXPECT_EQ(dialogs.messages().front(), "课表在读取后已被修改，本次录入未保存。已重新读取课表，请重新录入。");
    EXPECT_EQ(stored("1班", 1, 2), "英语_张英_") << "the swap stays";
    EXPECT_EQ(stored("1班", 2, 2), "数学_李数_");
    const platform::FlexGrid &g = *w->MSFlexGrid1;
    EXPECT_EQ(g.TextMatrix(1, 5), "英语") << "the list was read again";
    EXPECT_EQ(g.TextMatrix(2, 5), "数学");

    // Nothing was changed after the reload, so list and timetable agree again and the same button
    // now saves. The swapped lessons must survive this second save as well.
    dialogs.clear();
    QTest::mouseClick(w->cmdSave, Qt::LeftButton);
    EXPECT_EQ(dialogs.messages(), QStringList{"保存数据完成!"}) << "the list read again saves";
    EXPECT_EQ(stored("1班", 1, 2), "英语_张英_");
}

TEST_F(ManualEntryTest, ClearingASubjectClearsItsTeacher)
{
    D6手工录入 *w = openManualEntry("2班", {"数学_2"});
    ASSERT_NE(w, nullptr);
    platform::FlexGrid &g = *w->MSFlexGrid1;
    ASSERT_EQ(g.TextMatrix(1, 6), "赵数");
    // An empty subject differs from one without an assigned teacher: 音乐 leaves the old teacher
    // standing, an empty cell removes it.
    ASSERT_TRUE(typeIntoCell(g, 1, 5, ""));
    EXPECT_EQ(g.TextMatrix(1, 5), "");
    EXPECT_EQ(g.TextMatrix(1, 6), "") << "a free period has no teacher";
    QTest::mouseClick(w->cmdSave, Qt::LeftButton);
    // Three empty parts joined by their two separators; in memory the same free period is an empty
    // text.
    EXPECT_EQ(stored("2班", 1, 2), "__");
    EXPECT_EQ(model("2班", 1, 2), "") << "held as a free cell";

    // A row saved with its teacher but no subject is stored free all the same.
    saveLessonRows({{"高一", "2班", "2", "1", "", "周英", "固定科目"}});
    EXPECT_EQ(stored("2班", 2, 1), "__");
}

// A name that no one can read as typed, or that would cut 课表's cell
// "subject_teacher_status" apart, is refused with its row and column; nothing is stored.
TEST_F(ManualEntryTest, NamesThatCannotBeStoredAreRefusedWithTheirRowAndColumn)
{
    D6手工录入 *w = openManualEntry("2班", {"数学_2"});
    ASSERT_NE(w, nullptr);
    platform::FlexGrid &g = *w->MSFlexGrid1;
    // One window serves all the names, which works only because a refused save keeps it open.
    for (const QString &typed : testsupport::refusedTypedNames("李数")) {
        SCOPED_TRACE(typed.toStdString());
        dialogs.clear();
        ASSERT_TRUE(typeIntoCell(g, 1, 5, "数学"));
        // Pasted: typing filters control characters, pasting keeps them.
        g.setTextMatrix(1, 6, typed);
        QTest::mouseClick(w->cmdSave, Qt::LeftButton);
        ASSERT_EQ(dialogs.messages().size(), 1);
        EXPECT_TRUE(dialogs.messages()[0].contains("第 1 行“教师”")) << dialogs.messages()[0].toStdString();
        EXPECT_EQ(stored("2班", 1, 2), "数学_赵数_");
        EXPECT_EQ(Windows::find("D6手工录入"), w);
    }
}

// More refused names than the box lists: the box names the first ones, its details
// every one, and nothing is written.
TEST_F(ManualEntryTest, EveryRefusedNameStandsInTheDetails)
{
    // 2班 keeps 数学 (placed once of twice) and is free elsewhere: six listed rows.
    ASSERT_TRUE(Module1::ExecuteSql(
        "update 课表 set 科目='',教师='',状态='' where 班级='2班' and not (星期=1 and 节数=2)"));
    D6手工录入 *w = openManualEntry("2班", {"数学_2"});
    ASSERT_NE(w, nullptr);
    platform::FlexGrid &g = *w->MSFlexGrid1;
    // Two days of three periods make six rows, plus the heading row.
    ASSERT_EQ(g.Rows(), 7);
    // The underscores make all 18 texts unfit for storing: six rows with three columns each. The
    // box spells out ten of them and counts the other eight.
    for (int row = 1; row <= 6; ++row)
        for (int col = 5; col <= 7; ++col)
            g.setTextMatrix(row, col, QStringLiteral("坏_%1_%2").arg(row).arg(col));
    dialogs.clear();
    QTest::mouseClick(w->cmdSave, Qt::LeftButton);
    ASSERT_EQ(dialogs.asked().size(), 1u);
    const platform::ScriptedDialogs::Question &said = dialogs.asked()[0];
    EXPECT_TRUE(said.text.contains("……另有 8 处问题，全部列在详细信息中")) << said.text.toStdString();
    ASSERT_EQ(said.details.size(), 18) << said.details.join('\n').toStdString();
    // The details run row by row and, within a row, from 科目 to 状态. The entry for 教师 in row 2 is at
    // (2 - 1) * 3 + 1 = 4.
    for (int row = 1; row <= 6; ++row) {
        int i = 0;
        for (const char *column : {"科目", "教师", "状态"})
            EXPECT_TRUE(said.details[(row - 1) * 3 + i++].startsWith(
                QStringLiteral("第 %1 行“%2”").arg(row).arg(QString::fromUtf8(column))))
                << said.details.join('\n').toStdString();
    }
    EXPECT_EQ(stored("2班", 1, 2), "数学_赵数_");
    EXPECT_EQ(Windows::find("D6手工录入"), w);
}

// A lesson written by hand that books a saved substitute at the time she covers: the
// save says so once, after it is done.
TEST_F(ManualEntryTest, ASaveThatBooksASavedSubstituteTwiceNamesTheRecord)
{
    // 李数's Monday 数学 in 1班 at period 2 covered by 周英.
    ASSERT_TRUE(testsupport::execute(
        "insert into 调代课表 (调代类型,年级,班级,星期,节数,教师,科目,原上课日期,调课教师,调课科目,调课班级,调课星期,"
        "调课节数,新上课日期,请假原因,请假起始日期,请假结束日期) values ('代课','高一','1班',1,2,'李数','数学',"
        "'2014-03-10','周英','英语','1班',1,2,'2014-03-10','因病','2014-03-10','2014-03-10')"));
    D6手工录入 *w = openManualEntry("2班", {"数学_2"});
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(typeIntoCell(*w->MSFlexGrid1, 1, 6, "周英")); // 2班 星期一 2
    dialogs.clear();
    QTest::mouseClick(w->cmdSave, Qt::LeftButton);
    // The clash does not stop the save: the first message reports success, and the second names
    // the record by its number and says where 周英 is also teaching.
    ASSERT_EQ(dialogs.messages().size(), 2) << dialogs.messages().join(" | ").toStdString();
    EXPECT_EQ(dialogs.messages()[0], "保存数据完成!");
    EXPECT_TRUE(dialogs.messages()[1].contains(
        "编号1 代课 李数 1班 数学 2014-03-10 第2节: 周英 此时在2班上数学(2014-03-10 第2节,课表)"))
        << dialogs.messages()[1].toStdString();
}
