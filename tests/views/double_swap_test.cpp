// A double lesson picked for a swap moves with its partner: to two periods of one day
// that a double lesson may take, exchanged with the two lessons standing there, when
// neither teacher meets another lesson and no subject lands in a blocked time.
//
//   高一, 2 days × 6 periods (4 in the morning); whole-school columns: day 1 → 2..7,
//   day 2 → 8..13; rows: 1班 2, 2班 3.
//          p1              p2              p3         p4         p5               p6
//   1班 d1 数学 李数 连堂课 数学 李数 连堂课 语文 王语  英语 张英  物理 周理        化学 周化
//   1班 d2 语文 王语        英语 张英        体育 孙体  历史 吴史  班会 王语 固定科目 地理 郑地
//   2班 d1 语文 钱语        英语 冯英        物理 陈理  化学 陈化  体育 孙体        地理 郑地
//   2班 d2 数学 李数        语文 钱语        英语 冯英  物理 陈理  班会 钱语 固定科目 化学 陈化
// 体育 is blocked at 星期一 2; 周化 cannot teach at 星期一 2.

#include "engine/auto_schedule.h"
#include "session/timetable_store.h"
#include "timetable_problems.h"
#include "views_fixture.h"

#include <map>
#include <random>

using namespace views;
using platform::MsgAnswer;
using testsupport::part;

namespace {

const QString ForcedSwap = "所选择的课程不能交换，您需要强制交换吗？";

// 课表 as read by SQL: "科目_教师_状态" by (class, weekday, period).
using StoredWeek = std::map<std::tuple<QString, int, int>, QString>;

StoredWeek storedWeek()
{
    StoredWeek week;
    auto rs = Module1::OpenRecordset("select 班级,星期,节数,科目,教师,状态 from 课表");
    for (int r = 0; rs && r < rs->RecordCount(); ++r)
        week[{rs->TextAt(r, 0), rs->TextAt(r, 1).toInt(), rs->TextAt(r, 2).toInt()}] =
            rs->TextAt(r, 3) + "_" + rs->TextAt(r, 4) + "_" + rs->TextAt(r, 5);
    return week;
}

// Lessons per class and subject in 课表.
std::map<std::pair<QString, QString>, int> lessonCounts()
{
    std::map<std::pair<QString, QString>, int> counts;
    auto rs = Module1::OpenRecordset("select 班级,科目,count(*) from 课表 where 科目<>'' group by 班级,科目");
    for (int r = 0; rs && r < rs->RecordCount(); ++r)
        counts[{rs->TextAt(r, 0), rs->TextAt(r, 1)}] = rs->TextAt(r, 2).toInt();
    return counts;
}

// What 课表 must hold after the double lesson of `cls` at (day, first) and (day,
// first + 1) changed places with the lessons at (toDay, toFirst) and the period after:
// those four cells exchanged in order, every other cell as before.
StoredWeek pairMoved(StoredWeek week, const QString &cls, int day, int first, int toDay, int toFirst)
{
    for (int i = 0; i < 2; ++i)
        std::swap(week[{cls, day, first + i}], week[{cls, toDay, toFirst + i}]);
    return week;
}

class DoubleSwapTest : public ViewsTest {
protected:
    void writeSchool() override
    {
        testsupport::SchoolBuilder s;
        s.week("高一", {6, 6}, 4, 2, 0);
        s.teach("高一", "1班", "数学", "李数").teach("高一", "2班", "数学", "李数");
        for (auto [subject, t1, t2] : {std::tuple{"语文", "王语", "钱语"}, {"英语", "张英", "冯英"},
                                       {"物理", "周理", "陈理"}, {"化学", "周化", "陈化"}, {"地理", "郑地", "郑地"},
                                       {"班会", "王语", "钱语"}, {"体育", "孙体", "孙体"}, {"历史", "吴史", "吴史"}})
            s.teach("高一", "1班", subject, t1).teach("高一", "2班", subject, t2);
        s.blocked("高一", "全年级", "体育", 1, 1, 2, 2);
        s.unavailable("周化", 1, 1, 2, 2);
        ASSERT_TRUE(s.write());
        writeTimetable({
            {"1班", 1, 1, "数学", "李数", "连堂课"}, {"1班", 1, 2, "数学", "李数", "连堂课"},
            {"1班", 1, 3, "语文", "王语", ""},       {"1班", 1, 4, "英语", "张英", ""},
            {"1班", 1, 5, "物理", "周理", ""},       {"1班", 1, 6, "化学", "周化", ""},
            {"1班", 2, 1, "语文", "王语", ""},       {"1班", 2, 2, "英语", "张英", ""},
            {"1班", 2, 3, "体育", "孙体", ""},       {"1班", 2, 4, "历史", "吴史", ""},
            {"1班", 2, 5, "班会", "王语", "固定科目"}, {"1班", 2, 6, "地理", "郑地", ""},
            {"2班", 1, 1, "语文", "钱语", ""},       {"2班", 1, 2, "英语", "冯英", ""},
            {"2班", 1, 3, "物理", "陈理", ""},       {"2班", 1, 4, "化学", "陈化", ""},
            {"2班", 1, 5, "体育", "孙体", ""},       {"2班", 1, 6, "地理", "郑地", ""},
            {"2班", 2, 1, "数学", "李数", ""},       {"2班", 2, 2, "语文", "钱语", ""},
            {"2班", 2, 3, "英语", "冯英", ""},       {"2班", 2, 4, "物理", "陈理", ""},
            {"2班", 2, 5, "班会", "钱语", "固定科目"}, {"2班", 2, 6, "化学", "陈化", ""},
        });
    }
    // 课表 back as it was, through the store, which redraws the view.
    static void restore(const StoredWeek &week)
    {
        std::vector<session::StoredLesson> lessons;
        for (const auto &[cell, value] : week) {
            const auto &[cls, day, period] = cell;
            lessons.push_back({"高一", cls, day, period, part(value, 0), part(value, 1), part(value, 2)});
        }
        ASSERT_TRUE(session::timetableStore().setLessons(lessons));
    }
};

} // namespace

