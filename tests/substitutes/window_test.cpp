/*
 * Drives the substitutes window through its own widgets and checks what comes out: grid rows,
 * message texts, stored records and the workbooks handed to the shell. The usual path is to open
 * the window, click a mode option, set a leave and choose a teacher, which lists the lessons in
 * MSFlexGrid2 and the possible partners in CandidateLists. Command1 or Command4 then fills
 * partners into the rows, and Command2 or Command5 saves them. The order counts, because changing
 * the teacher or clicking a mode again lists afresh and drops the partners already filled in.
 */
#include "candidate_text.h"
#include "window_fixture.h"

#include "substitutes/leave_grid.h"
#include "substitutes/substitutes_window.h"
#include "substitutes/substitutes_windows.h"

#include "controls/datepicker/date_picker.h"
#include "platform/grid/flex_grid.h"
#include "platform/shell.h"
#include "platform/twips.h"
#include "platform/widgets/window_registry.h"
#include "platform/workbook/workbook_reader.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <memory>

using namespace substitutes;
using candidate_text::shown;
using platform::FlexGrid;

namespace {

// GoogleTest builds a new object of this class for every test. ExampleSchool is the first base, so
// it is constructed before the WindowDriver part and destroyed after it.
class SubstitutesWindow : public ExampleSchool, public WindowDriver {};

} // namespace

TEST_F(SubstitutesWindow, OpensWithTheModeButtonsOffAndItsListsFilled)
{
    // A timetable already in memory is used as it stands.
    session::school().timetable().SetItem(datastore::Timetable::makeKey("高一", "1班", 5, 4), "美术_某人_");
    open();
    EXPECT_EQ(session::school().timetable().Item(datastore::Timetable::makeKey("高一", "1班", 5, 4)), "美术_某人_");
    w->close();

    // The item set above would otherwise still be in memory and be kept as it stands; only after
    // forget() does opening have to load the timetable, which gives the 60 entries.
    session::school().forget();
    open();
    EXPECT_EQ(session::school().timetable().Count(), 60);
    // The prompt is the box's text while entry 0 is already a teacher, so a prompt stored as the
    // first entry would fail here.
    EXPECT_EQ(w->Combo1->currentText(), "选择老师");
    EXPECT_EQ(w->Combo1->itemText(0), "张三");
    EXPECT_GE(w->Combo1->findText("孙八"), 0);
    EXPECT_EQ(w->Combo4->count(), 3);
    EXPECT_EQ(w->Combo4->currentIndex(), -1);
    EXPECT_EQ(w->Combo5->currentText(), "选择查询类型");
    EXPECT_EQ(w->lblLabel3->text(), "今天:" + QDate::currentDate().toString("yyyy-MM-dd"));
    EXPECT_EQ(w->DTPicker4->Value(), QDate::currentDate());
    // Option3 is checked from the start, yet the buttons of its mode stay off until an option is
    // clicked.
    EXPECT_TRUE(w->Option3->isChecked());
    for (QWidget *off : std::initializer_list<QWidget *>{w->Command1, w->Command2, w->Frame1, w->chkCheck1, w->Command4,
                                                        w->Command5, w->cmdPrint, w->Combo3, w->Combo4, w->Combo5,
                                                        w->cmdFind})
        EXPECT_FALSE(off->isEnabled()) << off->objectName().toStdString();

    click(w->Option4);
    EXPECT_TRUE(w->Command4->isEnabled());
    EXPECT_FALSE(w->Command1->isEnabled());
    click(w->Option3);
    EXPECT_TRUE(w->Command1->isEnabled());
    EXPECT_TRUE(w->Command2->isEnabled());
    EXPECT_FALSE(w->Command5->isEnabled());
    click(w->Option5);
    EXPECT_TRUE(w->cmdFind->isEnabled());
    EXPECT_TRUE(w->Combo5->isEnabled());
    // Entering the query mode also removes the prompt that Combo5 showed at opening.
    EXPECT_EQ(w->Combo5->currentText(), "");
    EXPECT_TRUE(w->DTPicker3->ShowWeekDay());
}

