// The score statistics window driven through its widgets: lists and grids from
// main.db, the mark settings editor, the confirmation, the class analysis with its
// navigation strip, import, template, export and closing.

#include "scores_fixture.h"

#include "datastore/database.h"
#include "platform/dialogs.h"
#include "platform/grid/flex_grid.h"
#include "platform/shell.h"
#include "platform/twips.h"
#include "platform/widgets/window_registry.h"
#include "platform/workbook/workbook_reader.h"
#include "datastore/ini.h"
#include "scores/mark_settings_file.h"
#include "scores/score_window.h"
#include "scores/score_windows.h"
#include "support/file_size_limit.h"
#include "support/temp_data_dir.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using namespace scorestest;
using platform::FlexGrid;

namespace {

// Drives the 班主任报表 window with mouse clicks and key presses and checks what a user would see: grid
// cells, list entries, dialog texts and exported workbooks. The fixture gives a test its own data
// directory, scripted dialogs, a recording shell and an export directory. Score rows are written
// before the window is built, because the exam and grade lists are expected to be filled once it
// is shown. The statistics page is reached through the settings page, where a grade, an exam name
// and valid marks must be in place. Messages pile up in the dialogs object, so tests clear it
// between steps.
void settle()
{
    QCoreApplication::processEvents();
    // Objects released with deleteLater() may outlive processEvents() when no event loop is
    // running, so their pending deletions are sent explicitly.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

std::vector<QStringList> gridRows(const FlexGrid &grid) { return platform::gridTexts(grid); }

// Both ends of the row range are included, and rows count from 0 with the header as row 0.
QStringList column(const FlexGrid &grid, int col, int first, int last)
{
    QStringList l;
    for (int r = first; r <= last; ++r)
        l.append(grid.TextMatrix(r, col));
    return l;
}

QStringList items(const QComboBox *c)
{
    QStringList l;
    for (int i = 0; i < c->count(); ++i)
        l.append(c->itemText(i));
    return l;
}

class ScoreWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(exportDir.isValid());
        // The environment belongs to the whole process, so the earlier value is kept here and put
        // back in TearDown() for the tests that run afterwards.
        previousExport_ = qgetenv("LANXU_EXPORT_DIR");
        qputenv("LANXU_EXPORT_DIR", exportDir.path().toUtf8());
    }
    void TearDown() override
    {
        qputenv("LANXU_EXPORT_DIR", previousExport_);
    }

    // Two exams; the first with classes 801, 802 and 803 (802 has no 语文 mark).
    void writeScores()
    {
        const char *sql = "insert into 成绩表 (编号, 班别, 座号, 姓名, 语文, 数学, 总分, 考试名称) values (?,?,?,?,?,?,?,?)";
        // The rows go in as 编号 3, 1, 2, 4, so a grid that shows 801, 801, 802, 803 must have
        // sorted them. The second exam reuses 编号 1 and class 801's seat 1, and its name holds
        // apostrophes to test the lookup by name.
        const QVariantList rows[] = {
            {3, 802, 1, "丙", QVariant(), 70, 70, "期中"}, {1, 801, 1, "甲", 120, 100, 220, "期中"},
            {2, 801, 2, "乙", 90, 60, 150, "期中"},        {4, 803, 7, "丁", 150, 100, 250, "期中"},
            {1, 901, 1, "戊", 100, 100, 200, "期末'考'"},
        };
        // A failing ASSERT leaves this helper but not the test that called it, which then goes on
        // with incomplete data.
        for (const QVariantList &r : rows)
            ASSERT_TRUE(execute(sql, r));
        // Number, class, ten teachers and the grade make the 13 values of the statement. 师0 stands
        // under 语文 and 师9 under 总分, so a shifted column shows up in the name.
        QVariantList duty = {1, 801};
        for (int s = 0; s < 10; ++s)
            duty.append(QStringLiteral("师%1").arg(s));
        duty.append("初二级");
        ASSERT_TRUE(execute("insert into 教师分工表 values (?,?,?,?,?,?,?,?,?,?,?,?,?)", duty));
    }

