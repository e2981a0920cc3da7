// The parameters of each entry window: its table and columns, widths, drop-down
// lists, what it adds to the grid editor, and its registration by name.

#include "entry_fixture.h"

#include "entry/basic_data_forms.h"
#include "entry/entry_windows.h"
#include "entry/priority_form.h"
#include "entry/rule_forms.h"
#include "platform/twips.h"
#include "platform/widgets/window_registry.h"

#include <QCloseEvent>
#include <QDir>
#include <QWindow>
#include <QFile>

using namespace entrytest;
using entry::GridEditorWindow;
using platform::MsgAnswer;

namespace {

// TearDown() finds the windows to delete through this list, and the registration and hint tests
// walk it, so a new entry window has to be added here too.
const QStringList kWindowNames = {"A1教学课时", "A2科目课时", "A3教师信息", "A4科目组合", "B1固定科目",
                                  "B2合班课",   "B3教师特定", "B4某时间不安排", "B5教师互斥", "B6主课设置"};

class FormsTest : public EntryTest {
protected:
    void SetUp() override
    {
        Windows::clearRegistry();
        entry::registerWindows();
    }
    void TearDown() override
    {
        // Windows a test left open are deleted while their names are still registered, and before
        // the fixture's data folder and dialogs are destroyed, which happens after TearDown()
        // returns.
        for (const QString &name : kWindowNames) {
            if (QWidget *w = Windows::find(name))
                delete w;
        }
        Windows::clearRegistry();
    }

    // Reports failure with EXPECT and returns null, since ASSERT cannot be used in a function that
    // returns a value; a caller can then stop with ASSERT_NE.
    GridEditorWindow *open(const QString &name)
    {
        auto *w = dynamic_cast<GridEditorWindow *>(Windows::show(name));
        EXPECT_NE(w, nullptr) << name.toStdString();
        if (w) {
            EXPECT_TRUE(QTest::qWaitForWindowExposed(w));
        }
        return w;
    }

    static void writeSchool()
    {
        // Gives each of the nine tables behind the grid windows at least one row. The rows agree
        // with one another, so saving them unchanged brings no warning. A row added here can
        // change the lists, widths and messages that other tests expect.
        testsupport::SchoolBuilder s;
        s.week("高一", {8, 8, 8, 8, 6}, 4, 4)
            .day("高二", 1, 7, 4, 3)
            .subject("高一", "语文", 6, 1, "主")
            .subject("高一", "数学", 6, 1, "主")
            .subject("高二", "语文", 5, 0, "副")
            .teach("高一", "1班", "语文", "张老师")
            .teach("高一", "2班", "数学", "李老师")
            .teach("高二", "3班", "语文", "王老师")
            .teach("高一", "2班", "语文", "张老师")
            .fixed("全校", "全校", 1, 7, "语文") // the last period of 高二's Monday
            .fixed("高一", "1班", 1, 1, "语文")
            .blocked("高一", "全年级", "理科", 1, 5, 1, 1)
            .group("理科", "数学,语文")
            .combined("高一", "语文", "1班;2班")
            .unavailable("王老师", 1, 1, 5, 8) // 高二 has lessons on Monday only
            .exclusion("张老师", "李老师", 1, 5, 1, 8);
        ASSERT_TRUE(s.write());
    }
};

} // namespace

TEST_F(FormsTest, EveryNameIsRegistered)
{
    for (const QString &name : kWindowNames)
        EXPECT_TRUE(Windows::isRegistered(name)) << name.toStdString();
}

