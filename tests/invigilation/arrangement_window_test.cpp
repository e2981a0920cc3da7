// The arrangement window: its table, the three arrangements, manual swaps, the
// export and what closing it does.

#include "window_fixture.h"

#include "invigilation/arrangement_window.h"
#include "invigilation/fees_window.h"
#include "support/file_size_limit.h"

#include <map>

using namespace invigilationtest;
using invigilation::CellRef;
using platform::FlexGrid;

namespace {

// Opens the arrangement window over two rooms of 1 and 2 seats, three exams and three teachers, so
// an exam has exactly as many teachers as seats. The grid keeps four head rows and two room
// columns: room n is row n + 3 and exam n is column n + 1, while the engine counts exams from 0.
// Command1 arranges by the checked option (Option1 at random, Option2 same room, Option3 linked),
// Command2 exports and Command3 opens the fees. Tests that need other tables derive from
// WindowTest directly and fill their own.
class ArrangementWindowTest : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        // The tables must be filled before the window opens, because it shows rooms, exams and the
        // summary as soon as it is up.
        examRows({{"语文", 30}, {"数学", 40}, {"英语", 30, "2024-06-02", "星期日"}});
        rooms({1, 2});
        plainTeachers(3);
        w = open<监考安排>("监考安排");
        // A fatal failure in SetUp keeps the test body from running, so the tests can use w and
        // grid without checking them.
        ASSERT_NE(w, nullptr);
        // Set before the first arrangement, so a test draws the same seats on each run.
        w->engine().setRandom(invigilation::seededRandom(7));
        grid = w->MSFlexGrid1;
    }

    // Puts a known arrangement into the engine and the grid, as a swap sees it.
    void setCells(const std::vector<QStringList> &rows)
    {
        // The grid and the engine must receive the same names: drags are checked against the
        // engine, while the tests read the grid. Room labels come from the row index, which holds
        // because the fixture's rooms are numbered 01 and 02 in row order. The tests arrange once
        // with Command1 before calling this, since a drag does nothing without an arrangement.
        std::vector<invigilation::ArrangementEntry> seats;
        for (size_t r = 0; r < rows.size(); ++r) {
            for (int c = 0; c < rows[r].size(); ++c) {
                grid->setTextMatrix(4 + int(r), 2 + c, rows[r][c]);
                // The same cell under two keys: rows[1][2] goes to grid row 5, column 4, and to
                // the engine as room "02", exam 2.
                seats.push_back({twoDigits(int(r) + 1), c, rows[r][c]});
            }
        }
        w->engine().setResults(seats);
    }
    QString cell(int r, int c) const { return grid->TextMatrix(r, c); }
    platform::ColorRef colour(int r, int c)
    {
        // CellBackColor reads the current cell, so asking for a colour moves the grid's current
        // row and column.
        grid->setRow(r);
        grid->setCol(c);
        return grid->CellBackColor();
    }

    监考安排 *w = nullptr;
    FlexGrid *grid = nullptr;
};

TEST_F(ArrangementWindowTest, OpensWithRoomsExamsAndSummary)
{
    EXPECT_EQ(w->windowTitle(), "监考编排");
    // Two room columns and three exams give 5 columns; four head rows and two rooms give 6 rows.
    // The 9 in the summary is 3 exams times 1 + 2 seats.
    EXPECT_EQ(grid->Cols(), 5);
    EXPECT_EQ(grid->Rows(), 6);
    EXPECT_EQ(w->Label1->text(), "   本次考试共安排:2 试室， 考试科目:3 科，监考需要 9 人次。");
    EXPECT_EQ(w->Label2->text(), "3");
    EXPECT_EQ(cell(0, 3), "考 试 监 考 安 排 表");
    EXPECT_EQ(cell(1, 2), "2024-06-01（ 星期六 )");
    EXPECT_EQ(cell(2, 4), "8:00～10:00") << "as a school writes times";
    EXPECT_EQ(cell(3, 1), "试室地点");
    EXPECT_EQ(cell(3, 3), "数学");
    EXPECT_EQ(cell(5, 0), "02");
    EXPECT_EQ(cell(5, 1), "教学楼2室");
    EXPECT_TRUE(cell(4, 2).isEmpty());
    EXPECT_TRUE(w->Option1->isChecked());
    EXPECT_TRUE(dialogs.asked().empty());
}

