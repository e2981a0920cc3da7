#include "views_fixture.h"

#include "platform/qt_dialogs.h"
#include "views/loading_notice.h"
#include "support/table_rows.h"

#include <QApplication>
#include <QCheckBox>
#include <QInputDialog>
#include <QPushButton>
#include <QTimer>
#include <QLineEdit>

using namespace views;
using platform::MsgAnswer;

namespace {
constexpr int Row1 = 2, Row2 = 3; // 1班, 2班 in the whole-school grid
}

class WholeSchoolAdjustTest : public ViewsTest {
protected:
    void startAdjusting()
    {
        open();
        QTest::mouseClick(window->Command6, Qt::LeftButton);
        ASSERT_TRUE(window->adjustment().adjusting());
    }
};

TEST_F(WholeSchoolAdjustTest, FirstClickMarksTheRowByWhatTheSelectedLessonMayDo)
{
    startAdjusting();
    click(Row1, 6); // 英语 张英, 星期二 2
    EXPECT_TRUE(window->adjustment().hasSelection());
    EXPECT_EQ(back(Row1, 6), Highlight);
    EXPECT_EQ(fore(Row1, 3), TargetBlue) << "数学 李数 may move";
    EXPECT_EQ(fore(Row1, 4), RefusedViolet) << "孙体 teaches 2班 at the selected time";
    EXPECT_EQ(fore(Row1, 2), TargetBlue) << "a clash cell turns light blue when the swap is allowed";
    EXPECT_EQ(back(Row1, 7), SameTeacherGrey) << "same subject";
    EXPECT_EQ(fore(Row1, 6), 0u) << "the selected cell gets no mark";

    click(Row1, 6);
    click(Row2, 6); // 2班 体育 孙体: 体育 may not go into period 1
    EXPECT_EQ(fore(Row2, 2), ClashOrange) << "the orange of a clash is never replaced by violet";
    EXPECT_EQ(fore(Row2, 5), RefusedViolet);
}

// 自习 typed in with a blank teacher in both classes at 星期二 3: nobody teaches it, so
// it clashes with nothing, names no teacher in the lists, and may change places with
// every lesson whose teacher is free at its time, without a question.
TEST_F(WholeSchoolAdjustTest, ALessonWithoutATeacherMeetsNobody)
{
    for (const char *cls : {"1班", "2班"})
        ASSERT_TRUE(Module1::ExecuteSql("update 课表 set 科目='自习',教师=' ',状态='' where 班级=? and 星期=2 and 节数=3",
                                        {cls}));
    startAdjusting();
    EXPECT_EQ(fore(Row1, 7), 0u);
    EXPECT_EQ(fore(Row2, 7), 0u);
    for (int i = 0; i < window->Combo2->count(); ++i)
        EXPECT_FALSE(window->Combo2->itemText(i).trimmed().isEmpty()) << i;

    click(Row2, 7);
    for (const int col : {2, 3, 5, 6})
        EXPECT_EQ(fore(Row2, col), TargetBlue) << col;
    click(Row2, 6); // 体育 孙体
    EXPECT_TRUE(dialogs.messages().isEmpty()) << dialogs.messages().join(" | ").toStdString();
    EXPECT_EQ(model("2班", 2, 3), "体育_孙体_");
    EXPECT_EQ(model("2班", 2, 2), "自习_ _");
}

TEST_F(WholeSchoolAdjustTest, PickingALessonTakesTheGreyOfTheTeacherHighlightedBefore)
{
    open();
    click(Row1, 6); // 英语 张英: his lessons turn grey
    ASSERT_EQ(back(Row1, 7), SameTeacherGrey);
    QTest::mouseClick(window->Command6, Qt::LeftButton);
    click(Row2, 2); // 2班 语文 王语
    EXPECT_NE(back(Row1, 7), SameTeacherGrey) << "only the picked teacher's lessons stay grey";
    EXPECT_NE(back(Row1, 6), SameTeacherGrey);
    EXPECT_EQ(back(Row1, 2), SameTeacherGrey) << "王语's 语文 in 1班";
}