TEST_F(FormsTest, EachGridWindowShowsItsTableAndSavesItBackUnchanged)
{
    writeSchool();
    struct Case {
        const char *window, *table, *caption, *title;
        QStringList headers;
    } cases[] = {
        {"A1教学课时", "每天课时", "每周每天节数设置", "每周每天节数设置",
         {"编号", "年级", "星期", "每天课时", "上午节数", "下午节数", "晚上节数"}},
        {"A2科目课时", "科目课时", "科目课时设置", "科目课时设置",
         {"编号", "年级", "科目", "课时", "连堂次数", "主副课"}},
        {"A3教师信息", "教师课程", "教师任课编辑", "教师任课编排", {"编号", "年级", "班级", "科目", "教师"}},
        {"A4科目组合", "组合科目", "科目组合设置", "科目组合设置", {"编号", "组合名称", "科目"}},
        {"B1固定科目", "固定科目", "固定科目设置", "固定科目设置", {"编号", "年级", "班级", "星期", "节次", "科目"}},
        {"B2合班课", "合班科目", "合班课设置", "合班课设置", {"编号", "年级", "科目", "合班数", "合班班级"}},
        {"B3教师特定", "教师特定安排", "教师某时间无课设置", "教师某时间无课设置",
         {"编号", "教师", "星期几", "至星期几", "第几节", "至几节"}},
        {"B4某时间不安排", "固定不安排", "某时间不安排某科目", "某时间不安排某科目",
         {"编号", "年级", "班级", "星期几", "至星期几", "第几节", "至几节", "科目"}},
        {"B5教师互斥", "教师互斥", "教师互斥", "教师互斥",
         {"编号", "教师1", "教师2", "星期几", "至星期几", "第几节", "至几节"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.window);
        const auto stored = tableRows(c.table);
        GridEditorWindow *w = open(c.window);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->windowTitle(), c.caption);
        EXPECT_EQ(w->L2->text(), c.title);
        const auto shown = gridRows(*w->MSFlexGrid1);
        // Row 0 holds the headers, hence one row more. The size is asserted because the loop below
        // indexes by the stored count.
        ASSERT_EQ(shown.size(), stored.size() + 1);
        EXPECT_EQ(shown[0], c.headers);
        for (size_t i = 0; i < stored.size(); ++i)
            EXPECT_EQ(shown[i + 1], stored[i]) << "fields load by position";
        dialogs.clear();
        click(w->Command3);
        // The whole list is compared because a warning about rows that cannot be scheduled is
        // appended to this same message and must fail here.
        EXPECT_EQ(dialogs.messages(), QStringList{"数据保存成功！"});
        EXPECT_EQ(tableRows(c.table), stored) << "markers such as 全校 and 全年级 are saved back unchanged";
        w->close();
    }
}

// Whether the window is on the screen: a window whose native window was dropped still
// reads as visible to itself.
bool onScreen(QWidget *w)
{
    // The order matters: windowHandle() is null until a native window is made, and handle() is
    // null once its platform side is destroyed, so each check guards the calls after it.
    return w && w->isVisible() && w->windowHandle() && w->windowHandle()->handle() && w->windowHandle()->isVisible();
}

// A close request that arrives while the window asks "是否保存修改?" about an earlier one
// (the window manager's close, another click on ×) is refused: after 取消 the window
// is still on the screen with its edit, and it asks and closes as ever afterwards.
TEST_F(FormsTest, ACloseRequestDuringTheSaveQuestionIsRefused)
{
    writeSchool();
    const auto nativeClose = [](QWidget *w) {
        QCloseEvent request;
        QCoreApplication::sendEvent(w->windowHandle(), &request);
    };
    // Five ways to ask for a close. Each one comes first with four of them as the second request,
    // which makes 20 pairs; the window is an argument because each pair opens its own.
    const std::vector<std::pair<const char *, std::function<void(GridEditorWindow *)>>> requests = {
        {"the close mark", [](GridEditorWindow *w) { QTest::mouseClick(w->L5, Qt::LeftButton); }},
        {"the window manager", nativeClose},
        {"the native window", [](GridEditorWindow *w) { w->windowHandle()->close(); }},
        {"a close call", [](GridEditorWindow *w) { w->close(); }},
        {"the main window's question", [](GridEditorWindow *) { EXPECT_FALSE(Windows::askToSaveOpenWindows()); }},
    };
    for (const auto &[first, askFirst] : requests) {
        for (const auto &[second, askAgain] : requests) {
            if (QString::fromUtf8(second) == "the main window's question")
                continue; // it cannot be asked from within a question
            SCOPED_TRACE(std::string(first) + ", then " + second);
            GridEditorWindow *w = open("A1教学课时");
            ASSERT_NE(w, nullptr);
            type(w->MSFlexGrid1, 1, 1, "初一");
            dialogs.clear();
            int questions = 0;
            dialogs.onMsgBox = [&](const platform::ScriptedDialogs::Question &q) -> std::optional<MsgAnswer> {
                if (q.text != "是否保存修改?")
                    return std::nullopt;
                // The handler runs while the question is open, so this request is nested in the
                // first. It is made once: if it did ask, the count would reach 2 and fail the
                // check below, where repeating it would recurse without end.
                if (++questions == 1)
                    askAgain(w);
                return MsgAnswer::Cancel;
            };
            askFirst(w);
            settle();
            // Removed before the final close: it would answer Cancel again, and it refers to
            // locals of this pass that are about to go out of scope.
            dialogs.onMsgBox = {};
            EXPECT_EQ(questions, 1) << "the second request asks nothing";
            // The pointer is compared first, and asserted, because a window deleted by the second
            // request must not be used in the checks below.
            ASSERT_EQ(Windows::find("A1教学课时"), w);
            EXPECT_TRUE(onScreen(w));
            EXPECT_EQ(w->MSFlexGrid1->TextMatrix(1, 1), "初一");

            // Answering No closes the window and drops the edit, so the stored grade is still 高一.
            // settle() delivers the deferred delete before find() looks.
            dialogs.queueAnswer(MsgAnswer::No);
            nativeClose(w);
            settle();
            EXPECT_EQ(Windows::find("A1教学课时"), nullptr);
            EXPECT_EQ(tableRows("每天课时")[0][1], "高一");
        }
    }
}