TEST_F(ArrangementWindowTest, EachArrangementFillsEveryExamColumn)
{
    click(w->Command1);
    for (int c = 2; c < 5; ++c) {
        EXPECT_EQ(invigilation::cellNames(cell(4, c)).size(), 1);
        EXPECT_EQ(invigilation::cellNames(cell(5, c)).size(), 2) << cell(5, c).toStdString();
    }
    // Room 01 has three possible teachers at an exam, so three exams give 27 ways to fill its row
    // alone. Two draws could still coincide; the fixed seed makes the comparison below come out
    // the same on each run.
    QStringList first;
    for (int c = 2; c < 5; ++c)
        first << cell(4, c) << cell(5, c);
    click(w->Command1);
    QStringList second;
    for (int c = 2; c < 5; ++c)
        second << cell(4, c) << cell(5, c);
    EXPECT_NE(first, second);

    // Same room fills both seats of the two-seat room too.
    w->Option2->setChecked(true);
    click(w->Command1);
    for (int c = 2; c < 5; ++c)
        EXPECT_EQ(invigilation::cellNames(cell(5, c)).size(), 2) << cell(5, c).toStdString();

    // Linking starts from the arrangement already there, here the same-room one.
    w->Option3->setChecked(true);
    click(w->Command1);
    for (int c = 2; c < 5; ++c)
        EXPECT_FALSE(cell(4, c).isEmpty());
    EXPECT_TRUE(dialogs.asked().empty());
}

TEST_F(ArrangementWindowTest, LinkedExamsWithoutAnArrangementArrangeAtRandomFirst)
{
    // The window has no arrangement yet, so there is nothing to link until a random one has been
    // made. The fees are checked too, since they belong to the arrangement that results.
    w->Option3->setChecked(true);
    click(w->Command1);
    EXPECT_FALSE(cell(4, 2).isEmpty());
    ASSERT_NE(w->arrangement(), nullptr);
    EXPECT_FALSE(w->arrangement()->fees.isEmpty());
}

TEST_F(ArrangementWindowTest, DragWithoutArrangementDoesNothing)
{
    drag(grid, at(grid, 4, 2), at(grid, 5, 3));
    EXPECT_EQ(w->DragActive, 0);
    EXPECT_TRUE(dialogs.asked().empty());
    // With an arrangement, a release paints cells 0xFFFFFF or the highlight colour; 0 shows that
    // this one painted nothing.
    EXPECT_EQ(colour(4, 2), 0u);
}

TEST_F(ArrangementWindowTest, DraggingSwapsCellsUnlessATeacherWouldSitTwiceAtOneExam)
{
    click(w->Command1);
    setCells({{"甲", "乙", "丙"}, {"丁/戊", "甲/丙", "乙/丁"}});
    // Same exam: nobody can sit twice, but two names in the one seat of room 01 are
    // asked about first.
    drag(grid, at(grid, 4, 2), at(grid, 5, 2));
    // No answer is queued for this question, yet the cells below have changed places: the
    // fixture's dialogs let the forced swap through unless a test queues No. Room 01 now holds 丁/戊
    // and room 02 holds 甲, and the next drags start from there.
    EXPECT_EQ(dialogs.messages(), QStringList{"试室 01 只有 1 个监考位置，调入的 丁/戊 共 2 人\n"
                                              "所选择的监考不能对调，您需要强制对调吗？"});
    EXPECT_EQ(cell(4, 2), "丁/戊");
    EXPECT_EQ(cell(5, 2), "甲");
    dialogs.clear();

    // 甲 already invigilates the second exam (inside a joined cell).
    drag(grid, at(grid, 5, 2), at(grid, 4, 3));
    ASSERT_EQ(dialogs.messages().size(), 1);
    EXPECT_EQ(dialogs.messages()[0], "甲  老师 本场次已安排,不能对调!");
    EXPECT_EQ(cell(5, 2), "甲");
    EXPECT_EQ(cell(4, 3), "乙");

    // 丙 is free at the first exam, but 丁 of the drop cell already sits at the third.
    dialogs.clear();
    drag(grid, at(grid, 4, 4), at(grid, 4, 2));
    ASSERT_EQ(dialogs.messages().size(), 1);
    // The message quotes the whole cell, although 丁 alone is in the way: 乙/丁 sits in room 02 at
    // the third exam.
    EXPECT_EQ(dialogs.messages()[0], "丁/戊  老师 本场次已安排,不能对调!");

    // Onto the heads, the room columns, or below the last row.
    for (QPoint target : {at(grid, 2, 3), at(grid, 4, 1), QPoint(at(grid, 5, 3).x(), grid->viewport()->height() - 2)}) {
        dialogs.clear();
        drag(grid, at(grid, 4, 2), target);
        ASSERT_EQ(dialogs.messages().size(), 1);
        EXPECT_EQ(dialogs.messages()[0], "您对换的位置有错,请再选择！");
    }
    EXPECT_EQ(cell(4, 2), "丁/戊");
}

TEST_F(ArrangementWindowTest, ReleaseHighlightsTheCellsSharingATeacher)
{
    click(w->Command1);
    setCells({{"甲/乙", "丁", "丙"}, {"乙", "甲/丙", ""}});
    // A press and release on one cell is enough to highlight; no drag is needed.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, at(grid, 4, 2));
    settle();
    const platform::ColorRef hl = platform::SysColorHighlight;
    EXPECT_EQ(colour(4, 2), hl);
    EXPECT_EQ(colour(5, 2), hl);
    EXPECT_EQ(colour(5, 3), hl);
    // 丙 shares the cell 甲/丙 with 甲 but was not in the released cell, so (4, 4) stays white:
    // matching goes by the released names and does not spread through the cells it finds.
    for (auto [r, c] : {std::pair{4, 3}, {4, 4}, {5, 4}})
        EXPECT_EQ(colour(r, c), 0xFFFFFFu) << r << "," << c;
}