TEST_F(SubstitutesWindow, SubstitutionFromTeacherChoiceToSavedRecordsAndNotices)
{
    open();
    // Option3 is already checked at this point, so the click toggles nothing; the window has to
    // act on the click itself, since a toggled signal would not come.
    click(w->Option3);
    EXPECT_TRUE(w->Option3->isChecked());
    leaveOnMonday();
    chooseTeacher("张三");

    EXPECT_TRUE(dialogs.messages().isEmpty());
    EXPECT_EQ(w->MSFlexGrid1->TextMatrix(0, 1), "周一");
    EXPECT_EQ(w->MSFlexGrid1->TextMatrix(1, 1), "1班\r\n语文");
    EXPECT_EQ(w->MSFlexGrid1->TextMatrix(3, 1), "3班\r\n语文");
    EXPECT_EQ(w->Combo10->currentText(), "1");
    EXPECT_EQ(w->Combo11->currentText(), "4");
    ASSERT_EQ(w->MSFlexGrid2->Rows(), 3);
    // Columns 0 to 7 describe the lesson to be covered; 8 to 11 are for the substitute and stay
    // blank until a proposal fills them, which is why the later checks use mid(8).
    EXPECT_EQ(gridRow(w->MSFlexGrid2, 1),
              (QStringList{"1", "高一", "1班", "1", "1", "张三", "语文", slash(0), "", "", "", ""}));
    // One string per listed lesson, with the candidates parted by "|". Within a string the last
    // number does not fall: 李四 with 1 stands before 钱七 with 3, so 李四 is the one proposed for row
    // 1.
    EXPECT_EQ(shown(w->CandidateLists), (QStringList{"李四-1班-数学-1|钱七-1班-英语-3", "孙八-3班-英语-1"}));
    EXPECT_TRUE(w->Command1->isEnabled());

    // Nobody is in both lists: each row gets its first candidate.
    click(w->Command1);
    EXPECT_EQ(gridRow(w->MSFlexGrid2, 1).mid(8), (QStringList{"李四", "1班", "数学", "1"}));
    EXPECT_EQ(gridRow(w->MSFlexGrid2, 2).mid(8), (QStringList{"孙八", "3班", "英语", "1"}));

    // The reason typed here must come back in the notice: the text read from cell (23, 14) below
    // begins with it.
    w->Combo2->setEditText("参加培训");
    click(w->Command2);
    EXPECT_EQ(dialogs.messages().last(), "保存资料完成!");
    EXPECT_EQ(recordCount(), 2);
    ASSERT_EQ(shell.openedFiles().size(), 1);
    // The notice is read back from the file that was handed to the shell, so this covers the
    // written workbook and not just the call that opened it.
    platform::WorkbookReader reader;
    ASSERT_TRUE(reader.open(shell.openedFiles().front()));
    EXPECT_EQ(reader.sheetAt(0)->cell(5, 14).toText(), "李四 老师：");
    EXPECT_EQ(reader.sheetAt(0)->cell(23, 14).toText(), "参加培训，请您代上 语文 。");
    EXPECT_EQ(w->Combo3->itemText(0), "张三");

    // The same leave again is refused as recorded.
    click(w->Command2);
    EXPECT_EQ(dialogs.messages().last(), "此教师在时间段有保存请假资料,无法重复保存!");
    EXPECT_EQ(recordCount(), 2);
}