// The hints under the grid stand clear of every button beside them, in the fonts this
// desktop has: their text is not cut and keeps some room from a button's edge.
TEST_F(FormsTest, TheHintsTouchNoButton)
{
    for (const QString &name : kWindowNames) {
        if (name == "B6主课设置")
            continue;
        SCOPED_TRACE(name.toStdString());
        GridEditorWindow *w = open(name);
        ASSERT_NE(w, nullptr);
        for (QLabel *hint : w->findChildren<QLabel *>()) {
            if (hint != w->lsm && hint->objectName() != "lblLabel1")
                continue;
            const int textWidth = hint->fontMetrics().horizontalAdvance(hint->text());
            EXPECT_GE(hint->width(), textWidth) << hint->text().toStdString() << " is cut";
            // A centred text starts half the spare width in: 120 of text in a label 200 wide
            // begins at 40. Other alignments are measured from the label's left edge.
            const int left = hint->alignment() & Qt::AlignHCenter ? (hint->width() - textWidth) / 2 : 0;
            const QRect text(hint->mapTo(w, QPoint(left, 0)), QSize(textWidth, hint->height()));
            for (QPushButton *button : w->findChildren<QPushButton *>()) {
                const QRect b = button->geometry();
                if (b.bottom() < text.top() || b.top() > text.bottom())
                    continue; // above or below the hint
                // One distance is negative when the button lies to one side. Text from 10 to 109
                // and a button from 120 to 199 give 11 and -189, so the gap is 11. If they
                // overlap, neither is above 0 and the check fails.
                const int gap = std::max(b.left() - text.right(), text.left() - b.right());
                EXPECT_GE(gap, 8) << hint->text().toStdString() << " touches " << button->text().toStdString();
            }
        }
        w->close();
    }
}