    void show(QWidget &w)
    {
        w.show();
        // Focus and simulated input depend on a window that is really on screen, so the helper
        // waits for the exposure before a test clicks anything.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    }

    void click(QAbstractButton *b)
    {
        QTest::mouseClick(b, Qt::LeftButton);
        settle();
    }

    // Chooses a list entry with the keyboard, as a user does.
    void choose(QComboBox *c, int index)
    {
        // An unselected list is at index -1, so reaching entry 1 takes two Down keys and selects
        // entry 0 on the way; the window reacts to both changes. The index must exist in the list:
        // Down stops at the last entry, and the loop would then not end.
        c->setFocus();
        while (c->currentIndex() < index)
            QTest::keyClick(c, Qt::Key_Down);
        while (c->currentIndex() > index)
            QTest::keyClick(c, Qt::Key_Up);
        settle();
    }

    void clickCell(FlexGrid *g, int row, int col)
    {
        // A scroll area receives mouse input on its viewport, and the cell's rectangle is used in
        // that widget's coordinates. The cell has to be scrolled into view for the click to reach
        // it.
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->cellRect(row, col).center());
        settle();
    }

    // Import page → settings page with the first exam and the grade chosen → statistics page.
    void toStatistics(班主任报表 &w)
    {
        // Needs writeScores() to have run and the window to be shown, since both lists must hold
        // the chosen entries.
        click(w.Command1);
        choose(w.Combo1, 1); // 期中 (期末'考' sorts first)
        choose(w.Combo6, 0);
        click(w.cmdSettingsDone);
        // Drops the confirmation message, so that a test's later expectations see just the
        // messages of its own steps.
        dialogs.clear();
    }

    // Declared first, so it is built before the other members and destroyed after them. A window
    // local to a test body is gone before any of them.
    testsupport::TempDataDir data;
    platform::ScriptedDialogs dialogs;
    // Records the files the window asks to open; the tests take the path of an export or template
    // from openedFiles().
    platform::RecordingShell shell;
    QTemporaryDir exportDir;
    QByteArray previousExport_;
};

} // namespace

TEST_F(ScoreWindowTest, OpensOnTheImportPageWithEmptyListsAndDefaultMarks)
{
    班主任报表 w;
    show(w);
    EXPECT_EQ(w.L2->text(), "学生成绩统计");
    EXPECT_EQ(w.width(), platform::twipsToPixels(11430));
    EXPECT_TRUE(w.Picture8->isVisible());
    EXPECT_FALSE(w.statisticsPage->isVisible());
    EXPECT_TRUE(w.Check1->isChecked() && w.Check2->isChecked());
    EXPECT_TRUE(w.opt[0]->isChecked());
    EXPECT_EQ(w.Combo1->count(), 0);
    EXPECT_EQ(w.Combo6->count(), 0);
    // Just the header row, as no exam is chosen yet.
    EXPECT_EQ(w.MSFlexGrid1->Rows(), 1);
    EXPECT_EQ(gridRows(*w.MSFlexGrid1)[0].join(','), "班别,座号,姓名,语文,数学,英语,物理,化学,生物,政治,历史,地理,总分");
    // The 总分 marks are settings of their own and not sums of the columns: the nine subjects add up
    // to 3 × 150 + 6 × 100 = 1050, while the default is 750.
    const std::vector<QStringList> marks = {
        {"科目", "语文", "数学", "英语", "物理", "化学", "生物", "政治", "历史", "地理", "总分"},
        {"卷面分", "150", "150", "150", "100", "100", "100", "100", "100", "100", "750"},
        {"优秀分", "120", "120", "120", "80", "80", "80", "80", "80", "80", "620"},
        {"及格分", "90", "90", "90", "60", "60", "60", "60", "60", "60", "450"},
    };
    EXPECT_EQ(gridRows(*w.MSFlexGrid2), marks);
    EXPECT_EQ(w.MSFlexGrid2->FixedCols(), 0);
    EXPECT_EQ(w.MSFlexGrid3->TextMatrix(25, 0), "30%以下");
    EXPECT_EQ(w.MSFlexGrid4->TextMatrix(0, 11), "成绩");
    // Text2 takes the typing for the marks grid, so it stays a shown widget that can hold the
    // focus and is merely placed left of the visible area.
    EXPECT_LT(w.Text2->x(), 0) << "the editor is out of sight";
}