TEST_F(ArrangementWindowTest, ReleaseComparesWholeNamesOfEveryCell)
{
    click(w->Command1);
    struct Case {
        // Used in the failure message only. The click goes to (4, 2), so this must equal the first
        // entry of row4.
        QString released;
        QStringList row4, row5; // exam columns 2 to 4
        std::vector<std::pair<int, int>> highlighted;
    };
    // 王小 is the beginning of the released name and 王小明2 continues it, so a substring test in
    // either direction would highlight one of them. In the second case 丙, 戊 and 丁 are each found
    // in a different cell, at the end, alone and last of three, which needs both sides split into
    // names.
    const std::vector<Case> cases = {
        {"王小明", {"王小明", "王小", "甲/乙/王小明"}, {"王小明2", "", ""}, {{4, 2}, {4, 4}}},
        {"丁/戊/丙", {"丁/戊/丙", "甲", "乙/丙"}, {"戊", "甲/乙/丁", "己"}, {{4, 2}, {4, 4}, {5, 2}, {5, 3}}},
    };
    for (const Case &c : cases) {
        setCells({c.row4, c.row5});
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, at(grid, 4, 2));
        settle();
        for (int r = 4; r <= 5; ++r) {
            for (int col = 2; col <= 4; ++col) {
                const bool expected = std::find(c.highlighted.begin(), c.highlighted.end(), std::pair{r, col})
                                      != c.highlighted.end();
                EXPECT_EQ(colour(r, col), expected ? platform::SysColorHighlight : 0xFFFFFFu)
                    << c.released.toStdString() << " at " << r << "," << col;
            }
        }
    }
}

TEST_F(ArrangementWindowTest, ANewArrangementClearsTheHighlightOfTheOldOne)
{
    click(w->Command1);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, at(grid, 4, 2));
    settle();
    // Without a highlight to begin with, the loop below would pass without showing anything.
    ASSERT_EQ(colour(4, 2), platform::SysColorHighlight);
    click(w->Command1);
    for (int r = 4; r <= 5; ++r)
        for (int c = 2; c <= 4; ++c)
            EXPECT_NE(colour(r, c), platform::SysColorHighlight) << r << "," << c;
}

TEST_F(ArrangementWindowTest, ExportAsksTheEngineWhetherThereIsAnArrangement)
{
    click(w->Command1);
    setCells({{"甲", "", "丙"}, {"丁/戊", "甲/丙", "乙/丁"}}); // an emptied cell where the old test looked
    // An empty cell at (4, 3) must not count as having no arrangement: the export opens its file
    // and says nothing.
    click(w->Command2);
    EXPECT_TRUE(dialogs.messages().isEmpty());
    EXPECT_EQ(shell.openedFiles().size(), 1);
}

// An export past the file-size limit says what was not exported and why,
// not the workbook library's "Zip generic error", and opens nothing.
TEST_F(ArrangementWindowTest, AnExportPastTheFileSizeLimitSaysWhy)
{
    click(w->Command1);
    // Drops whatever the arrangement may have said, so the single message counted below is the
    // export's.
    dialogs.clear();
    {
        // The inner block ends the limit's lifetime before the results are checked, so only the
        // export runs under it.
        testsupport::FileSizeLimit limit(1024);
        click(w->Command2);
    }
    ASSERT_EQ(dialogs.messages().size(), 1);
    const QString said = dialogs.messages()[0];
    EXPECT_TRUE(said.startsWith(QStringLiteral("监考安排表没有导出。\n原因：文件超过了系统允许的大小"))) << said.toStdString();
    EXPECT_TRUE(shell.openedFiles().isEmpty());
}

TEST_F(ArrangementWindowTest, ExportWritesTheTableAsShown)
{
    // Before any arrangement the export refuses with a message and opens no file; the same button
    // works once Command1 has run.
    click(w->Command2);
    ASSERT_EQ(dialogs.messages().size(), 1);
    EXPECT_EQ(dialogs.messages()[0], "还没安排监考,没数据导出!");
    EXPECT_TRUE(shell.openedFiles().isEmpty());

    click(w->Command1);
    setCells({{"甲", "乙", "丙"}, {"丁/戊", "甲/丙", "乙/丁"}});
    // Swaps the two cells of the first exam, so the export has to show the table after the drag
    // and not the cells as they were set.
    drag(grid, at(grid, 4, 2), at(grid, 5, 2));
    click(w->Command2);
    const auto book = exported();
    const platform::WorkbookSheet *sheet = book->sheetAt(0);
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->cell(1, 1).text, "考 试 监 考 安 排 表");
    // Room rows move down by two and columns right by one in the sheet: grid (4, 2) becomes (6, 3)
    // and grid (5, 1) becomes (7, 2).
    EXPECT_EQ(sheet->cell(6, 3).text, "丁/戊");
    EXPECT_EQ(sheet->cell(7, 3).text, "甲");
    EXPECT_EQ(sheet->cell(7, 2).text, "教学楼2室");
    // The first two exams share a date and the third is a day later, so the date row joins columns
    // 3 and 4 and leaves column 5 apart. The title spans the table's full 5 columns.
    EXPECT_TRUE(sheet->mergedRanges().contains(platform::CellRange{3, 3, 3, 4}));
    EXPECT_TRUE(sheet->mergedRanges().contains(platform::CellRange{1, 1, 1, 5}));
}