TEST_F(DoubleSwapTest, TheDoubleLessonsTargetsAreWhereThePairCanGoWhole)
{
    open();
    startAdjusting();
    click(2, 2); // 数学 李数, the first half
    ASSERT_TRUE(window->adjustment().hasSelection());
    struct Case {
        int col;
        platform::ColorRef mark;
        const char *why;
    } cases[] = {
        {4, TargetBlue, "星期一 3 and 4: 王语 and 张英 are free in periods 1 and 2, 李数 in 3 and 4"},
        {5, RefusedViolet, "星期一 4 and 5 lie across the end of the morning"},
        {6, RefusedViolet, "化学 of 周化 would come to 星期一 2, where she cannot teach"},
        {7, RefusedViolet, "星期一 6 is the day's last period"},
        {8, RefusedViolet, "李数 teaches 2班 at 星期二 1"},
        {9, RefusedViolet, "体育 would come to 星期一 2, a blocked time"},
        {10, TargetBlue, "星期二 3 and 4: 体育 and 历史 may stand in periods 1 and 2"},
        {11, RefusedViolet, "星期二 4 and 5 lie across the end of the morning"},
        {13, RefusedViolet, "星期二 6 is the day's last period"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(fore(2, c.col), c.mark) << c.why;
    EXPECT_EQ(back(2, 3), SameTeacherGrey) << "the partner is of the same subject";
}

// Every light-blue target of either half, in the whole-school view and in the class
// view, swaps the pair without a question; every other target asks.
TEST_F(DoubleSwapTest, ALightBlueTargetMovesTheDoubleLessonWithItsPartnerUnasked)
{
    open();
    const StoredWeek start = storedWeek();
    struct View {
        bool classView;
        int firstRow, firstCol, lastRow, lastCol;
    } views[] = {{false, 2, 2, 2, 13}, {true, 1, 1, 6, 2}};
    int lightBlueSwaps = 0, questions = 0;
    for (const View &v : views) {
        for (int half = 0; half < 2; ++half) {
            // The picked half and where a target cell is, in the view's rows and columns.
            const int pickRow = v.classView ? 1 + half : 2, pickCol = v.classView ? 1 : 2 + half;
            auto slotOf = [&](int r, int c) {
                return v.classView ? std::pair{c, r} : std::pair{(c - 2) / 6 + 1, (c - 2) % 6 + 1};
            };
            for (int r = v.firstRow; r <= v.lastRow; ++r)
                for (int c = v.firstCol; c <= v.lastCol; ++c) {
                    const auto [day, period] = slotOf(r, c);
                    if ((r == pickRow && c == pickCol) || (day == 1 && period <= 2) || (day == 2 && period == 5))
                        continue; // the double itself and the fixed lesson
                    SCOPED_TRACE(QString("%1 view, half %2, 星期%3 %4")
                                     .arg(v.classView ? "class" : "whole-school")
                                     .arg(half + 1)
                                     .arg(day)
                                     .arg(period)
                                     .toStdString());
                    if (v.classView)
                        chooseClass("1班");
                    else
                        startAdjusting();
                    click(pickRow, pickCol);
                    ASSERT_TRUE(window->adjustment().hasSelection());
                    const bool lightBlue = (v.classView ? back(r, c) : fore(r, c)) == TargetBlue;
                    dialogs.clear();
                    dialogs.queueAnswer(MsgAnswer::No);
                    click(r, c);
                    if (lightBlue) {
                        EXPECT_TRUE(dialogs.asked().empty());
                        // The clicked cell takes the picked half; the partner goes beside it.
                        EXPECT_EQ(storedWeek(), pairMoved(start, "1班", 1, 1, day, period - half));
                        EXPECT_EQ(stored("1班", day, period), QString("数学_李数_连堂课"));
                        ++lightBlueSwaps;
                        restore(start);
                    } else {
                        EXPECT_EQ(dialogs.messages(), QStringList{"1班 星期一 第" + QString::number(half + 1)
                                                                  + "节 数学（连堂课）\r\n" + ForcedSwap});
                        EXPECT_EQ(storedWeek(), start) << "No moves nothing";
                        ++questions;
                    }
                    ASSERT_EQ(storedWeek(), start);
                }
        }
    }
    // Each half has its two targets in each view.
    EXPECT_EQ(lightBlueSwaps, 8);
    EXPECT_GT(questions, 0);
}

// A forced swap of one half still moves that half alone, as the question says.
TEST_F(DoubleSwapTest, AYesAtTheQuestionMovesTheOneHalf)
{
    open();
    startAdjusting();
    click(2, 2);
    dialogs.queueAnswer(MsgAnswer::Yes);
    click(2, 6); // 物理 周理 at 星期一 5
    EXPECT_EQ(stored("1班", 1, 1), "物理_周理_");
    EXPECT_EQ(stored("1班", 1, 5), "数学_李数_连堂课");
    EXPECT_EQ(stored("1班", 1, 2), "数学_李数_连堂课");
}

namespace {

// Random schools with double lessons and rules, scheduled by the run.
testsupport::SchoolBuilder randomSchoolWithDoubles(std::mt19937 &rng)
{
    auto below = [&](int n) { return int(rng() % unsigned(n)); };
    testsupport::SchoolBuilder s;
    const int periods = 6 + below(3), morning = 4;
    s.week("高一", std::vector<int>(5, periods), morning, periods - morning, 0);
    const int classes = 3 + below(3);
    for (auto [subject, weekly, doubles] : {std::tuple{"语文", 6, 1 + below(2)}, {"数学", 6, 1 + below(2)},
                                            {"英语", 5, below(2)}, {"物理", 3, below(2)}, {"化学", 3, 0},
                                            {"体育", 2, 0}, {"历史", 2, 0}})
        s.subject("高一", subject, weekly, doubles, "主");
    for (int c = 1; c <= classes; ++c) {
        const QString cls = QString::number(c) + "班", pair = QString::number((c + 1) / 2);
        for (const char *subject : {"语文", "数学", "英语"})
            s.teach("高一", cls, subject, subject + pair);
        for (const char *subject : {"物理", "化学", "体育", "历史"})
            s.teach("高一", cls, subject, QString(subject) + QString::number((c + 2) / 3));
    }
    s.blocked("高一", "全年级", "体育", 1, 5, 1, 1);
    const int unavailableFrom = 1 + below(3);
    s.unavailable("英语1", 1 + below(5), 5, unavailableFrom, unavailableFrom + below(2));
    s.exclusion("语文1", "数学1", 1, 5, 1, 1 + below(3));
    return s;
}

} // namespace

// Over random schools with double lessons, a light-blue target of a picked double
// lesson swaps the pair without a question, adds no broken rule and keeps every
// class's count of lessons per subject; only the four cells of the two pairs change.
class DoubleSwapRandomTest : public ::testing::TestWithParam<unsigned> {
protected:
    void TearDown() override
    {
        window.reset();
        Windows::clearRegistry();
    }
    testsupport::TempDataDir data;
    platform::ScriptedDialogs dialogs;
    std::unique_ptr<C2课表查询> window;
};

TEST_P(DoubleSwapRandomTest, ALightBluePairSwapBreaksNoRuleAndLosesNoLesson)
{
    int swaps = 0;
    const unsigned seed = GetParam();
    session::school().forget();
    std::mt19937 rng(seed);
    ASSERT_TRUE(randomSchoolWithDoubles(rng).write());
    engine::QuietReporter run;
    ASSERT_EQ(session::school().schedule(run).outcome, engine::RunResult::Outcome::Finished);
    window = std::make_unique<C2课表查询>();
    window->show();
    QCoreApplication::processEvents();
    platform::FlexGrid &g = *window->MSFlexGrid1;
    auto clickCell = [&](int r, int c) {
        QTest::mouseClick(g.viewport(), Qt::LeftButton, {}, g.cellRect(r, c).center());
    };
    for (int round = 0; round < 80; ++round) {
        // A double-lesson half of a random class, picked in that class's view.
        const QString cls = window->Combo1->itemText(int(rng() % unsigned(window->Combo1->count())));
        window->Combo1->setCurrentIndex(window->Combo1->findText(cls));
        QTest::mouseClick(window->Command2, Qt::LeftButton);
        std::vector<std::pair<int, int>> halves;
        for (int r = 1; r < g.Rows(); ++r)
            for (int c = 1; c < g.Cols(); ++c)
                if (part(session::school().timetable().Item(datastore::Timetable::makeKey("高一", cls, c, r)), 2)
                    == DoubleStatus)
                    halves.push_back({r, c});
        if (halves.empty())
            continue;
        const auto [pickRow, pickCol] = halves[rng() % halves.size()];
        clickCell(pickRow, pickCol);
        std::vector<std::pair<int, int>> blue;
        for (int r = 1; r < g.Rows(); ++r)
            for (int c = 1; c < g.Cols(); ++c)
                if (backAt(g, r, c) == TargetBlue)
                    blue.push_back({r, c});
        if (blue.empty()) {
            clickCell(pickRow, pickCol); // let it go
            continue;
        }
        const auto [toRow, toCol] = blue[rng() % blue.size()];
        const StoredWeek before = storedWeek();
        const auto counts = lessonCounts();
        const QSet<QString> problems = testsupport::problemsOf(session::school().timetable());
        dialogs.clear();
        clickCell(toRow, toCol);
        SCOPED_TRACE(QString("seed %1, %2 星期%3 %4 → 星期%5 %6")
                         .arg(seed)
                         .arg(cls)
                         .arg(pickCol)
                         .arg(pickRow)
                         .arg(toCol)
                         .arg(toRow)
                         .toStdString());
        EXPECT_TRUE(dialogs.asked().empty());
        // Equal double cells next to each other pair off from the first of them.
        const QString picked = before.at({cls, pickCol, pickRow});
        int runStart = pickRow;
        while (runStart > 1 && before.at({cls, pickCol, runStart - 1}) == picked)
            --runStart;
        const int first = (pickRow - runStart) % 2 ? pickRow - 1 : pickRow;
        ASSERT_EQ(before.at({cls, pickCol, first}), picked);
        ASSERT_EQ(before.at({cls, pickCol, first + 1}), picked);
        const int toFirst = toRow - (pickRow - first);
        const StoredWeek after = storedWeek(), expected = pairMoved(before, cls, pickCol, first, toCol, toFirst);
        for (const auto &[cell, value] : expected)
            EXPECT_EQ(after.at(cell), value) << std::get<0>(cell).toStdString() << " 星期" << std::get<1>(cell)
                                             << " " << std::get<2>(cell) << " was " << before.at(cell).toStdString();
        EXPECT_EQ(lessonCounts(), counts);
        const QSet<QString> added = testsupport::problemsOf(session::school().timetable()) - problems;
        EXPECT_TRUE(added.isEmpty()) << QStringList(added.values()).join(" | ").toStdString();
        ++swaps;
    }
    std::printf("%d light-blue double-lesson swaps\n", swaps);
    EXPECT_GT(swaps, 40);
}

INSTANTIATE_TEST_SUITE_P(Seeds, DoubleSwapRandomTest, ::testing::Values(1u, 2u, 3u, 4u, 5u));