TEST_F(ScoreWindowTest, ChoosingAnExamAndAGradeFillsTheGrids)
{
    writeScores();
    班主任报表 w;
    show(w);
    ASSERT_EQ(items(w.Combo1), (QStringList{"期末'考'", "期中"}));
    EXPECT_EQ(items(w.Combo6), QStringList{"初二级"});
    click(w.Command1);
    EXPECT_FALSE(w.Picture8->isVisible());

    choose(w.Combo1, 1);
    const std::vector<QStringList> rows = gridRows(*w.MSFlexGrid1);
    // The header and the four 期中 rows; the 期末'考' row must not be among them.
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_EQ(column(*w.MSFlexGrid1, 0, 1, 4), (QStringList{"801", "801", "802", "803"})) << "in 编号 order";
    // Row 3 is 编号 3, and mid(2, 3) takes its name, 语文 and 数学. The missing mark has to stay
    // distinct from a mark of 0, because the analysis leaves it out of the count.
    EXPECT_EQ(rows[3].mid(2, 3), (QStringList{"丙", "", "70"})) << "an empty mark stays empty";
    EXPECT_EQ(w.Text3->text(), "期中");

    choose(w.Combo1, 0);
    // An apostrophe ends a text literal in SQL, so the name must reach the query bound or escaped.
    // Two rows are the header and 戊.
    EXPECT_EQ(gridRows(*w.MSFlexGrid1).size(), 2u) << "the apostrophe name finds its row, and only it";
    EXPECT_EQ(w.MSFlexGrid1->TextMatrix(1, 2), "戊");

    choose(w.Combo6, 0);
    ASSERT_EQ(w.MSFlexGrid5->Rows(), 2);
    EXPECT_EQ(w.MSFlexGrid5->TextMatrix(0, 10), "总分");
    EXPECT_EQ(w.MSFlexGrid5->TextMatrix(1, 0), "801");
    // Column 0 holds the class, so the ten teachers fill columns 1 to 10 and the last, 师9, belongs
    // to 总分.
    EXPECT_EQ(w.MSFlexGrid5->TextMatrix(1, 10), "师9");
}

TEST_F(ScoreWindowTest, MarksAreTypedThroughTheHiddenEditor)
{
    班主任报表 w;
    show(w);
    click(w.Command1);
    clickCell(w.MSFlexGrid2, 1, 1);
    // The clicked cell shows the two colours the other way round from a cell that was left, which
    // is checked at the end of this test.
    EXPECT_EQ(w.MSFlexGrid2->CellForeColor(), 0xFFFFFFu);
    EXPECT_EQ(w.MSFlexGrid2->CellBackColor(), 0xFF0000u);
    EXPECT_TRUE(w.Text2->hasFocus());
    QTest::keyClicks(w.Text2, "13");
    // The first key replaces the old content: typing into the cell that held 150 gives 13 and not
    // 15013.
    EXPECT_EQ(w.MSFlexGrid2->TextMatrix(1, 1), "13") << "each keystroke shows in the cell";
    // If Left moved the caret, the 5 would land between the digits and give 153; if Down moved the
    // cell, it would go to row 2.
    QTest::keyClick(w.Text2, Qt::Key_Left);
    QTest::keyClick(w.Text2, Qt::Key_Down);
    QTest::keyClicks(w.Text2, "5");
    EXPECT_EQ(w.MSFlexGrid2->TextMatrix(1, 1), "135") << "arrows move neither the caret nor the cell";
    EXPECT_EQ(w.MSFlexGrid2->Row(), 1);

    clickCell(w.MSFlexGrid2, 2, 0);
    QTest::keyClicks(w.Text2, "x");
    EXPECT_EQ(w.MSFlexGrid2->TextMatrix(2, 0), "x") << "the captions can be edited as well";
    EXPECT_EQ(w.MSFlexGrid2->TextMatrix(1, 1), "135");
    // The colour getters report the current cell, so the test has to return to (1, 1). Moving
    // there by code does not highlight the cell as a click does, so the colours it was left with
    // can be read.
    w.MSFlexGrid2->setRow(1);
    w.MSFlexGrid2->setCol(1);
    EXPECT_EQ(w.MSFlexGrid2->CellForeColor(), 0xFF0000u) << "a cell left is blue on white";
    EXPECT_EQ(w.MSFlexGrid2->CellBackColor(), 0xFFFFFFu);
}