// A save the database refuses says what was not saved and why, in the wording of
// every refused write, and stores nothing.
TEST_F(SubstitutesWindow, ARefusedSaveSaysWhatWasNotSavedAndWhy)
{
    open();
    click(w->Option3);
    leaveOnMonday();
    chooseTeacher("张三");
    click(w->Command1);
    // Writes are refused only once the proposal is in the grid, so listing and proposing work as
    // usual and the save is the step that fails.
    ASSERT_TRUE(testsupport::refuseDatabaseWrites(data.file(QStringLiteral("Database.db"))));
    // Dropping earlier messages lets the size check below count those of the save alone.
    dialogs.clear();
    click(w->Command2);
    ASSERT_EQ(dialogs.messages().size(), 1) << dialogs.messages().join("|").toStdString();
    const QString said = dialogs.messages()[0];
    // The message is checked in parts: what was not saved, the cause in plain words, and the
    // details, where "readonly database" comes from SQLite's own error text.
    EXPECT_TRUE(said.startsWith(QStringLiteral("代课记录没有保存。\n原因：文件夹或磁盘是只读的"))) << said.toStdString();
    EXPECT_TRUE(said.contains(QStringLiteral("详细信息：")) && said.contains(QStringLiteral("readonly database")))
        << said.toStdString();
    EXPECT_EQ(recordCount(), 0);
}

TEST_F(SubstitutesWindow, TheTeachersWeekFillsItsGridSoClassNamesStayReadable)
{
    open();
    chooseTeacher("张三");
    FlexGrid *g = w->MSFlexGrid1;
    ASSERT_GT(g->Cols(), 1);
    int used = 0;
    // Widths are held in twips and converted column by column, so the rounding of every column
    // counts towards the sum, as it does on screen.
    for (int c = 0; c < g->Cols(); ++c)
        used += platform::twipsToPixels(g->ColWidth(c));
    // Inside the grid's border, short of it by less than a pixel per day.
    const int inner = g->width() - 2;
    // With six columns and 500 pixels inside the border, sums from 496 to 500 pass: 501 would
    // overflow the grid, and 495 would leave a whole pixel per day unused.
    EXPECT_LE(used, inner);
    EXPECT_GT(used, inner - (g->Cols() - 1));
    // The heading column keeps its fixed 480 twips, a third of an inch; only the day columns share
    // out the rest.
    EXPECT_EQ(g->ColWidth(0), 480);
}

// A name typed over the teacher box after 自动代课 takes the proposal away: the save
// lists that teacher's lessons instead of storing the other's, and then stores them
// once, with their notice.
TEST_F(SubstitutesWindow, ATeacherTypedOverTheProposalIsTheOneSavedOnce)
{
    open();
    click(w->Option3);
    leaveOnMonday();
    chooseTeacher("张三");
    click(w->Command1);
    // Setting the edit text chooses no entry of the list, so the window has to notice the changed
    // text itself. The single row left is the header.
    w->Combo1->setEditText("赵六");
    EXPECT_EQ(w->MSFlexGrid2->Rows(), 1);
    EXPECT_FALSE(w->hasUnsavedEdits());
    // With no proposal standing, this click stores nothing and lists the one lesson of 赵六 instead;
    // it takes a new proposal and a second click to save.
    click(w->Command2);
    EXPECT_EQ(recordCount(), 0);
    ASSERT_EQ(w->MSFlexGrid2->Rows(), 2);
    EXPECT_EQ(gridRow(w->MSFlexGrid2, 1)[col::Teacher], "赵六");

    click(w->Command1);
    click(w->Command2);
    EXPECT_EQ(dialogs.messages().last(), "保存资料完成!");
    // With "distinct", one row means that every stored record names the same teacher, so nothing
    // of 张三's withdrawn proposal got in.
    const platform::RecordsetPtr rs = Module1::OpenRecordset("select distinct 教师 from 调代课表");
    ASSERT_EQ(rs->RecordCount(), 1);
    EXPECT_EQ(rs->TextAt(0, 0), "赵六");
    ASSERT_EQ(shell.openedFiles().size(), 1);
    platform::WorkbookReader reader;
    ASSERT_TRUE(reader.open(shell.openedFiles().front()));
    EXPECT_EQ(reader.sheetAt(0)->cell(5, 14).toText(), "李四四 老师：");
    // Saving once more must leave the count at 1.
    click(w->Command2);
    EXPECT_EQ(recordCount(), 1);
}