TEST_F(ArrangementWindowTest, FeeWindowShowsTheFeesOfTheLastRandomArrangement)
{
    click(w->Command3);
    auto *fees = dynamic_cast<监考费用 *>(Windows::find("监考费用"));
    ASSERT_NE(fees, nullptr);
    // One head row and three teachers. The names are listed before there is an arrangement, with
    // their fees left blank.
    EXPECT_EQ(fees->MSFlexGrid1->Rows(), 4);
    EXPECT_EQ(fees->MSFlexGrid1->TextMatrix(0, 2), "监考费用");
    EXPECT_EQ(fees->MSFlexGrid1->TextMatrix(1, 1), "教师1");
    EXPECT_TRUE(fees->MSFlexGrid1->TextMatrix(1, 2).isEmpty());

    click(w->Command1);
    click(fees->Command2);
    int total = 0;
    for (int r = 1; r < 4; ++r)
        total += fees->MSFlexGrid1->TextMatrix(r, 2).toInt();
    // Comes to 300: three seats at 30, 40 and 30. The three teachers fill the three seats of each
    // exam, so none of the money goes to a name outside the list.
    EXPECT_EQ(total, 3 * 30 + 3 * 40 + 3 * 30); // every seat of every exam paid once

    click(fees->Command1);
    const auto book = exported();
    const platform::WorkbookSheet *sheet = book->sheetAt(0);
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->cell(1, 1).text, "监考补助");
    EXPECT_EQ(sheet->cell(2, 2).text, "教师姓名");
    // The sheet has a title row and a head row, so teacher n stands in row n + 2.
    EXPECT_EQ(sheet->cell(5, 2).text, "教师3");
}

// Each teacher's fee, summed by hand from the table shown: the allowance under each
// column's head for every name in it.
std::map<QString, QString> feesOfTable(const FlexGrid *grid, const std::map<QString, int> &allowance)
{
    // Sums whole numbers, so it suits tables whose allowances have no fraction. A subject head
    // missing from the map makes at() throw, so the caller must list each subject shown in head
    // row 3.
    std::map<QString, int> sum;
    for (int r = 4; r < grid->Rows(); ++r)
        for (int c = 2; c < grid->Cols(); ++c)
            for (const QString &name : invigilation::cellNames(grid->TextMatrix(r, c)))
                sum[name] += allowance.at(grid->TextMatrix(3, c));
    std::map<QString, QString> texts;
    for (const auto &[name, fee] : sum)
        texts[name] = QString::number(fee);
    return texts;
}

std::map<QString, QString> feesShown(const FlexGrid *fees)
{
    std::map<QString, QString> shown;
    // Teachers with a blank fee are left out, because feesOfTable has no entry for someone who
    // sits nowhere; the two maps can then be compared directly.
    for (int r = 1; r < fees->Rows(); ++r)
        if (!fees->TextMatrix(r, 2).isEmpty())
            shown[fees->TextMatrix(r, 1)] = fees->TextMatrix(r, 2);
    return shown;
}

TEST_F(ArrangementWindowTest, AnOpenFeeWindowFollowsEveryChangeOfTheTableAndOpensOverItsOwner)
{
    const std::map<QString, int> allowance = {{"语文", 30}, {"数学", 40}, {"英语", 30}};
    // Moved before the fee window opens, so that a fee window placed without regard to its owner
    // is less likely to land over it by chance.
    w->move(200, 150);
    click(w->Command1);
    setCells({{"教师1", "教师2", "教师3"}, {"甲/乙", "丙/丁", "戊/己"}});
    click(w->Command3);
    auto *fees = dynamic_cast<监考费用 *>(Windows::find("监考费用"));
    ASSERT_NE(fees, nullptr);
    EXPECT_TRUE(w->frameGeometry().contains(fees->frameGeometry().center()))
        << fees->frameGeometry().x() << "," << fees->frameGeometry().y();
    // The fee list holds the teachers of 教师名单 only.
    auto expectFeesOfTheTable = [&](const char *when) {
        std::map<QString, QString> listed = feesOfTable(grid, allowance);
        // 甲 to 己 sit in the table but not in 教师名单, so they are taken out of the hand sum before
        // comparing.
        std::erase_if(listed, [](const auto &fee) { return !fee.first.startsWith("教师"); });
        EXPECT_EQ(feesShown(fees->MSFlexGrid1), listed) << when;
    };
    expectFeesOfTheTable("opened");

    // A drag across exams of other allowances, then a new arrangement: 统计 is not pressed.
    drag(grid, at(grid, 4, 2), at(grid, 4, 3));
    ASSERT_EQ(cell(4, 3), "教师1");
    // 教师1 moves from 语文 at 30 to 数学 at 40. Both cells belong to room 01 and hold one name, so the
    // drag breaks no rule and asks nothing.
    EXPECT_EQ(feesShown(fees->MSFlexGrid1)["教师1"], "40");
    expectFeesOfTheTable("dragged");
    click(w->Command1);
    expectFeesOfTheTable("arranged again");

    click(fees->Command1);
    const auto book = exported();
    const platform::WorkbookSheet *sheet = book->sheetAt(0);
    ASSERT_NE(sheet, nullptr);
    // After the new arrangement the three listed teachers sit at every exam, so at() finds each of
    // them, and each is due 30 + 40 + 30 = 100.
    const auto expected = feesOfTable(grid, allowance);
    for (int r = 3; r <= 5; ++r)
        EXPECT_EQ(QString::number(sheet->cell(r, 3).number), expected.at(sheet->cell(r, 2).text)) << r;
}