TEST_F(ScoreWindowTest, ConfirmedMarksComeBackAtTheNextOpening)
{
    {
        班主任报表 w;
        show(w);
        clickCell(w.MSFlexGrid2, 1, 1);
        QTest::keyClicks(w.Text2, "135");
        clickCell(w.MSFlexGrid2, 3, 10);
        QTest::keyClicks(w.Text2, "480");
        // The click is still answered with the request for a grade; the marks are stored
        // regardless of that check.
        click(w.cmdSettingsDone); // saved even though no grade is chosen yet
    }
    {
        // The first window is destroyed by now, so these values can only have come from the stored
        // settings.
        班主任报表 w;
        show(w);
        EXPECT_EQ(w.MSFlexGrid2->TextMatrix(1, 1), "135");
        EXPECT_EQ(w.MSFlexGrid2->TextMatrix(3, 10), "480");
        EXPECT_EQ(w.MSFlexGrid2->TextMatrix(2, 1), "120");
    }
    // A stored row that does not hold ten marks falls back to the defaults.
    settings::setAppVer("MarkFull", "150,150");
    // Two marks instead of ten drop the whole stored row, not just its missing part. The fallback
    // works row by row: the pass marks below keep their 480, where index 9 is grid column 10.
    EXPECT_EQ(scores::loadMarkSettings().full, scores::MarkSettings::defaults().full);
    EXPECT_EQ(scores::loadMarkSettings().pass[9], "480");
}