TEST_F(WholeSchoolAdjustTest, TheSameSubjectTurnsGreyWithTeacherNamesShownToo)
{
    open();
    QTest::mouseClick(window->Check1, Qt::LeftButton); // 显示姓名
    ASSERT_EQ(grid().TextMatrix(Row1, 6), "英语\r\n\r\n张英");
    QTest::mouseClick(window->Command6, Qt::LeftButton);
    click(Row1, 6);
    EXPECT_EQ(back(Row1, 7), SameTeacherGrey);
    EXPECT_EQ(fore(Row1, 3), TargetBlue);
}

TEST_F(WholeSchoolAdjustTest, FixedLessonsAreNeverTargetsAndAForcedSwapNeedsYes)
{
    startAdjusting();
    click(Row2, 5); // 2班 英语 周英
    EXPECT_EQ(fore(Row2, 4), FixedLessonGreen) << "a fixed lesson keeps its colours";
    EXPECT_EQ(back(Row2, 4), 0u);

    dialogs.queueAnswer(MsgAnswer::No);
    click(Row2, 4);
    EXPECT_EQ(dialogs.messages().back(), "2班 星期一 第3节 班会（固定科目）\r\n所选择的课程不能交换，您需要强制交换吗？");
    EXPECT_TRUE(window->adjustment().hasSelection()) << "No keeps the selection";
    EXPECT_EQ(model("2班", 1, 3), "班会_王语_固定科目");
    EXPECT_EQ(stored("2班", 1, 3), "班会_王语_固定科目");

    dialogs.queueAnswer(MsgAnswer::Yes);
    click(Row2, 4);
    EXPECT_FALSE(window->adjustment().hasSelection());
    EXPECT_EQ(model("2班", 2, 1), "班会_王语_固定科目") << "a forced swap moves the fixed lesson and its status";
    EXPECT_EQ(stored("2班", 2, 1), "班会_王语_固定科目");
    EXPECT_EQ(model("2班", 1, 3), "英语_周英_");
    EXPECT_EQ(grid().TextMatrix(Row2, 5), "班会");
}

TEST_F(WholeSchoolAdjustTest, ClickingATargetSwapsModelTimetableAndTexts)
{
    startAdjusting();
    click(Row1, 6); // 英语 张英
    click(Row2, 3); // another class's row: nothing happens
    EXPECT_TRUE(window->adjustment().hasSelection());
    EXPECT_EQ(fore(Row1, 3), TargetBlue);

    click(Row1, 3); // 数学 李数
    EXPECT_FALSE(window->adjustment().hasSelection());
    EXPECT_EQ(model("1班", 1, 2), "英语_张英_");
    EXPECT_EQ(model("1班", 2, 2), "数学_李数_");
    EXPECT_EQ(stored("1班", 1, 2), "英语_张英_");
    EXPECT_EQ(stored("1班", 2, 2), "数学_李数_");
    EXPECT_EQ(grid().TextMatrix(Row1, 3), "英语");
    EXPECT_EQ(grid().TextMatrix(Row1, 6), "数学");
    EXPECT_EQ(fore(Row1, 4), 0u) << "redrawn without marks";
    EXPECT_EQ(back(Row1, 7), 0u);
    EXPECT_EQ(back(Row1, 6), 0u);
    EXPECT_TRUE(window->adjustment().adjusting()) << "the redraw keeps adjusting";
    EXPECT_EQ(window->Command6->Caption(), "停  调");

    // Stopping adjustment redraws with the new arrangement's conflicts.
    QTest::mouseClick(window->Command6, Qt::LeftButton);
    EXPECT_EQ(grid().TextMatrix(Row1, 3), "英语");
    EXPECT_EQ(fore(Row1, 3), 0u) << "the exclusion went with 李数";
}