TEST_F(SubstitutesWindow, QueryPrintAndClear)
{
    open();
    click(w->Option3);
    leaveOnMonday();
    chooseTeacher("张三");
    click(w->Command1);
    click(w->Command2);
    // The save above has already opened its notices; clearing the shell makes the later counts
    // cover printing alone.
    shell.clear();

    click(w->Option5);
    EXPECT_EQ(w->MSFlexGrid2->Rows(), 1);
    w->DTPicker4->SetValue(monday.addDays(7));
    click(w->cmdFind);
    EXPECT_EQ(w->MSFlexGrid2->Rows(), 3);
    EXPECT_EQ(w->MSFlexGrid2->TextMatrix(0, 16), "请假起始日期");
    EXPECT_EQ(w->MSFlexGrid2->TextMatrix(1, 1), "代课");
    EXPECT_FALSE(w->cmdPrint->isEnabled()); // no type chosen

    // Changing the type empties the result, so cmdFind has to run again before there is anything
    // to print.
    w->Combo5->setEditText("代课");
    EXPECT_EQ(w->MSFlexGrid2->Rows(), 1);
    w->Combo3->setCurrentIndex(w->Combo3->findText("张三"));
    click(w->cmdFind);
    EXPECT_EQ(w->MSFlexGrid2->Rows(), 3);
    // This has to hold before going on, since a click on a disabled button does nothing and the
    // count below would fail for an unrelated reason.
    ASSERT_TRUE(w->cmdPrint->isEnabled());
    click(w->cmdPrint);
    EXPECT_EQ(shell.openedFiles().size(), 1);

    w->Combo5->setEditText("其他");
    click(w->cmdPrint);
    EXPECT_EQ(dialogs.messages().last(), "请选择调代类型(代课/调课)后才能打印!");
    EXPECT_EQ(shell.openedFiles().size(), 1);

    // The answer is queued before the click because the question is asked while the click is being
    // handled. No must keep both records, Yes removes them.
    dialogs.queueAnswer(platform::MsgAnswer::No);
    click(w->Command3);
    EXPECT_EQ(recordCount(), 2);
    dialogs.queueAnswer(platform::MsgAnswer::Yes);
    click(w->Command3);
    EXPECT_EQ(recordCount(), 0);
    EXPECT_EQ(dialogs.messages().last(), "数据已清空...");
}

TEST_F(SubstitutesWindow, SwapsByHandAndAutomatically)
{
    open();
    click(w->Option4);
    leaveOnMonday();
    chooseTeacher("张三");
    // The swap layout has 14 columns, with the partner's name, subject, weekday, period and date
    // in 9 to 13. A candidate reads name-subject-weekday-period, so 钱七-英语-2-1 is her Tuesday
    // lesson in period 1.
    ASSERT_EQ(w->MSFlexGrid2->Cols(), 14);
    ASSERT_EQ(w->MSFlexGrid2->Rows(), 3);
    // 钱七 teaches 2班 at Monday 3, so she cannot take 3班's lesson then.
    EXPECT_EQ(shown(w->CandidateLists), (QStringList{"李四-数学-1-2|钱七-英语-1-4|钱七-英语-2-1", ""}));

    // Pick the third entry of row 1 from the partner column's drop-down.
    FlexGrid *grid = w->MSFlexGrid2;
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, grid->cellRect(1, 9).center());
    ASSERT_NE(grid->ColComboItems(9), nullptr);
    EXPECT_EQ(grid->ColComboItems(9)->items.size(), 3u);
    auto *combo = grid->findChild<QComboBox *>();
    ASSERT_NE(combo, nullptr);
    // Index 2 is the third entry, 钱七-英语-2-1; Return commits it, and columns 9 to 13 are filled
    // from it with the date one day after Monday.
    combo->setCurrentIndex(2);
    QTest::keyClick(combo, Qt::Key_Return);
    settle();
    EXPECT_EQ(gridRow(grid, 1).mid(9), (QStringList{"钱七", "英语", "2", "1", dashDate(monday.addDays(1))}));

    click(w->Option4); // list again
    click(w->Command4);
    // The proposal is not simply the first candidate: of Monday 2, Monday 4 and Tuesday 1 it takes
    // Tuesday 1. Row 2 has an empty list and stays blank, which makes the save below refuse both
    // rows rather than store one.
    EXPECT_EQ(gridRow(grid, 1).mid(9), (QStringList{"钱七", "英语", "2", "1", slash(1)}));
    EXPECT_EQ(gridRow(grid, 2).mid(9), (QStringList{"", "", "", "", ""}));
    click(w->Command5); // every row needs a partner
    EXPECT_TRUE(dialogs.messages().last().startsWith("调课记录没有保存。")) << dialogs.messages().last().toStdString();
    EXPECT_EQ(recordCount(), 0);

    w->Combo11->setCurrentIndex(0); // period 1 only
    // QComboBox emits activated only for a user's choice, not for setCurrentIndex, so the test
    // emits it to have the lessons listed again. The row without a partner drops out and the save
    // can succeed.
    emit w->Combo11->activated(0);
    settle();
    ASSERT_EQ(grid->Rows(), 2);
    click(w->Command4);
    click(w->Command5);
    EXPECT_EQ(dialogs.messages().last(), "保存资料完成!");
    EXPECT_EQ(recordCount(), 1);
}