// Marks confirmed under a file-size limit leave Config.ini whole, and the window says once
// that they were not kept and why.
TEST_F(ScoreWindowTest, MarksConfirmedUnderAFileSizeLimitLeaveTheSettingsWholeAndAreSaidOnce)
{
    const auto config = [] {
        QFile f(settings::configPath());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    const QByteArray before = config();
    // Rules out an unreadable file, which the lambda returns as empty, and makes sure the whole
    // file cannot be rewritten within the 64 bytes allowed below.
    ASSERT_GT(before.size(), 64);
    班主任报表 w;
    show(w);
    clickCell(w.MSFlexGrid2, 1, 1);
    QTest::keyClicks(w.Text2, "135");
    {
        testsupport::FileSizeLimit limit(64);
        // Confirmed twice on purpose: both attempts fail to save, but a single refusal is
        // expected.
        click(w.cmdSettingsDone);
        click(w.cmdSettingsDone);
    }
    EXPECT_EQ(config(), before);
    // No grade is chosen, so the request for one is among the messages too and has to be filtered
    // out.
    const QStringList refusals = dialogs.messages().filter(QStringLiteral("设置没有保存到 "));
    ASSERT_EQ(refusals.size(), 1) << dialogs.messages().join("|").toStdString();
    EXPECT_TRUE(refusals[0].contains(QStringLiteral("\n原因：文件超过了系统允许的大小"))) << refusals[0].toStdString();
}

TEST_F(ScoreWindowTest, ConfirmationFillsTheRangesAndChecksGradeAndName)
{
    writeScores();
    // Moves 丁 from 803 to 801 behind the 802 row, so the classes read 801, 801, 802, 801 in 编号
    // order. Equal neighbours merge into one entry, but 801 returns after 802 and is therefore
    // listed twice.
    ASSERT_TRUE(execute("update 成绩表 set 编号 = 5, 班别 = 801 where 姓名 = '丁'"));
    班主任报表 w;
    show(w);
    click(w.Command1);
    click(w.cmdSettingsDone);
    EXPECT_EQ(dialogs.messages(), QStringList{"请选择年级科任教师"});
    EXPECT_EQ(items(w.Combo3), QStringList{""}) << "no score rows: one empty entry";

    dialogs.clear();
    choose(w.Combo1, 1);
    // Now both the grade and the exam name are missing, which shows which of the two checks comes
    // first.
    w.Text3->clear();
    click(w.cmdSettingsDone);
    EXPECT_EQ(dialogs.messages(), QStringList{"请选择年级科任教师"}) << "the grade is checked first";
    for (QComboBox *c : {w.Combo3, w.Combo4, w.Combo2, w.Combo5})
        EXPECT_EQ(items(c), (QStringList{"801", "802", "801"})) << "runs of equal classes";
    // The start lists begin at the first entry and the end lists at the last, so the preset range
    // covers the whole exam.
    EXPECT_EQ(w.Combo3->currentIndex(), 0);
    EXPECT_EQ(w.Combo5->currentIndex(), 2);

    dialogs.clear();
    choose(w.Combo6, 0);
    click(w.cmdSettingsDone);
    EXPECT_EQ(dialogs.messages(), QStringList{"您还没设置考试名称或卷面分"});
    EXPECT_FALSE(w.statisticsPage->isVisible());

    dialogs.clear();
    QTest::keyClicks(w.Text3, "mid");
    click(w.cmdSettingsDone);
    ASSERT_EQ(dialogs.asked().size(), 1u);
    EXPECT_EQ(dialogs.asked()[0].text, "设置完成，可进行统计");
    EXPECT_EQ(dialogs.asked()[0].title, "澄杉提示");
    EXPECT_TRUE(w.statisticsPage->isVisible());
    EXPECT_FALSE(w.settingsPage->isVisible());

    // Goes back to the settings page; confirming again must lead to the statistics without the
    // import page appearing in between.
    click(w.Command6);
    EXPECT_TRUE(w.settingsPage->isVisible());
    EXPECT_FALSE(w.statisticsPage->isVisible());
    EXPECT_EQ(w.settingsPage->x(), platform::twipsToPixels(22));
    click(w.cmdSettingsDone);
    EXPECT_TRUE(w.statisticsPage->isVisible());
    EXPECT_FALSE(w.Picture8->isVisible());
}

TEST_F(ScoreWindowTest, StatisticsShowOneClassAndTheStripStepsThroughTheRange)
{
    writeScores();
    班主任报表 w;
    show(w);
    toStatistics(w);
    EXPECT_EQ(w.Combo3->currentText(), "801");
    EXPECT_EQ(w.Combo4->currentText(), "803");
    click(w.cmdAnalyse);
    EXPECT_EQ(w.lblFrTo->text(), "801 -- 803");
    EXPECT_EQ(w.lblNow->text(), "您查看的是:801 班分析表");
    // 语文 has 120 and 90: count 2, sum 210, average 105, highest 120, lowest 90. One of two reaches
    // 120, which is 50%, and both reach 90, which is 100%, so a mark equal to the limit counts.
    // The last value is 105 / 150 = 0.70.
    EXPECT_EQ(column(*w.MSFlexGrid3, 1, 1, 10),
              (QStringList{"150", "师0", "2", "210", "105", "120", "90", "50%", "100%", "0.70"}));
    EXPECT_EQ(w.MSFlexGrid3->TextMatrix(2, 10), "师9");
    // A header and the two students of 801.
    EXPECT_EQ(w.MSFlexGrid4->Rows(), 3);
    EXPECT_EQ(w.MSFlexGrid4->TextMatrix(2, 1), "乙");
    QStringList strip;
    // Buttons 1 to 5 carry consecutive class numbers and run on past the last class of the range,
    // here 804 and 805. Buttons 0 and 6 step back and forward.
    for (int i = 1; i <= 5; ++i)
        strip.append(w.cmdTurn[i]->text());
    EXPECT_EQ(strip, (QStringList{"801", "802", "803", "804", "805"}));

    click(w.cmdTurn[0]);
    EXPECT_EQ(w.lblNow->property("Tag").toString(), "801") << "no step before the first class";
    click(w.cmdTurn[6]);
    EXPECT_EQ(w.lblNow->property("Tag").toString(), "802");
    // Rows 2 to 7: count, sum and average are 0, while highest and lowest stay empty because there
    // is no mark to show. The average must not divide by the count of 0.
    EXPECT_EQ(column(*w.MSFlexGrid3, 1, 2, 7), (QStringList{"", "0", "0", "0", "", ""}))
        << "802 has no 语文 mark and no teachers";
    EXPECT_EQ(w.MSFlexGrid3->TextMatrix(10, 1), "0.00");
    EXPECT_EQ(w.MSFlexGrid3->TextMatrix(3, 2), "1") << "its 数学 mark counts";
    // The first click goes from 802 to 803, the second must leave 803 in place.
    click(w.cmdTurn[6]);
    click(w.cmdTurn[6]);
    EXPECT_EQ(w.lblNow->property("Tag").toString(), "803") << "no step past the last class";
    click(w.cmdTurn[1]);
    EXPECT_EQ(w.lblNow->property("Tag").toString(), "801");

    // The jumps run one after another from class 801, so a refused text leaves the class of the
    // step before: abc and 9 both keep 801. The end of the range is no limit here, as 8015 is
    // shown. 802.5 is a tie and goes to the even 802, and full-width digits are read as a number.
    const struct {
        const char *text;
        const char *shown;
    } jumps[] = {{"abc", "801"}, {"9", "801"}, {"803", "803"}, {"8015", "8015"}, {"802.5", "802"}, {"８０３", "803"}};
    for (const auto &j : jumps) {
        w.txtTurn->setText(j.text);
        click(w.cmdTo);
        EXPECT_EQ(w.lblNow->property("Tag").toString(), j.shown) << j.text;
    }
}

TEST_F(ScoreWindowTest, ExportChecksTheRangeAndWritesOneSheetPerClass)
{
    writeScores();
    班主任报表 w;
    show(w);
    toStatistics(w);
    // Start 803 and end 801, a reversed range that must be refused before a file is written.
    w.Combo2->setCurrentIndex(2);
    w.Combo5->setCurrentIndex(0);
    click(w.cmdExport);
    EXPECT_EQ(dialogs.messages(), QStringList{"您选择的起始班大于结束班班，请重选!"});
    EXPECT_TRUE(shell.openedFiles().isEmpty());

    dialogs.clear();
    w.Combo2->setCurrentIndex(0);
    w.Combo5->setCurrentIndex(1);
    // The second option leaves the student list out, so the sheet checked below ends at row 27.
    click(w.opt[1]);
    click(w.cmdExport);
    EXPECT_TRUE(dialogs.messages().isEmpty());
    EXPECT_TRUE(w.Label5->text().isEmpty());
    ASSERT_EQ(shell.openedFiles().size(), 1);
    platform::WorkbookReader book;
    ASSERT_TRUE(book.open(shell.openedFiles()[0]));
    ASSERT_EQ(book.sheetNames(), (QStringList{"801班", "802班"}));
    const auto *s = book.sheet("801班");
    EXPECT_EQ(s->cell(1, 1).toText(), "期中(801)班分析表");
    // The sheet has a title row and a second label column, so a value at grid row 4, column 1 is
    // found here at row 6, column 3.
    EXPECT_EQ(s->cell(6, 3).toText(), "210");
    EXPECT_EQ(s->cell(4, 3).toText(), "师0");
    EXPECT_EQ(s->usedRange().lastRow, 27) << "without the students";

    // An empty list has no current entry, which gets its own message instead of being taken as a
    // class.
    w.Combo2->clear();
    click(w.cmdExport);
    EXPECT_EQ(dialogs.messages(), QStringList{"请选择导出起始班"});
}

// A 班别 stored as text cannot be analysed or exported: the range says so.
TEST_F(ScoreWindowTest, AClassInTheRangeThatIsNoNumberIsNamed)
{
    writeScores();
    ASSERT_TRUE(execute("update 成绩表 set 班别='八3班' where 班别=803"));
    班主任报表 w;
    show(w);
    toStatistics(w);
    // The last entry is preset as the end of the range, so the analysis meets the text class
    // without a further choice.
    ASSERT_EQ(w.Combo4->currentText(), "八3班");
    click(w.cmdAnalyse);
    ASSERT_EQ(dialogs.messages().size(), 1);
    EXPECT_TRUE(dialogs.messages()[0].startsWith("班别“八3班”不是班级号")) << dialogs.messages()[0].toStdString();

    dialogs.clear();
    w.Combo2->setCurrentIndex(0);
    w.Combo5->setCurrentIndex(w.Combo5->count() - 1);
    click(w.cmdExport);
    ASSERT_EQ(dialogs.messages().size(), 1);
    EXPECT_TRUE(dialogs.messages()[0].contains("“八3班”"));
    EXPECT_TRUE(shell.openedFiles().isEmpty());
}

TEST_F(ScoreWindowTest, ExportNamesTheClassesOfTheRangeItLeavesOut)
{
    writeScores();
    // The text class lies between two numeric ends, so the range itself is valid. The export goes
    // ahead and names what it left out, unlike the case of a text class at an end, where no file
    // is opened.
    ASSERT_TRUE(execute("update 成绩表 set 班别='八(2)班' where 班别=802"));
    班主任报表 w;
    show(w);
    toStatistics(w);
    ASSERT_EQ(items(w.Combo2), (QStringList{"801", "八(2)班", "803"}));
    w.Combo2->setCurrentIndex(0);
    w.Combo5->setCurrentIndex(2);
    click(w.cmdExport);
    ASSERT_EQ(shell.openedFiles().size(), 1);
    ASSERT_EQ(dialogs.messages().size(), 1);
    EXPECT_EQ(dialogs.messages()[0], "以下班别不是 801 到 803 之间的班级号，没有导出：\n八(2)班");
}

TEST_F(ScoreWindowTest, MarkSettingsMustBeNumbers)
{
    writeScores();
    班主任报表 w;
    show(w);
    click(w.Command1);
    choose(w.Combo1, 1);
    choose(w.Combo6, 0);
    clickCell(w.MSFlexGrid2, 2, 2);
    QTest::keyClicks(w.Text2, "abc");
    click(w.cmdSettingsDone);
    EXPECT_EQ(dialogs.messages(), QStringList{"以下分数有误，请改正后再统计：\n数学的优秀分“abc”不是数字"});
    EXPECT_FALSE(w.statisticsPage->isVisible());

    // Changed back on the settings page after the statistics were confirmed.
    w.Text2->selectAll();
    QTest::keyClicks(w.Text2, "120");
    click(w.cmdSettingsDone);
    ASSERT_TRUE(w.statisticsPage->isVisible());
    // Changed by code while the statistics page is showing, so the confirmation has not seen it.
    // The analysis has to check the marks again, and the empty rate cell below shows that it
    // stopped before filling the grid.
    w.MSFlexGrid2->setTextMatrix(3, 2, "abc");
    dialogs.clear();
    click(w.cmdAnalyse);
    EXPECT_EQ(dialogs.messages(), QStringList{"以下分数有误，请改正后再统计：\n数学的及格分“abc”不是数字"});
    EXPECT_TRUE(w.MSFlexGrid3->TextMatrix(9, 2).isEmpty());
}

// Settings typed in full-width digits are read as their numbers; one below 0 is named.
TEST_F(ScoreWindowTest, FullWidthMarkSettingsAreTakenAndNegativeOnesNamed)
{
    writeScores();
    班主任报表 w;
    show(w);
    click(w.Command1);
    choose(w.Combo1, 1);
    choose(w.Combo6, 0);
    clickCell(w.MSFlexGrid2, 2, 2);
    // Typed through an input method: the text arrives whole.
    w.Text2->selectAll();
    // insert() changes the text in one step, where keyClicks() would send single keys. The message
    // must quote the mark as typed, in full width.
    w.Text2->insert("－５");
    click(w.cmdSettingsDone);
    EXPECT_EQ(dialogs.messages(),
              QStringList{"以下分数有误，请改正后再统计：\n数学的优秀分“－５”小于 0，请填写 0 或更大的数"});
    EXPECT_FALSE(w.statisticsPage->isVisible());

    dialogs.clear();
    w.Text2->selectAll();
    w.Text2->insert("８５．５");
    click(w.cmdSettingsDone);
    ASSERT_TRUE(w.statisticsPage->isVisible()) << dialogs.messages().join('\n').toStdString();
    dialogs.clear();
    click(w.cmdAnalyse);
    EXPECT_TRUE(dialogs.messages().isEmpty()) << dialogs.messages().join('\n').toStdString();
    // One of the two marks reaches 85.5, hence 50%. Against the default of 120 neither would, so
    // the result proves that the typed mark was used.
    EXPECT_EQ(w.MSFlexGrid3->TextMatrix(8, 2), "50%") << "数学 100 and 60 against 85.5";
}

TEST_F(ScoreWindowTest, ImportAndTemplateButtons)
{
    班主任报表 w;
    show(w);
    w.Check1->setChecked(false);
    w.Check2->setChecked(false);
    click(w.Command2);
    EXPECT_EQ(dialogs.messages(), QStringList{"请选择您要导出的项目"});

    click(w.Command3);
    ASSERT_EQ(shell.openedFiles().size(), 1);
    const QString templatePath = shell.openedFiles()[0];

    dialogs.clear();
    click(w.Check1);
    // No answer is queued, so the scripted file dialog returns as cancelled; the question is still
    // recorded and nothing is imported.
    click(w.Command2); // the file dialog is cancelled
    ASSERT_EQ(dialogs.asked().size(), 1u);
    EXPECT_EQ(dialogs.asked()[0].text, "请打开EXCEL文件!");
    EXPECT_EQ(dialogs.asked()[0].folder, QFileInfo(templatePath).absolutePath()) << "where the template went";
    EXPECT_TRUE(tableRows("成绩表").empty());

    dialogs.clear();
    // The queued text answers the next file dialog with the path of the template written above.
    dialogs.queueText(templatePath);
    click(w.Command2);
    EXPECT_EQ(tableRows("成绩表").size(), 1u);
    EXPECT_TRUE(tableRows("教师分工表").empty()) << "教师分工 was not ticked";
    EXPECT_EQ(dialogs.messages(), QStringList{"成绩表：导入 1 行（初二第1次考试 1 行）"});
    EXPECT_EQ(items(w.Combo1), QStringList{"初二第1次考试"}) << "the new exam is listed at once";
    EXPECT_TRUE(连监考::MainDbConnection().isOpen());

    // A refused sheet beside an imported one: one message says both.
    dialogs.clear();
    click(w.Check2);
    // The 语文 mark 103分 is not a plain number and makes the whole sheet fail, while the duty sheet
    // beside it is complete and is imported.
    const SheetRows scoreRows = {{"编号", "班别", "座号", "姓名", "语文", "数学", "英语", "物理", "化学", "生物", "政治",
                                  "历史", "地理", "总分", "考试名称"},
                                 {1, 801, 1, "甲", "103分", 90, 90, 80, 80, 80, 80, 80, 80, 743, "期中"}};
    const SheetRows dutyRows = {{"编号", "班别", "语文", "数学", "英语", "物理", "化学", "生物", "政治", "历史", "地理",
                                 "总分", "年级和级别"},
                                {1, 801, "郑一", "郑一", "郑一", "郑一", "郑一", "郑一", "郑一", "郑一", "郑一", "郑一",
                                 "初二级"}};
    const QString halfBad = saveWorkbook(exportDir, {{"成绩表", scoreRows}, {"教师分工表", dutyRows}}, "half.xlsx");
    dialogs.queueText(halfBad);
    click(w.Command2);
    ASSERT_EQ(dialogs.messages().size(), 1) << dialogs.messages().join("|").toStdString();
    EXPECT_TRUE(dialogs.messages()[0].startsWith("教师分工表：导入 1 行")) << dialogs.messages()[0].toStdString();
    EXPECT_TRUE(dialogs.messages()[0].contains("《成绩表》导入失败")) << dialogs.messages()[0].toStdString();
    // The one row left is the sample from the template import, so the refused sheet neither
    // removed nor added rows.
    EXPECT_EQ(tableRows("成绩表").size(), 1u) << "the refused sheet's table keeps its rows";
}

TEST_F(ScoreWindowTest, ClosingKeepsMainDbOpenAndMovesTheMenuMarker)
{
    scores::registerWindows();
    QWidget *home = nullptr, *marker = nullptr;
    // A bare 主界面 with the two child widgets whose positions matter here. Both pointers stay null
    // until show() runs this function.
    Windows::registerWindow("主界面", [&](QWidget *) {
        auto *main = new QWidget;
        home = new QWidget(main);
        home->setObjectName("png11");
        home->move(300, 10);
        marker = new QWidget(main);
        marker->setObjectName("pj03");
        marker->move(5, 40);
        return main;
    });
    QWidget *main = Windows::show("主界面");

    QWidget *w = Windows::show("班主任报表", main);
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    // The connection is opened before the window closes, so that there is an open one for closing
    // to leave alone.
    ASSERT_TRUE(Module1::OpenDatabase());
    auto *score = static_cast<班主任报表 *>(w);
    // L5 closes the window. After settle() the score pointer must not be used again, since the
    // window may have been deleted.
    QTest::mouseClick(score->L5, Qt::LeftButton);
    settle();
    EXPECT_EQ(Windows::find("班主任报表"), nullptr);
    EXPECT_TRUE(连监考::MainDbConnection().isOpen());
    EXPECT_EQ(Module1::State(), Module1::ConnectionState::Open);
    // The marker takes its x from png11, less 320 twips converted to pixels, and keeps its own y
    // of 40 instead of taking the 10 of png11.
    EXPECT_EQ(marker->x(), 300 - platform::twipsToPixels(320));
    EXPECT_EQ(marker->y(), 40);
    main->close();
}