TEST_F(WholeSchoolAdjustTest, ClickingTheSelectedCellAgainDeselects)
{
    startAdjusting();
    click(Row1, 6);
    ASSERT_EQ(fore(Row1, 2), TargetBlue);
    ASSERT_EQ(fore(Row1, 3), TargetBlue);
    click(Row1, 6);
    EXPECT_FALSE(window->adjustment().hasSelection());
    EXPECT_EQ(fore(Row1, 2), ClashOrange) << "the clashes still there keep their colours";
    EXPECT_EQ(fore(Row1, 3), ExclusionCrimson);
    EXPECT_EQ(fore(Row1, 4), WindowText);
    EXPECT_EQ(back(Row1, 7), White);
    EXPECT_EQ(back(Row1, 6), White);
    click(Row1, 6);
    EXPECT_TRUE(window->adjustment().hasSelection()) << "one more click selects again";
}

TEST_F(WholeSchoolAdjustTest, AFailedWriteLeavesModelAndTimetableAlike)
{
    startAdjusting();
    click(Row1, 6);
    // The selected lesson vanished from 课表 behind the window's back.
    ASSERT_TRUE(Module1::ExecuteSql("delete from 课表 where 班级='1班' and 星期=2 and 节数=2"));
    click(Row1, 3);
    ASSERT_FALSE(dialogs.messages().isEmpty());
    EXPECT_TRUE(dialogs.messages().back().startsWith("Error:"));
    EXPECT_FALSE(window->adjustment().hasSelection());
    EXPECT_EQ(model("1班", 1, 2), "数学_李数_") << "the model follows only a written swap";
    EXPECT_EQ(stored("1班", 1, 2), "数学_李数_");
    EXPECT_EQ(grid().TextMatrix(Row1, 3), "数学");
    EXPECT_EQ(fore(Row1, 3), ExclusionCrimson) << "李数's exclusion is still there";
}

TEST_F(ViewsTest, ClassViewSwapsByTwoClicks)
{
    open();
    chooseClass("1班");
    click(1, 1); // 星期一 1: 语文 王语
    EXPECT_TRUE(window->adjustment().hasSelection());
    EXPECT_EQ(back(1, 1), Highlight);
    EXPECT_EQ(back(2, 1), TargetBlue) << "数学 李数 at 星期一 2 may change with 语文";
    EXPECT_EQ(back(3, 1), RefusedViolet) << "王语 teaches 2班 at 星期一 3";
    click(2, 1);
    EXPECT_FALSE(window->adjustment().hasSelection());
    EXPECT_EQ(model("1班", 1, 1), "数学_李数_");
    EXPECT_EQ(stored("1班", 1, 2), "语文_王语_");
    EXPECT_EQ(grid().TextMatrix(1, 1), "数学\r\n\r\n李数");
    EXPECT_EQ(back(3, 1), 0u) << "redrawn without marks";
}

TEST_F(ViewsTest, TeacherViewAsksForTheClassAndMovesOnlyItsLine)
{
    open();
    chooseTeacher("王语");
    ASSERT_EQ(grid().TextMatrix(1, 1), "1班 语文\r\n2班 语文");

    click(1, 1); // no answer: nothing is selected
    ASSERT_EQ(dialogs.asked().back().text, "请输入班级名称后再试，谢谢!");
    EXPECT_FALSE(window->adjustment().hasSelection());
    EXPECT_EQ(back(1, 1), White);

    dialogs.queueText("2班");
    click(1, 1);
    const auto &asked = dialogs.asked()[dialogs.asked().size() - 1];
    EXPECT_EQ(asked.kind, platform::ScriptedDialogs::Kind::InputBox);
    EXPECT_EQ(asked.text, "由于有多个班级冲突，如下冲突班级列表。请输入要调整的班级名称：\r\n1班\r\n2班\r\n");
    EXPECT_TRUE(window->adjustment().hasSelection());
    EXPECT_EQ(window->personal().cls(), "2班");
    EXPECT_EQ(back(1, 2), TargetBlue) << "2班 英语 周英 at 星期二 1 may change with 语文";

    click(1, 2);
    EXPECT_EQ(model("2班", 2, 1), "语文_王语_");
    EXPECT_EQ(stored("2班", 1, 1), "英语_周英_");
    EXPECT_EQ(model("1班", 1, 1), "语文_王语_") << "the other class stays";
    EXPECT_EQ(grid().TextMatrix(1, 1), "1班 语文");
    EXPECT_EQ(grid().TextMatrix(1, 2), "2班 语文");
}