TEST_F(ArrangementWindowTest, ADragThatBreaksARuleAsksFirstAndNoLeavesTheTable)
{
    // The lists number exams from 1, so '2' means column 3 (数学) and '1' below means column 2 (语文).
    execMain("update 教师名单 set 不监考场次 = '2' where 姓名 = '教师1'");
    execMain("update 教师名单 set 指定监考场次 = '1' where 姓名 = '教师2'");
    click(w->Command1); // loads the rules
    const QString question = "\n所选择的监考不能对调，您需要强制对调吗？";
    struct Case {
        CellRef from, to;
        QString broken;
    } cases[] = {
        {{4, 2}, {4, 3}, "教师1 不监考第2场（数学）"},
        {{5, 2}, {5, 4}, "教师2 指定监考第1场（语文），不能调出"},
        {{4, 3}, {5, 3}, "试室 01 只有 1 个监考位置，调入的 丁/戊 共 2 人"},
    };
    for (const Case &c : cases) {
        // Set anew for each case, since the Yes of the case before has swapped two cells.
        setCells({{"教师1", "甲", "乙"}, {"教师2/丙", "丁/戊", "教师3/己"}});
        const QString from = cell(c.from.row, c.from.col), to = cell(c.to.row, c.to.col);
        // No comes first: it leaves the table as it was, so the same drag can be made again and
        // answered Yes.
        for (const auto answer : {platform::MsgAnswer::No, platform::MsgAnswer::Yes}) {
            dialogs.clear();
            dialogs.queueAnswer(answer);
            drag(grid, at(grid, c.from.row, c.from.col), at(grid, c.to.row, c.to.col));
            ASSERT_EQ(dialogs.asked().size(), 1u) << c.broken.toStdString();
            EXPECT_EQ(dialogs.asked()[0].text, c.broken + question);
            EXPECT_EQ(dialogs.asked()[0].buttons, platform::MsgButtons::YesNo);
            const bool swapped = answer == platform::MsgAnswer::Yes;
            EXPECT_EQ(cell(c.from.row, c.from.col), swapped ? to : from) << c.broken.toStdString();
            EXPECT_EQ(cell(c.to.row, c.to.col), swapped ? from : to) << c.broken.toStdString();
            // The engine is asked by the room label in column 0 and by the exam counted from 0,
            // hence the column less 2. It must hold the same names as the grid after either
            // answer.
            EXPECT_EQ(w->arrangement()->names(cell(c.to.row, 0), c.to.col - 2), cell(c.to.row, c.to.col));
        }
    }
}