TEST_F(FormsTest, ColumnWidthsAreFixedFittedOrTheGridsOwn)
{
    writeSchool();
    // The long class name must leave its column in 固定科目 at the fixed 880, while the long subject
    // below must widen its column in 固定不安排.
    ASSERT_TRUE(execute("insert into 固定科目 values (3, '高一', '一个很长很长的班级名字', 2, 2, '语文')"));
    ASSERT_TRUE(execute("insert into 固定不安排 values (2, '高一', '1班', 1, 1, 1, 1, '一个很长很长的科目名字')"));
    const int defaultWidth = platform::FlexGrid::DefaultColWidth;
    const struct Case {
        const char *window;
        std::vector<int> widths;
    } fixed[] = {
        {"A1教学课时", {900, 900, 900, 900, 900, 900, 900}},
        {"A2科目课时", {1050, 1050, 1050, 1050, 1050, 1050}},
        {"A3教师信息", {1050, 1050, 1050, 1050, 1050}},
        {"B1固定科目", {defaultWidth, 880, 880, 880, 880, 880}},
        {"B5教师互斥", std::vector<int>(7, defaultWidth)},
    };
    for (const Case &c : fixed) {
        GridEditorWindow *w = open(c.window);
        ASSERT_NE(w, nullptr);
        for (int col = 0; col < int(c.widths.size()); ++col)
            EXPECT_EQ(w->MSFlexGrid1->ColWidth(col), c.widths[col]) << c.window << " column " << col;
    }
    GridEditorWindow *blocked = open("B4某时间不安排");
    ASSERT_NE(blocked, nullptr);
    const QFontMetrics metrics(blocked->MSFlexGrid1->font());
    // A fitted column takes its widest text, converted from pixels to twips, plus 250. In column 2
    // that text is 全年级 from writeSchool(), wider than 1班.
    EXPECT_EQ(blocked->MSFlexGrid1->ColWidth(7),
              platform::pixelsToTwips(metrics.horizontalAdvance("一个很长很长的科目名字")) + 250);
    EXPECT_EQ(blocked->MSFlexGrid1->ColWidth(2),
              platform::pixelsToTwips(metrics.horizontalAdvance("全年级")) + 250);
}

TEST_F(FormsTest, DropDownListsOfferTheDistinctValuesInNameOrder)
{
    writeSchool();
    // For column 7 of B4某时间不安排, whose list opens with “|” and then puts “|” after each subject and
    // each group, so 语文 comes once from either source.
    ASSERT_TRUE(execute("insert into 组合科目 values (2, '语文', '语文,英语')"));
    struct Case {
        const char *window;
        int col;
        const char *list;
    } cases[] = {
        {"A1教学课时", 1, ""},
        {"A2科目课时", 1, "|高一|高二"}, // numerals by value; a leading "|" takes typed text
        {"A2科目课时", 2, "|数学|语文"},
        {"A2科目课时", 3, ""},
        {"A2科目课时", 5, "|副|主"},
        {"A3教师信息", 3, "数学|语文"},
        {"A3教师信息", 4, ""},
        {"B1固定科目", 1, "高一|高二"},
        {"B1固定科目", 2, "1班|2班|3班"},
        {"B1固定科目", 3, "1|2|3|4|5"},
        {"B1固定科目", 4, ""},
        {"B1固定科目", 5, "数学|语文"},
        {"B2合班课", 1, "高一|高二"},
        {"B2合班课", 2, "数学|语文"},
        {"B2合班课", 4, ""},
        {"B3教师特定", 1, "李老师|王老师|张老师"},
        {"B4某时间不安排", 1, "高一|高二"},
        {"B4某时间不安排", 2, "1班|2班|3班"},
        {"B4某时间不安排", 7, "|数学|语文|理科|语文|"}, // a group named like a subject is listed twice
        {"B5教师互斥", 1, "李老师|王老师|张老师"},
        {"B5教师互斥", 2, "李老师|王老师|张老师"},
    };
    // Names sort by pronunciation, not by code point: 张老师 comes last although 张 has the lowest
    // code of the three first characters, and 副 comes before 主.
    for (const Case &c : cases) {
        GridEditorWindow *w = open(c.window);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->MSFlexGrid1->ColComboList(c.col), c.list) << c.window << " column " << c.col;
    }
}

TEST_F(FormsTest, ListsOfAnEmptyDatabase)
{
    // With no subjects this list loses its leading “|” as well, while the one of B4某时间不安排 keeps
    // it.
    EXPECT_EQ(open("A2科目课时")->MSFlexGrid1->ColComboList(2), "");
    EXPECT_EQ(open("B4某时间不安排")->MSFlexGrid1->ColComboList(7), "|");
}

