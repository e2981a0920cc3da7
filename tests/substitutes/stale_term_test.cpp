// A random term: leaves saved, then swaps in 课表, runs and a teacher replaced and run
// again, then later leaves. A replay of its own (课表, then 调代课表 record by record,
// a record moving its lessons only while they stand where it names them) says which
// lessons each teacher holds and which records went stale: every lesson a teacher
// holds on a leave day is listed, and every stale record has been named.

#include "substitutes_fixture.h"

#include "engine/run_reporter.h"
#include "session/timetable_store.h"
#include "substitutes/leave_grid.h"
#include "substitutes/leave_records.h"
#include "substitutes/lesson_plan.h"
#include "substitutes/proposals.h"
#include "substitutes/stale_records.h"
#include "support/table_rows.h"

#include <QRegularExpression>
#include <iostream>
#include <map>
#include <random>
#include <set>

using namespace substitutes;

namespace {

// A Monday, so adding 7 × week + 0 to 4 days always lands on a school day: week 2 and day 3 add 17
// and give Thursday 27 March.
const QDate kMonday(2014, 3, 10);
constexpr int kWeeks = 4, kPeriods = 6;
const QStringList kClasses{"1班", "2班", "3班", "4班"};

using Held = std::pair<QString, QString>;        // teacher, subject
using Slot = std::tuple<QString, QDate, int>;     // class, date, period

// The term as 课表 and the records leave it, replayed plainly.
class Replay {
public:
    // Both tables are read once, here, so a Replay is a snapshot. leave() and change() build a new
    // one each time they need the current state.
    Replay()
    {
        const platform::RecordsetPtr cells = Module1::OpenRecordset("select 班级,星期,节数,科目,教师 from 课表");
        // Cells without a teacher are left out, so holder() answers an empty pair for them just as
        // for cells that do not exist.
        for (int r = 0; cells && r < cells->RecordCount(); ++r)
            if (!cells->TextAt(r, 4).isEmpty())
                base_[{cells->TextAt(r, 0), cells->TextAt(r, 1).toInt(), cells->TextAt(r, 2).toInt()}] = {
                    cells->TextAt(r, 4), cells->TextAt(r, 3)};
        const platform::RecordsetPtr rs = Module1::OpenRecordset(
            "select ID,调代类型,班级,原上课日期,节数,教师,科目,调课教师,调课科目,新上课日期,调课节数 from 调代课表 "
            "order by ID");
        // ID order matters: a later record is judged against the slots as the earlier ones left
        // them, so a lesson already handed to a substitute must be named under the substitute.
        for (int r = 0; rs && r < rs->RecordCount(); ++r) {
            auto f = [&](int c) { return rs->TextAt(r, c); };
            // A leave stored without any lesson has period 0. It moves nothing and cannot go
            // stale.
            if (f(4).toInt() <= 0)
                continue;
            const Slot own{f(2), QDate::fromString(f(3), Qt::ISODate), f(4).toInt()};
            // The second slot uses the same class as the first, because a swap trades two lessons
            // within one class. For a 代课 record it is built but not used.
            const Slot theirs{f(2), QDate::fromString(f(9), Qt::ISODate), f(10).toInt()};
            const bool swap = f(1) == "调课";
            // Teacher and subject must both match, and a swap needs both of its ends in place. A
            // stale record is skipped whole, so its lesson stays with the present holder and later
            // records see it there.
            if (holder(own) != Held{f(5), f(6)} || (swap && holder(theirs) != Held{f(7), f(8)})) {
                stale.insert(f(0).toInt());
                continue;
            }
            if (swap)
                changed_[theirs] = {f(5), f(6)};
            // A substitute takes over the lesson with its subject, while a swap partner brings his
            // own. With no substitute the teacher is empty, so nobody holds the slot that day.
            changed_[own] = {f(7), swap ? f(8) : f(6)};
        }
    }