TEST_F(WindowTest, HeadsCellsRulesAndFeesNameOneExamWhatever编号Says)
{
    // 编号 lists 语文 first, 科目序号 数学: exam 1, which 甲 may not take, is 数学.
    execMain("insert into 考试科目 values (1, '02', '语文', 30, '6月1日', '六', '08:00', '10:00')");
    execMain("insert into 考试科目 values (2, '01', '数学', 40, '6月2日', '日', '14:00', '16:00')");
    rooms({1});
    teachers({{"甲", "1"}, {"乙"}});
    auto *w = open<监考安排>("监考安排");
    ASSERT_NE(w, nullptr);
    FlexGrid *grid = w->MSFlexGrid1;
    EXPECT_EQ(grid->TextMatrix(3, 2), "数学");
    // 甲 may not take 数学, so one duty each is possible only with 乙 at 数学 and 甲 at 语文. The table is
    // therefore the same for each seed.
    for (quint32 seed = 1; seed <= 4; ++seed) {
        dialogs.clear();
        w->engine().setRandom(invigilation::seededRandom(seed));
        click(w->Command1);
        EXPECT_EQ(grid->TextMatrix(1, 2), "6月2日（ 日 )");
        EXPECT_EQ(grid->TextMatrix(2, 2), "14:00～16:00");
        EXPECT_EQ(grid->TextMatrix(3, 2), "数学");
        EXPECT_EQ(grid->TextMatrix(4, 2), "乙");
        EXPECT_EQ(grid->TextMatrix(3, 3), "语文");
        EXPECT_EQ(grid->TextMatrix(4, 3), "甲");
        ASSERT_EQ(dialogs.messages().size(), 1u);
        EXPECT_EQ(dialogs.messages()[0],
                  "《考试科目》的编号与科目序号次序不同，场次按科目序号计：第1场是编号 2（数学），第2场是编号 1（语文）");
    }
    click(w->Command3);
    auto *fees = dynamic_cast<监考费用 *>(Windows::find("监考费用"));
    ASSERT_NE(fees, nullptr);
    // 乙 sits at 数学 for 40 and 甲 at 语文 for 30. Were the fees looked up by 编号 while the seats go by
    // 科目序号, the two amounts would be exchanged.
    EXPECT_EQ(feesShown(fees->MSFlexGrid1), (std::map<QString, QString>{{"甲", "30"}, {"乙", "40"}}));
}

// A list longer than the box: its first lines in the box, every line in the details,
// the seats left empty before the warnings about the exam rows.
TEST_F(WindowTest, ALongProblemListIsWholeInTheDetailsMostSeriousFirst)
{
    // 25 exams whose 编号 runs against their 科目序号, one room of two seats, one teacher.
    for (int n = 1; n <= 25; ++n)
        execMain("insert into 考试科目 values (?, ?, ?, 30, '6月1日', '六', '08:00', '10:00')",
                 {n, twoDigits(26 - n), QStringLiteral("科目%1").arg(n)});
    // One teacher for two seats leaves the room one short at each of the 25 exams, which gives at
    // least 25 lines with 缺, more than the box shows.
    rooms({2});
    teachers({{"甲"}});
    auto *w = open<监考安排>("监考安排");
    ASSERT_NE(w, nullptr);
    dialogs.clear();
    click(w->Command1);
    ASSERT_EQ(dialogs.asked().size(), 1u);
    const platform::ScriptedDialogs::Question &q = dialogs.asked()[0];
    EXPECT_GE(q.details.filter("缺").size(), 25);
    EXPECT_TRUE(q.details.last().startsWith("《考试科目》的编号与科目序号次序不同")) << q.details.last().toStdString();
    // The box ends with the full count of lines, so a reader knows that the details hold more than
    // the lines in view.
    EXPECT_TRUE(q.text.contains(QStringLiteral("……共 %1 条").arg(q.details.size()))) << q.text.toStdString();
    EXPECT_LE(q.text.count('\n'), 21);
}

TEST_F(WindowTest, EveryArrangementNamesTablesThatCannotBeLoaded)
{
    exams({"语文", "数学"});
    rooms({1});
    // 乙 has exam 2 both excluded and designated, which no arrangement could satisfy, so loading
    // the tables fails.
    teachers({{"甲"}, {"乙", "2", "2"}});
    auto *w = open<监考安排>("监考安排");
    ASSERT_NE(w, nullptr);
    const QString error = "《教师名单》第 2 行教师 乙 的不监考场次和指定监考场次都有第 2 场，请改正后再编排监考！";
    // The error is already reported once on opening; the loop then expects it again from each way
    // of arranging, with the table left empty.
    EXPECT_EQ(dialogs.messages(), QStringList{error});
    for (QRadioButton *option : {w->Option2, w->Option3, w->Option1}) {
        dialogs.clear();
        option->setChecked(true);
        click(w->Command1);
        EXPECT_EQ(dialogs.messages(), QStringList{error}) << option->text().toStdString();
        EXPECT_TRUE(w->MSFlexGrid1->TextMatrix(4, 2).isEmpty());
        EXPECT_EQ(w->arrangement(), nullptr);
    }
}

// Closing leaves main.db open for the other windows (the score windows) and puts the
// main window's menu marker back.
TEST_F(ArrangementWindowTest, ClosingLeavesTheSharedConnectionAndResetsTheMenuMarker)
{
    Windows::registerWindow("主界面", [](QWidget *) {
        auto *main = new QWidget;
        auto *home = new QWidget(main);
        home->setObjectName("png11");
        home->move(300, 10);
        auto *marker = new QWidget(main);
        marker->setObjectName("pj03");
        marker->move(500, 10);
        return main;
    });
    QWidget *main = Windows::show("主界面");
    ASSERT_TRUE(连监考::MainDbConnection().isOpen());
    w->close();
    settle();
    EXPECT_TRUE(连监考::MainDbExists() && 连监考::MainDbConnection().isOpen());
    // Integer division gives 320 / 15 = 21, so the marker moves from 500 to 279, measured from
    // png11 at 300.
    EXPECT_EQ(main->findChild<QWidget *>("pj03")->x(), 300 - 320 / 15);
}