TEST_F(FormsTest, SubjectPeriodsTakeANewGradeSubjectAndMarkTyped)
{
    writeSchool();
    GridEditorWindow *w = open("A2科目课时");
    ASSERT_NE(w, nullptr);
    click(w->Command1);
    const int row = w->MSFlexGrid1->Rows() - 1;
    // 高四, 天文 and 选 are in none of the lists. type() writes into the drop-down's line edit when it
    // is editable; a list that takes only its items would keep the old cell text and fail the
    // checks below.
    type(w->MSFlexGrid1, row, 1, "高四");
    type(w->MSFlexGrid1, row, 2, "天文");
    type(w->MSFlexGrid1, row, 3, "1");
    type(w->MSFlexGrid1, row, 4, "0");
    type(w->MSFlexGrid1, row, 5, "选");
    EXPECT_EQ(w->MSFlexGrid1->TextMatrix(row, 1), "高四");
    EXPECT_EQ(w->MSFlexGrid1->TextMatrix(row, 2), "天文");
    EXPECT_EQ(w->MSFlexGrid1->TextMatrix(row, 5), "选");
    click(w->Command3);
    // Saved, and named: no class of 教师课程 is in 高四 yet.
    EXPECT_TRUE(dialogs.messages().back().startsWith("数据保存成功！但下面的行排课时排不到任何班级"));
    EXPECT_TRUE(dialogs.messages().back().contains("“年级”：教师课程中没有“高四”的班级"));
    // Read from the table itself, because the warning must not have stopped the save.
    auto rs = Module1::OpenRecordset("select 科目, 主副课 from 科目课时 where 年级='高四'");
    ASSERT_TRUE(rs && rs->RecordCount() == 1);
    EXPECT_EQ(rs->Text(0), "天文");
    EXPECT_EQ(rs->Text(1), "选");
}

// How each typed list reads is the catalogue's to test; here the grid stores what it reads.
TEST_F(FormsTest, CombinedClassesAreStoredWithSemicolons)
{
    testsupport::SchoolBuilder s;
    s.teach("高一", "1班", "体育", "赵老师").teach("高一", "2班", "体育", "赵老师").teach("高一", "3班", "体育", "赵老师");
    s.subject("高一", "体育", 3, 0); // lessons for the combined row to join
    ASSERT_TRUE(s.write());
    GridEditorWindow *w = open("B2合班课");
    ASSERT_NE(w, nullptr);
    click(w->Command1);
    type(w->MSFlexGrid1, 1, 1, "高一");
    type(w->MSFlexGrid1, 1, 2, "体育");
    type(w->MSFlexGrid1, 1, 3, "3");
    // Two kinds of separator and a trailing blank, which the save turns into “1班;2班;3班”. The blank
    // before 体育, typed next, is dropped in the same way.
    type(w->MSFlexGrid1, 1, 4, "1班，2班、3班 ");
    type(w->MSFlexGrid1, 1, 2, " 体育");
    click(w->Command3);
    EXPECT_EQ(dialogs.messages(), QStringList{"数据保存成功！"});
    EXPECT_EQ(tableRows("合班科目"), (std::vector<QStringList>{{"1", "高一", "体育", "3", "1班;2班;3班"}}));
    EXPECT_EQ(w->MSFlexGrid1->TextMatrix(1, 4), "1班;2班;3班") << "the grid shows what was stored";
    EXPECT_EQ(w->MSFlexGrid1->TextMatrix(1, 2), "体育");
    // The save rewrote cells of the grid, and that must not count as an edit by the user.
    EXPECT_FALSE(w->hasUnsavedEdits());

    // A class named with a full stop is one class, not two.
    ASSERT_TRUE(execute("insert into 教师课程 (ID, 年级, 班级, 科目, 教师) values (99, '高一', '7.1', '体育', '李老师')"));
    // The class was added to 教师课程 while this window stayed open, and the next save must already
    // accept it. The full-width comma splits the text; the full stop inside 7.1 does not.
    type(w->MSFlexGrid1, 1, 4, "7.1，2班");
    dialogs.clear();
    click(w->Command3);
    EXPECT_EQ(dialogs.messages(), QStringList{"数据保存成功！"});
    EXPECT_EQ(tableRows("合班科目"), (std::vector<QStringList>{{"1", "高一", "体育", "3", "7.1;2班"}}));
}