TEST_F(ViewsTest, TheRealQuestionForTheClassAnswersInChinese)
{
    open();
    chooseTeacher("王语");
    platform::QtDialogs onScreen;
    platform::setDialogs(&onScreen);
    QStringList buttons;
    QString offered;
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [&] {
        if (auto *box = qobject_cast<QInputDialog *>(QApplication::activeModalWidget())) {
            answer.stop();
            for (const QPushButton *b : box->findChildren<QPushButton *>())
                buttons << b->text();
            offered = box->textValue();
            box->accept();
        }
    });
    answer.start(10);
    click(1, 1); // 1班 and 2班 at once: which one moves?
    answer.stop();
    platform::setDialogs(&dialogs);
    buttons.sort();
    EXPECT_EQ(buttons, (QStringList{"取消", "确定"}));
    EXPECT_EQ(offered, "2班");
    EXPECT_EQ(window->personal().cls(), "2班") << "the accepted answer is taken";
}

TEST_F(WholeSchoolAdjustTest, AHeaderClickChangesNothingInAnyView)
{
    const auto storedWeek = [] {
        QStringList cells;
        for (const char *cls : {"1班", "2班"})
            for (int d = 1; d <= 2; ++d)
                for (int p = 1; p <= 3; ++p)
                    cells << stored(cls, d, p) + "|" + model(cls, d, p);
        return cells;
    };
    startAdjusting();
    const QStringList before = storedWeek();
    const auto headers = [this](std::initializer_list<std::pair<int, int>> cells) {
        for (auto [row, col] : cells) {
            dialogs.queueAnswer(MsgAnswer::Yes); // a forced-swap question would be answered Yes
            click(row, col);
        }
    };
    // Whole school: select 英语 张英, then click the weekday row, the period row and the
    // grade column (which makes the row current, on the selected column).
    click(Row1, 6);
    ASSERT_TRUE(window->adjustment().hasSelection());
    headers({{0, 3}, {1, 3}, {0, 6}, {Row1, 0}, {Row2, 0}});
    EXPECT_TRUE(dialogs.asked().empty()) << "no question for a header";
    EXPECT_TRUE(window->adjustment().hasSelection());
    EXPECT_EQ(storedWeek(), before);

    // Class view: a period header makes its row current (a light-blue target next to the
    // selected 语文), the weekday header and the corner leave it.
    chooseClass("1班");
    click(1, 1);
    ASSERT_TRUE(window->adjustment().hasSelection());
    ASSERT_EQ(back(2, 1), TargetBlue);
    headers({{2, 0}, {0, 1}, {0, 0}, {3, 0}});
    EXPECT_TRUE(dialogs.asked().empty());
    EXPECT_TRUE(window->adjustment().hasSelection());
    EXPECT_EQ(storedWeek(), before);
}