TEST_F(WindowTest, FeesAndTheirExportFollowTheTableShownAfterASwap)
{
    // The allowance of 12.5 makes the sums fractional, so a fee cut to a whole number in the list
    // or in the sheet would show.
    examRows({{"语文", 30}, {"数学", 40}, {"英语", 12.5}});
    rooms({1, 2});
    plainTeachers(7);
    auto *w = openArranged(7);
    ASSERT_NE(w, nullptr);
    FlexGrid *grid = w->MSFlexGrid1;
    // The first exchange of room 01's cells across exams that is allowed.
    bool swapped = false;
    // A refused drag leaves the table alone, so the next pair starts from the same arrangement.
    // Both cells are in room 01, which rules out a question about seats; what can stop a drag here
    // is a teacher already sitting at the other exam.
    for (int from = 2; from < 5 && !swapped; ++from) {
        for (int to = 2; to < 5 && !swapped; ++to) {
            if (from == to)
                continue;
            dialogs.clear();
            const QString before = grid->TextMatrix(4, from);
            drag(grid, at(grid, 4, from), at(grid, 4, to));
            swapped = dialogs.asked().empty() && grid->TextMatrix(4, to) == before;
        }
    }
    ASSERT_TRUE(swapped);

    const std::map<int, double> allowance = {{2, 30}, {3, 40}, {4, 12.5}};
    std::map<QString, double> byHand;
    for (int r = 4; r < 6; ++r)
        for (int c = 2; c < 5; ++c)
            for (const QString &name : invigilation::cellNames(grid->TextMatrix(r, c)))
                byHand[name] += allowance.at(c);
    click(w->Command3);
    auto *fees = dynamic_cast<监考费用 *>(Windows::find("监考费用"));
    ASSERT_NE(fees, nullptr);
    click(fees->Command2);
    click(fees->Command1);
    const auto book = exported();
    const platform::WorkbookSheet *sheet = book->sheetAt(0);
    ASSERT_NE(sheet, nullptr);
    for (int r = 1; r <= 7; ++r) {
        const QString name = fees->MSFlexGrid1->TextMatrix(r, 1);
        // For a teacher without a duty, byHand[name] creates a 0 and the blank text also converts
        // to 0, so unpaid teachers need no case of their own.
        EXPECT_DOUBLE_EQ(fees->MSFlexGrid1->TextMatrix(r, 2).toDouble(), byHand[name]) << name.toStdString();
        EXPECT_DOUBLE_EQ(sheet->cell(r + 2, 3).number, byHand[name]) << name.toStdString();
    }
}

TEST_F(WindowTest, ARoomTypedWithoutItsLeadingZeroIsFilled)
{
    exams({"语文", "数学"});
    // Stores the number 1 where the next row stores the text '02'. Both spellings must lead to the
    // same room key in the grid and the engine, or row 4 would stay empty.
    execMain("insert into 监考设置 values (1, 1, 1, '')");
    execMain("insert into 监考设置 values (2, '02', 1, '')");
    plainTeachers(4);
    auto *w = open<监考安排>("监考安排");
    ASSERT_NE(w, nullptr);
    click(w->Command1);
    EXPECT_TRUE(dialogs.asked().empty());
    for (int r = 4; r < 6; ++r)
        for (int c = 2; c < 4; ++c)
            EXPECT_FALSE(w->MSFlexGrid1->TextMatrix(r, c).isEmpty()) << r << "," << c;
}

TEST_F(ArrangementWindowTest, ClosingAsksFirstWhenTheArrangementWasNotExported)
{
    const QString question = "监考安排已改动，还没有导出，关闭后将不再保留。确定关闭吗？";
    click(w->Command1);
    dialogs.queueAnswer(platform::MsgAnswer::No);
    w->close();
    settle();
    ASSERT_EQ(dialogs.messages(), QStringList{question});
    // Answering No must cancel the close, with the arrangement still there to be exported by the
    // next click.
    EXPECT_TRUE(w->isVisible());

    // Exported: nothing is lost. A swap after it is.
    click(w->Command2);
    dialogs.clear();
    setCells({{"甲", "乙", "丙"}, {"丁/戊", "甲/丙", "乙/丁"}});
    // 甲 is free at the third exam and 丙 at the first, and both cells belong to room 01, so the
    // swap goes through unasked and the table differs again from what was exported.
    drag(grid, at(grid, 4, 2), at(grid, 4, 4));
    EXPECT_TRUE(dialogs.asked().empty());
    dialogs.queueAnswer(platform::MsgAnswer::Yes);
    w->close();
    settle();
    EXPECT_EQ(dialogs.messages(), QStringList{question});
    EXPECT_FALSE(w->isVisible());
}