    Held holder(const Slot &s) const
    {
        // A dated change wins over the weekly timetable, which is looked up by the date's weekday,
        // Monday being 1.
        if (const auto it = changed_.find(s); it != changed_.end())
            return it->second;
        const auto it = base_.find({std::get<0>(s), std::get<1>(s).dayOfWeek(), std::get<2>(s)});
        return it == base_.end() ? Held{} : it->second;
    }
    // "class period" of every lesson the teacher holds that day.
    std::set<QString> lessonsOf(const QString &teacher, const QDate &day) const
    {
        std::set<QString> out;
        for (const QString &cls : kClasses)
            for (int p = 1; p <= kPeriods; ++p)
                if (holder({cls, day, p}).first == teacher)
                    out.insert(cls + " " + QString::number(p));
        return out;
    }

    std::set<int> stale;

private:
    std::map<std::tuple<QString, int, int>, Held> base_;
    std::map<Slot, Held> changed_;
};

class StaleTerm : public ::testing::Test {
protected:
    StaleTerm()
    {
        // Five days of six periods match kPeriods. The subjects below add up to 19 lessons a week
        // per class, leaving 11 of the 30 slots free.
        school.week("高一", {6, 6, 6, 6, 6}, 3, 3);
        const std::vector<std::tuple<const char *, int, const char *>> subjects{
            {"语文", 5, "主"}, {"数学", 5, "主"}, {"英语", 4, "主"}, {"物理", 3, "主"}, {"体育", 2, "副"}};
        for (const auto &[name, weekly, mark] : subjects)
            school.subject("高一", name, weekly, 0, mark);
        for (int c = 0; c < kClasses.size(); ++c) {
            // Classes 1 and 2 share one set of teachers and 3 and 4 another, while 物甲 and 体甲 teach
            // all four, so a teacher is often busy elsewhere when a cover is sought.
            const QString pair = c < 2 ? "甲" : "乙";
            school.teach("高一", kClasses[c], "语文", "语" + pair);
            school.teach("高一", kClasses[c], "数学", "数" + pair);
            school.teach("高一", kClasses[c], "英语", "英" + pair);
            school.teach("高一", kClasses[c], "物理", "物甲");
            school.teach("高一", kClasses[c], "体育", "体甲");
        }
    }

    void run()
    {
        engine::QuietReporter quiet;
        ASSERT_EQ(session::school().schedule(quiet).outcome, engine::RunResult::Outcome::Finished);
    }

    // Read afresh for each leave because teachers get replaced during the term. The sorted order
    // ties a random index to the same name on every run.
    QStringList teachers() const
    {
        QStringList out;
        const platform::RecordsetPtr rs = Module1::OpenRecordset("select distinct 教师 from 教师课程 order by 教师");
        for (int r = 0; rs && r < rs->RecordCount(); ++r)
            out << rs->TextAt(r, 0);
        return out;
    }

    // One random one-day leave: listed, checked against the replay, proposed and saved.
    void leave()
    {
        const QStringList names = teachers();
        LeaveRequest request;
        request.mode = rng() % 3 == 0 ? LeaveMode::Swap : LeaveMode::Substitute;
        request.teacher = names[int(rng() % names.size())];
        request.start = request.end = kMonday.addDays(7 * int(rng() % kWeeks) + int(rng() % 5));
        request.firstPeriod = 1;
        request.lastPeriod = kPeriods;
        const std::optional<LessonPlan> week = LessonPlan::load();
        ASSERT_TRUE(week);
        LeaveListing listing = listLeaveLessons(request, *week);
        std::set<QString> listed;
        for (size_t r = 1; r < listing.rows.size(); ++r)
            listed.insert(listing.rows[r][col::Class] + " " + listing.rows[r][col::Period]);
        // The comparison comes before the proposals fill in the rows and before the save, so both
        // sides describe the term without this leave.
        const std::set<QString> held = Replay().lessonsOf(request.teacher, request.start);
        EXPECT_EQ(listed, held) << request.teacher.toStdString() << " " << request.start.toString().toStdString();
        // Counts any difference, a lesson listed too many as well as one missing, for the summary
        // printed at the end.
        missed += listed != held;
        ++leavesListed;
        lessonsListed += int(listed.size());
        if (request.mode == LeaveMode::Swap)
            autoSwap(listing.rows, listing.candidates, request.end, [](const QString &) { return 5; });
        else
            autoSubstitute(listing.rows, listing.candidates);
        const LeavePeriod period{request.teacher, request.start, request.end, "因病", LeaveRange{}};
        // Other outcomes are not failures here: a random leave may clash with an earlier one, or
        // fall on a day without lessons and be stored as a leave only.
        if (saveLeaveRecords(request.mode, listing.rows, period, *week).status == SaveResult::Saved)
            ++saved;
    }