TEST_F(ViewsTest, AfterAForcedSwapTheTeacherViewShowsWhatTheTimetableHolds)
{
    open();
    chooseTeacher("孙体");
    ASSERT_EQ(grid().TextMatrix(2, 2), "2班 体育");
    ASSERT_EQ(grid().TextMatrix(3, 1), "1班 体育");
    click(2, 2); // 2班 体育 on 星期二 2
    ASSERT_TRUE(window->adjustment().hasSelection());
    dialogs.queueAnswer(MsgAnswer::Yes);
    click(3, 1); // 星期一 3, where 2班 has its fixed 班会: a forced swap
    ASSERT_EQ(dialogs.asked().back().text, "2班 星期一 第3节 班会（固定科目）\r\n所选择的课程不能交换，您需要强制交换吗？");
    EXPECT_EQ(stored("2班", 1, 3), "体育_孙体_");
    EXPECT_EQ(model("2班", 1, 3), "体育_孙体_");
    EXPECT_EQ(stored("2班", 2, 2), "班会_王语_固定科目");
    EXPECT_EQ(model("2班", 2, 2), "班会_王语_固定科目");

    // Every cell is 孙体's lessons in 课表 at that time, and nothing else.
    const std::vector<QStringList> expected = {
        {"星  期", "星期一", "星期二"},
        {"1", "", "1班 体育"},
        {"2", "", ""},
        {"3", "1班 体育\r\n2班 体育", ""},
    };
    EXPECT_EQ(platform::gridTexts(grid()), expected);
    EXPECT_FALSE(window->adjustment().hasSelection());
    click(2, 2); // the cell emptied by the swap selects nothing
    EXPECT_FALSE(window->adjustment().hasSelection());
}

TEST_F(ViewsTest, AFreeCellIsNoTeacherAndNoLesson)
{
    open();
    click(3, 7); // 2班 星期二 3: free
    EXPECT_TRUE(dialogs.messages().isEmpty()) << "no complaint about a missing teacher";
    EXPECT_EQ(window->Text2->text(), "");
    chooseClass("2班");
    EXPECT_EQ(grid().TextMatrix(3, 2), "") << "the class view draws a free cell empty";
}

TEST_F(ViewsTest, AfterASwapTheViewOnShowIsDrawnAgainWhateverTheListsHold)
{
    open();
    struct Case {
        bool classView;
        const char *shown, *listed;
        int pickRow, pickCol, targetRow, targetCol;
    } cases[] = {
        {true, "1班", "2班", 1, 1, 2, 1}, // 2班 chosen in the list but not drawn
        {true, "1班", "高", 1, 1, 2, 1},  // a name being typed
        {false, "张英", "王语", 2, 2, 2, 1},
    };
    for (const Case &c : cases) {
        c.classView ? chooseClass(c.shown) : chooseTeacher(c.shown);
        QComboBox *list = c.classView ? window->Combo1 : window->Combo2;
        list->setEditText(c.listed);
        const auto before = platform::gridTexts(grid());
        dialogs.clear();
        dialogs.queueAnswer(MsgAnswer::Yes);
        click(c.pickRow, c.pickCol);
        click(c.targetRow, c.targetCol);
        EXPECT_EQ(dialogs.messages().filter("Error").size(), 0) << c.listed;
        const auto after = platform::gridTexts(grid());
        ASSERT_FALSE(after.empty()) << c.listed;
        EXPECT_NE(after, before) << "the swap shows";
        EXPECT_EQ(after[0], before[0]) << "still the week of " << c.shown;
        window->personal().show(c.classView);
        c.classView ? window->personal().drawClass(c.shown, true) : window->personal().drawTeacher(c.shown, true);
        EXPECT_EQ(platform::gridTexts(grid()), after) << c.shown << " as 课表 holds it";
    }
}

TEST_F(WholeSchoolAdjustTest, ASwapKeepsTheSidePanelAndShowsNoLoadingNotice)
{
    // The notice has no meta-object of its own: find it among the window's widgets.
    const auto notices = [this] {
        std::vector<D8加载 *> found;
        for (QWidget *w : window->findChildren<QWidget *>())
            if (auto *notice = dynamic_cast<D8加载 *>(w))
                found.push_back(notice);
        return found;
    };
    startAdjusting();
    ASSERT_FALSE(notices().empty()) << "opening the whole school shows the notice";
    for (D8加载 *notice : notices())
        notice->close();
    click(Row1, 6); // 英语 张英
    ASSERT_TRUE(window->Picture2->isVisible());
    click(Row1, 3); // 数学 李数
    ASSERT_EQ(model("1班", 1, 2), "英语_张英_");
    EXPECT_TRUE(window->Picture2->isVisible());
    EXPECT_EQ(window->Text3->text(), "英语") << "the panel shows the clicked cell as it is now";
    for (const D8加载 *notice : notices())
        EXPECT_FALSE(notice->isVisible()) << "a redraw covers nothing";
    EXPECT_TRUE(window->adjustment().adjusting());
}