// Rooms and teachers changed under the open window: whichever way it arranges next,
// rows, cells and summary are those of the tables as they are now.
TEST_F(ArrangementWindowTest, EveryArrangementReadsTheTablesAfreshAndALoadErrorLeavesNoOldCounts)
{
    click(w->Command1);
    // One room goes and one comes, so the grid keeps 6 rows and only the labels and counts tell
    // old from new: the two-seat room is replaced by one of a single seat, and the need falls from
    // 9 to 3 × 2 = 6.
    execMain("delete from 监考设置 where 编号 = 2");
    execMain("insert into 监考设置 values (0, '03', 1, '三楼')"); // listed first by 编号
    execMain("insert into 教师名单 values (4, '教师4', '语文', null, null, null)");
    for (QRadioButton *option : {w->Option2, w->Option3, w->Option1}) {
        option->setChecked(true);
        click(w->Command1);
        const std::string how = option->text().toStdString();
        ASSERT_EQ(grid->Rows(), 6) << how;
        EXPECT_EQ(cell(4, 0), "03") << how;
        EXPECT_EQ(cell(4, 1), "三楼") << how;
        EXPECT_EQ(cell(5, 0), "01") << how;
        EXPECT_EQ(w->Label1->text(), "   本次考试共安排:2 试室， 考试科目:3 科，监考需要 6 人次。") << how;
        EXPECT_EQ(w->Label2->text(), "4") << how;
        for (int r = 4; r < 6; ++r)
            for (int c = 2; c < 5; ++c)
                EXPECT_EQ(invigilation::cellNames(cell(r, c)).size(), 1) << how << " " << r << "," << c;
    }
    EXPECT_TRUE(dialogs.asked().empty());

    // A seat count that is no number makes the next load fail. The window must then fall back to
    // its four head rows, without rooms, teacher count or arrangement from the load before.
    execMain("update 监考设置 set 监考人数 = 'x' where 试室 = '03'");
    click(w->Command1);
    EXPECT_EQ(dialogs.messages(), QStringList{"《监考设置》中试室 03 的监考人数“x”不是整数，无法编排监考！"});
    EXPECT_EQ(w->Label1->text(), "   监考数据有误，无法编排监考。");
    EXPECT_TRUE(w->Label2->text().isEmpty());
    EXPECT_EQ(grid->Rows(), 4);
    EXPECT_EQ(w->arrangement(), nullptr);
}

// A restore drops what the windows hold: the arrangement and its fees are closed, after
// the question, and stay closed. Closing the arrangement closes its fees too.
TEST_F(ArrangementWindowTest, ARestoreClosesTheArrangementAndItsFeesForGood)
{
    for (const bool restore : {true, false}) {
        // The first round uses the window from SetUp and the second opens its own. The member grid
        // still refers to the first one, so it must not be used in this test.
        if (!w)
            w = open<监考安排>("监考安排");
        click(w->Command1);
        click(w->Command3);
        ASSERT_NE(Windows::find("监考费用"), nullptr);
        dialogs.clear();
        dialogs.queueAnswer(platform::MsgAnswer::Yes);
        if (restore) {
            // The queued Yes answers the question asked here; reopening the windows afterwards
            // must neither ask again nor bring these two back.
            ASSERT_TRUE(Windows::askToSaveOpenWindows());
            Windows::reopenAllExcept({"主界面", "D9备份恢复"});
        } else {
            w->close();
        }
        settle();
        // One question covers both windows: the fees close along with the arrangement and ask
        // nothing themselves.
        EXPECT_EQ(dialogs.messages(), QStringList{"监考安排已改动，还没有导出，关闭后将不再保留。确定关闭吗？"});
        EXPECT_EQ(Windows::find("监考安排"), nullptr) << restore;
        EXPECT_EQ(Windows::find("监考费用"), nullptr) << restore;
        w = nullptr;
    }
}

TEST_F(ArrangementWindowTest, ClosingAfterTheExportDoesNotAsk)
{
    click(w->Command1);
    click(w->Command2);
    w->close();
    settle();
    EXPECT_TRUE(dialogs.asked().empty());
    EXPECT_FALSE(w->isVisible());
}

TEST_F(WindowTest, SeatsNobodyMayTakeAreNamedInOneMessage)
{
    exams({"语文", "数学"});
    rooms({1, 1});
    teachers({{"甲", "1", ""}, {"乙", "1", ""}, {"丙"}});
    auto *w = open<监考安排>("监考安排");
    ASSERT_NE(w, nullptr);
    w->engine().setRandom(invigilation::seededRandom(7));
    click(w->Command1);
    ASSERT_EQ(dialogs.messages().size(), 1);
    EXPECT_TRUE(dialogs.messages()[0].contains("缺 1 人")) << dialogs.messages()[0].toStdString();
    // Only 丙 may invigilate the first exam: one of its two seats stays empty.
    const int emptyFirst = int(w->MSFlexGrid1->TextMatrix(4, 2).isEmpty()) + int(w->MSFlexGrid1->TextMatrix(5, 2).isEmpty());
    // Which of the two rooms goes short depends on the draw, so the empty cells are counted
    // instead of naming one.
    EXPECT_EQ(emptyFirst, 1);
}

} // namespace