    // A change of 课表 between the watch and its word, as the windows make it.
    template <typename Change>
    void change(Change makeIt)
    {
        // The watch must be built before the change, since afterChange() reports what the change
        // made stale.
        const StaleRecordWatch watch;
        makeIt();
        static const QRegularExpression number("编号(\\d+)");
        auto it = number.globalMatch(watch.afterChange());
        while (it.hasNext())
            named.insert(it.next().captured(1).toInt());
        const Replay now;
        // The names gathered since the start count, so a record that went stale in an earlier
        // change and still is need not be named again.
        for (int id : now.stale)
            EXPECT_TRUE(named.count(id)) << "record " << id << " went stale unnamed";
        // Stricter than the loop above: the program's stale records must equal the replay's, with
        // none extra.
        EXPECT_EQ(staleRecordIds(), QSet<int>(now.stale.begin(), now.stale.end()));
        staleSeen = std::max(staleSeen, int(now.stale.size()));
    }

    // Members are built in this order and destroyed in reverse, so the data directory outlasts
    // everything declared after it.
    testsupport::TempDataDir data;
    platform::ScriptedDialogs dialogs;
    testsupport::SchoolBuilder school;
    std::mt19937 rng{62};
    std::set<int> named;
    int saved = 0, missed = 0, leavesListed = 0, lessonsListed = 0, staleSeen = 0;
};

} // namespace

TEST_F(StaleTerm, EveryHeldLessonIsListedAndEveryStaleRecordNamed)
{
    ASSERT_TRUE(school.write());
    session::school().reload();
    run();
    QString replaced = "语甲";
    // Twelve rounds of 20 leaves make 240. Even rounds swap cells, rounds 1, 5 and 9 run the
    // school again, and 3, 7 and 11 replace a teacher. A fatal failure inside a helper only leaves
    // that helper, hence the checks in the loop conditions.
    for (int round = 0; round < 12 && !HasFatalFailure(); ++round) {
        for (int i = 0; i < 20 && !HasFatalFailure(); ++i)
            leave();
        switch (round % 4) {
        case 3: // a teacher replaced in 教师课程, then the school run again
            change([&] {
                const QString successor = QString("新语%1").arg(round);
                ASSERT_TRUE(testsupport::execute(
                    QString("update 教师课程 set 教师='%1' where 教师='%2'").arg(successor, replaced)));
                // Each replacement starts from the last one: 语甲 becomes 新语3, then 新语7, then 新语11.
                replaced = successor;
                session::school().reloadRules();
                run();
            });
            break;
        case 1:
            change([&] { run(); });
            break;
        default:
            for (int s = 0; s < 6; ++s)
                change([&] {
                    // Each swap gets its own watch. The picked cells may be empty or the same, and
                    // the result is not checked, as a swap without effect is still a valid case.
                    const QString cls = kClasses[int(rng() % kClasses.size())];
                    session::timetableStore().swap("高一", cls, 1 + int(rng() % 5), 1 + int(rng() % kPeriods),
                                                   1 + int(rng() % 5), 1 + int(rng() % kPeriods));
                });
        }
    }
    std::cout << "leaves listed " << leavesListed << " (" << lessonsListed << " lessons), saved " << saved
              << ", records named stale " << named.size() << ", most stale at once " << staleSeen
              << ", listings missing a held lesson " << missed << std::endl;
    // Without enough saved leaves and stale records the checks above would pass with little to
    // compare, so these floors keep the term meaningful.
    EXPECT_GT(saved, 100);
    EXPECT_GT(staleSeen, 10);
}