TEST_F(ViewsTest, ASwapThatMovesTheLessonOfASavedRecordNamesTheRecordOnce)
{
    // 王语's Monday 语文 in 1班 at period 1 covered by 张英.
    ASSERT_TRUE(testsupport::execute(
        "insert into 调代课表 (调代类型,年级,班级,星期,节数,教师,科目,原上课日期,调课教师,调课科目,调课班级,调课星期,"
        "调课节数,新上课日期,请假原因,请假起始日期,请假结束日期) values ('代课','高一','1班',1,1,'王语','语文',"
        "'2014-03-10','张英','语文','1班',1,1,'2014-03-10','因病','2014-03-10','2014-03-10')"));
    open();
    chooseClass("1班");
    click(1, 1);
    click(2, 1); // 数学 李数 now stands where the record's 语文 stood
    ASSERT_EQ(model("1班", 1, 1), "数学_李数_");
    ASSERT_EQ(dialogs.messages().size(), 1) << dialogs.messages().join(" | ").toStdString();
    EXPECT_TRUE(dialogs.messages().front().contains("编号1 代课 王语 1班 语文 2014-03-10 第1节"))
        << dialogs.messages().front().toStdString();
    click(2, 2);
    click(3, 2); // a swap of other lessons (张英's two on 星期二) names nobody again
    EXPECT_FALSE(window->adjustment().hasSelection());
    EXPECT_EQ(dialogs.messages().filter(QStringLiteral("调代课安排")).size(), 1)
        << dialogs.messages().join(" | ").toStdString();
}

// A swap that sends a booked substitute to a lesson of her own at the time she covers:
// the record is named with why, and the lesson it covered with the leave.
TEST_F(ViewsTest, ASwapThatBooksTheSubstituteTwiceNamesTheRecordWithWhy)
{
    // 王语's Monday 语文 in 1班 at period 1 covered by 周英, free then.
    ASSERT_TRUE(testsupport::execute(
        "insert into 调代课表 (调代类型,年级,班级,星期,节数,教师,科目,原上课日期,调课教师,调课科目,调课班级,调课星期,"
        "调课节数,新上课日期,请假原因,请假起始日期,请假结束日期) values ('代课','高一','1班',1,1,'王语','语文',"
        "'2014-03-10','周英','英语','1班',1,1,'2014-03-10','因病','2014-03-10','2014-03-10')"));
    open();
    chooseClass("2班");
    dialogs.queueAnswer(MsgAnswer::Yes); // a forced-swap question would be answered Yes
    click(1, 1);
    click(1, 2); // 周英's 英语 in 2班 to 星期一 1
    ASSERT_EQ(model("2班", 1, 1), "英语_周英_");
    const QStringList said = dialogs.messages().filter(QStringLiteral("调代课安排"));
    ASSERT_EQ(said.size(), 1) << dialogs.messages().join(" | ").toStdString();
    EXPECT_TRUE(said[0].contains("编号1 代课 王语 1班 语文 2014-03-10 第1节: 周英 此时在2班上英语(2014-03-10 第1节,课表)"))
        << said[0].toStdString();
    EXPECT_TRUE(said[0].contains("王语 请假 2014-03-10 至 2014-03-10: 1班 语文 2014-03-10 第1节 没有人代课或调课"))
        << said[0].toStdString();
}