TEST_F(FormsTest, WindowsTakeTheSkinColour)
{
    const QString skin = data.file("skin/pf1.ini");
    // QFile::open() makes no folders, so the skin folder has to exist before the loop writes into
    // it.
    QDir().mkpath(QFileInfo(skin).path());
    const struct {
        QByteArray content;
        std::uint32_t colour;
    } cases[] = {{"data\\skin\\03.UI\r\n", 0x008000}, {"data\\skin\\9.UI\r\n", 0xB02483}};
    for (const auto &c : cases) {
        QFile f(skin);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(c.content);
        // Closed before the windows are built, so the text has left the buffer when they need it.
        // Each case builds new windows after the file has changed.
        f.close();
        A1教学课时 grid;
        B6主课设置 priority;
        EXPECT_EQ(grid.frameColour(), c.colour);
        EXPECT_EQ(priority.frameColour(), c.colour);
    }
}

TEST_F(FormsTest, ThePriorityBoxIsForgottenWhenTheWindowCloses)
{
    // open() returns grid windows, so this test shows the window and waits for it to be exposed
    // itself, before the mouse clicks.
    auto *w = dynamic_cast<B6主课设置 *>(Windows::show("B6主课设置"));
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    EXPECT_EQ(w->windowTitle(), "主/副课优先");
    EXPECT_EQ(w->Check1->text(), "主课靠前,副课靠后");
    EXPECT_EQ(Module1::State(), Module1::ConnectionState::NoObject) << "it opens no database";
    EXPECT_FALSE(w->Check1->isChecked());
    QTest::mouseClick(w->Check1, Qt::LeftButton);
    EXPECT_TRUE(w->Check1->isChecked());
    EXPECT_TRUE(dialogs.asked().empty());

    // L5 is the close mark. settle() lets a deferred delete happen, so the next show() has to
    // build a new window, whose clear box proves that the tick was not kept.
    QTest::mouseClick(w->L5, Qt::LeftButton);
    settle();
    EXPECT_EQ(Windows::find("B6主课设置"), nullptr);
    auto *again = dynamic_cast<B6主课设置 *>(Windows::show("B6主课设置"));
    ASSERT_NE(again, nullptr);
    EXPECT_FALSE(again->Check1->isChecked());
}

TEST_F(FormsTest, CuttingADayNamesTheLessonsItLeavesOutsideTheWeek)
{
    writeSchool();
    // 高一 星期五 has 6 periods: lessons at 第5 and 第6节, one free cell at 第4节.
    int id = 0;
    // The first element fixes the tuple type for the braced ones after it. Its empty subject makes
    // period 4 a free cell, which must not be counted as a lesson.
    for (const auto &[period, subject, teacher] :
         {std::tuple{4, "", ""}, {5, "数学", "李老师"}, {6, "语文", "张老师"}})
        ASSERT_TRUE(execute("insert into 课表 (ID,年级,班级,星期,节数,科目,教师,状态) values (?,'高一','1班',5,?,?,?,'')",
                            {++id, period, subject, teacher}));
    GridEditorWindow *w = open("A1教学课时");
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(w->MSFlexGrid1->TextMatrix(5, 2), "5");
    // The cases run in one window, each saved over the one before. Cutting to 5 leaves period 6
    // outside, so 1. Cutting to 3 leaves 4, 5 and 6 outside, but 4 is free, so 2, and 0 gives the
    // same. The final 6 restores the day and the warning goes.
    struct Case {
        const char *periods, *expected;
        int outside;
    } cases[] = {
        {"5", "高一1班 星期五 第6节 语文", 1},
        {"3", "高一1班 星期五 第5节 数学，高一1班 星期五 第6节 语文", 2},
        {"0", "高一1班 星期五 第5节 数学", 2},
        {"6", "", 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.periods);
        dialogs.clear();
        type(w->MSFlexGrid1, 5, 3, c.periods);
        click(w->Command3);
        ASSERT_EQ(dialogs.messages().size(), 1);
        const QString said = dialogs.messages()[0];
        EXPECT_TRUE(said.startsWith("数据保存成功！"));
        // contains("") is true for any text, so the case with nothing outside is checked against
        // the exact message.
        if (c.outside == 0) {
            EXPECT_EQ(said, "数据保存成功！");
            continue;
        }
        EXPECT_TRUE(said.contains(QString("课表中有 %1 节课在每天课时之外").arg(c.outside))) << said.toStdString();
        EXPECT_TRUE(said.contains(c.expected)) << said.toStdString();
        EXPECT_EQ(dialogs.asked()[0].icon, platform::MsgIcon::Exclamation);
    }
}