TEST_F(SubstitutesWindow, ProposalsNeedAValidLeave)
{
    open();
    click(w->Option3);
    click(w->Command1);
    EXPECT_EQ(dialogs.messages().last(), "请选择起始/结束星期(日期不能小于今天)及起始/终止节数");

    // A teacher without lessons on the chosen days leaves no candidate lists.
    w->DTPicker1->SetValue(monday.addDays(5));
    // Five and six days after Monday are Saturday and Sunday, when 张三 has no lessons, so only the
    // header row remains.
    w->DTPicker2->SetValue(monday.addDays(6));
    chooseTeacher("张三");
    EXPECT_EQ(w->MSFlexGrid2->Rows(), 1);
    click(w->Command1);
    EXPECT_EQ(dialogs.messages().last(), "所选择的时间段内该教师没有课程,请重新选时间段!");

}

TEST_F(SubstitutesWindow, ALeaveThatIsOverCanStillBeRecorded)
{
    open();
    click(w->Option3);
    chooseTeacher("张三");
    // Going back 14 days lands on a Monday again, so the same two lessons are expected as for a
    // coming leave.
    const QDate past = monday.addDays(-14);
    const int messages = int(dialogs.messages().size());
    w->DTPicker1->SetValue(past);
    w->DTPicker2->SetValue(past);
    // Both dates are set before Change is emitted, so the window sees the complete range. It must
    // neither move the start date nor show a message.
    emit w->DTPicker2->Change();
    EXPECT_EQ(w->DTPicker1->Value(), past);
    EXPECT_EQ(int(dialogs.messages().size()), messages);
    ASSERT_EQ(w->MSFlexGrid2->Rows(), 3);
    click(w->Command1);
    click(w->Command2);
    EXPECT_EQ(dialogs.messages().last(), "保存资料完成!");
    const platform::RecordsetPtr rs = Module1::OpenRecordset("select distinct 原上课日期 from 调代课表");
    ASSERT_EQ(rs->RecordCount(), 1);
    // The first ten characters are the yyyy-MM-dd part, so a time of day behind the date does not
    // matter.
    EXPECT_EQ(rs->TextAt(0, 0).left(10), past.toString(Qt::ISODate));
}

TEST_F(SubstitutesWindow, CandidateKindAndMinorSubjectsListAgain)
{
    open();
    click(w->Option3);
    leaveOnMonday();
    chooseTeacher("张三");
    ASSERT_EQ(w->CandidateLists.size(), 2);
    EXPECT_EQ(shown(w->CandidateLists)[0], "李四-1班-数学-1|钱七-1班-英语-3");
    // The click alone must renew the lists: 班会, 数 and 体育 join the two earlier entries, and 王五
    // appears twice because he is listed once per subject.
    click(w->chkCheck1);
    EXPECT_EQ(shown(w->CandidateLists)[0], "王五-1班-班会-0|周九-1班-数-0|李四-1班-数学-1|王五-1班-体育-1|钱七-1班-英语-3");
    // Option2 changes whom the list offers: instead of 1班's teachers of other subjects, a teacher
    // of the same subject, 语文, from 2班.
    click(w->Option2);
    EXPECT_EQ(shown(w->CandidateLists)[0], "赵六-2班-语文-1");
    EXPECT_TRUE(w->Command1->isEnabled());

    // Free cells are nobody: the teacher list holds no empty entry to choose.
    EXPECT_EQ(w->Combo1->findText(""), -1);
}