// A swap that leaves more records than the box describes: the first ones in the box,
// every one in full in its details.
TEST_F(ViewsTest, ASwapThatMovesManyRecordsDescribesEveryOneInTheDetails)
{
    // The same Monday lesson covered on twelve successive Mondays.
    for (int week = 0; week < 12; ++week) {
        const QString day = QDate(2014, 3, 10).addDays(7 * week).toString(Qt::ISODate);
        ASSERT_TRUE(testsupport::execute(
            "insert into 调代课表 (调代类型,年级,班级,星期,节数,教师,科目,原上课日期,调课教师,调课科目,调课班级,调课星期,"
            "调课节数,新上课日期,请假原因,请假起始日期,请假结束日期) values ('代课','高一','1班',1,1,'王语','语文',"
            "?,'张英','语文','1班',1,1,?,'因病',?,?)",
            {day, day, day, day}));
    }
    open();
    chooseClass("1班");
    click(1, 1);
    click(2, 1);
    ASSERT_EQ(model("1班", 1, 1), "数学_李数_");
    ASSERT_EQ(dialogs.asked().size(), 1u) << dialogs.messages().join(" | ").toStdString();
    const platform::ScriptedDialogs::Question &said = dialogs.asked()[0];
    // Each record moves nothing now: 王语 holds his 语文 on every Monday of his leaves.
    EXPECT_TRUE(said.text.contains("12 条记录不再成立") && said.text.contains("12 节请假期间的课")
                && said.text.contains("……另有 14 条，全部列在详细信息中。"))
        << said.text.toStdString();
    ASSERT_EQ(said.details.size(), 24) << said.details.join('\n').toStdString();
    for (int week = 0; week < 12; ++week)
        EXPECT_TRUE(said.details[week].startsWith(QStringLiteral("编号%1 代课 王语 1班 语文 %2 第1节")
                                                      .arg(week + 1)
                                                      .arg(QDate(2014, 3, 10).addDays(7 * week).toString(Qt::ISODate))))
            << said.details[week].toStdString();
    for (const QString &line : said.details.mid(0, 10))
        EXPECT_TRUE(said.text.contains(line)) << line.toStdString();
}

namespace {

// Classes whose names hold the blank that a teacher-view cell puts between class and
// subject: 王语 teaches 语文 in both at 星期一 1.
class SpacedClassNames : public ViewsTest {
protected:
    void writeSchool() override
    {
        testsupport::SchoolBuilder s;
        s.week("高一", {2, 2}, 2, 0);
        for (const char *cls : {"高一 1班", "高一 2班"}) {
            s.teach("高一", cls, "语文", "王语");
            s.teach("高一", cls, "数学", cls == QString("高一 1班") ? "李数" : "赵数");
        }
        ASSERT_TRUE(s.write());
        writeTimetable({
            {"高一 1班", 1, 1, "语文", "王语", ""}, {"高一 1班", 1, 2, "数学", "李数", ""},
            {"高一 1班", 2, 1, "数学", "李数", ""}, {"高一 1班", 2, 2, "", "", ""},
            {"高一 2班", 1, 1, "语文", "王语", ""}, {"高一 2班", 1, 2, "数学", "赵数", ""},
            {"高一 2班", 2, 1, "", "", ""}, {"高一 2班", 2, 2, "数学", "赵数", ""},
        });
    }
};

} // namespace

TEST_F(SpacedClassNames, TheTeacherViewSwapsTheLessonOfTheClassNamedWhole)
{
    open();
    chooseTeacher("王语");
    ASSERT_EQ(grid().TextMatrix(1, 1), "高一 1班 语文\r\n高一 2班 语文");
    dialogs.queueText("高一 2班");
    click(1, 1);
    EXPECT_EQ(dialogs.asked().back().text,
              "由于有多个班级冲突，如下冲突班级列表。请输入要调整的班级名称：\r\n高一 1班\r\n高一 2班\r\n");
    ASSERT_TRUE(window->adjustment().hasSelection()) << dialogs.messages().join(" | ").toStdString();
    EXPECT_EQ(window->personal().cls(), "高一 2班");
    click(2, 1); // 星期一 2: 赵数's 数学 in 高一 2班
    EXPECT_EQ(stored("高一 2班", 1, 2), "语文_王语_");
    EXPECT_EQ(stored("高一 2班", 1, 1), "数学_赵数_");
    EXPECT_EQ(stored("高一 1班", 1, 1), "语文_王语_") << "the other class stays";
}