TEST_F(SubstitutesWindow, AFocusedDatePickerComesToTheFront)
{
    open();
    // Two pickers in turn, because one alone might already be in front; the second has to overtake
    // the first.
    for (userDTPicker *picker : {w->DTPicker3, w->DTPicker1}) {
        QWidget *box = picker->findChild<QLineEdit *>();
        ASSERT_NE(box, nullptr);
        box->setFocus();
        settle();
        // Qt paints siblings in the order of their parent's child list, so the last child lies on
        // top.
        EXPECT_EQ(w->P1->children().last(), picker);
    }
}

TEST_F(SubstitutesWindow, CandidateWeekPopsUpOnACellClickNotAHeaderAndHidesWhenThePointerLeaves)
{
    open();
    click(w->Option3);
    leaveOnMonday();
    chooseTeacher("张三");
    click(w->Command1);
    FlexGrid *grid = w->MSFlexGrid2;
    // Column 10 belongs to the substitute's part of row 1, so the week shown is that of 李四, whose
    // lesson in period 2 on Monday is checked below.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->cellRect(1, 10).center());
    settle();
    EXPECT_EQ(w->Text1->text(), "李四");
    EXPECT_TRUE(w->Picture2->isVisible());
    EXPECT_EQ(w->MSFlexGrid3->TextMatrix(0, 1), "一");
    EXPECT_EQ(w->MSFlexGrid3->TextMatrix(2, 1), "1班");

    // The point just past the grid's bottom right corner still counts as inside, and one pixel
    // further right hides the week. Passing the position to hoverTick keeps the real mouse pointer
    // out of the test.
    const QPoint corner = w->P1->mapToGlobal(grid->geometry().topLeft() + QPoint(grid->width(), grid->height()));
    w->hoverTick(corner);
    EXPECT_TRUE(w->Picture2->isVisible());
    w->hoverTick(corner + QPoint(1, 0));
    EXPECT_FALSE(w->Picture2->isVisible());

    // Header clicks show no week: not the current row's (column header), nor the row
    // whose number was clicked (孙八's).
    for (auto [row, col] : {std::pair{0, 10}, std::pair{2, 0}}) {
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->cellRect(row, col).center());
        settle();
        EXPECT_FALSE(w->Picture2->isVisible()) << row << "," << col;
        EXPECT_EQ(w->Text1->text(), "李四");
    }
}

TEST_F(SubstitutesWindow, ClosingMovesTheMainMenuMarkerWhenTheMainWindowIsOpen)
{
    // The window registry is shared by the whole process, so it is emptied here and again at the
    // end to keep this main window away from other tests.
    Windows::clearRegistry();
    Windows::registerWindow("主界面", [](QWidget *) {
        auto *main = new QWidget;
        auto *marker = new QWidget(main);
        marker->setObjectName("pj03");
        marker->move(5, 40);
        auto *image = new QWidget(main);
        image->setObjectName("png11");
        image->move(300, 40);
        return main;
    });
    QWidget *main = Windows::show("主界面");
    registerWindows();
    auto *window = dynamic_cast<E代课 *>(Windows::show("E代课", main));
    ASSERT_NE(window, nullptr);
    QTest::mouseClick(window->L5, Qt::LeftButton);
    settle();
    // The marker starts at x = 5, so it matches only if closing the window really moved it to 320
    // twips left of png11.
    EXPECT_EQ(main->findChild<QWidget *>("pj03")->x(), 300 - platform::twipsToPixels(320));
    main->close();
    delete main;
    Windows::clearRegistry();
}
