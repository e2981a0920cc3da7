// A random term: leaves saved (covers and swaps), then swaps in 课表, lessons written
// as the manual entry writes them, runs, and a teacher replaced (in 教师课程 or by an
// import) and run again, then later leaves. A replay of its own (课表, then 调代课表
// record by record) judges every record from all three sides: its lesson must stand
// where it names it, its substitute or partner must be at school and free then, and
// every lesson the absent teacher still holds on a leave day is uncovered. Every
// change must name exactly what it made untrue, the query marks must match, every
// lesson a teacher holds on a leave day is listed, and following the advice (listing
// each such leave again and saving) brings every leave back to arranged with no
// duplicate record.

#include "substitutes_fixture.h"

#include "engine/run_reporter.h"
#include "exchange/import_pass.h"
#include "exchange/import_sheets.h"
#include "platform/workbook/workbook_reader.h"
#include "platform/workbook/workbook_writer.h"
#include "session/timetable_store.h"
#include "substitutes/leave_grid.h"
#include "substitutes/leave_records.h"
#include "substitutes/lesson_plan.h"
#include "substitutes/plan_judgement.h"
#include "substitutes/proposals.h"
#include "support/table_rows.h"

#include <QRegularExpression>
#include <iostream>
#include <map>
#include <random>
#include <set>

using namespace substitutes;

namespace {

const QDate kMonday(2014, 3, 10);
constexpr int kWeeks = 4, kPeriods = 6;
const QStringList kClasses{"1班", "2班", "3班", "4班"};

struct Held {
    QString teacher, subject;
    QString from; // the absent teacher whose record handed it over; empty: as in 课表
};
using Slot = std::tuple<QString, QDate, int>; // class, date, period

struct Leave {
    QString teacher;
    QDate start, end;
    std::vector<int> ids;
};

// The term as 课表 and the records leave it, replayed plainly.
class Replay {
public:
    Replay()
    {
        const platform::RecordsetPtr cells = Module1::OpenRecordset("select 班级,星期,节数,科目,教师 from 课表");
        for (int r = 0; cells && r < cells->RecordCount(); ++r)
            if (!cells->TextAt(r, 4).isEmpty())
                base_[{cells->TextAt(r, 0), cells->TextAt(r, 1).toInt(), cells->TextAt(r, 2).toInt()}] = {
                    cells->TextAt(r, 4), cells->TextAt(r, 3), {}};
        // Every leave of the term is whole-day.
        const platform::RecordsetPtr rs = Module1::OpenRecordset(
            "select ID,调代类型,班级,原上课日期,节数,教师,科目,调课教师,调课科目,新上课日期,调课节数,请假起始日期,"
            "请假结束日期 from 调代课表 order by ID");
        for (int r = 0; rs && r < rs->RecordCount(); ++r) {
            auto f = [&](int c) { return rs->TextAt(r, c); };
            const int id = f(0).toInt();
            const QString teacher = f(5), cover = f(7);
            const QDate start = QDate::fromString(f(11).left(10), Qt::ISODate);
            const QDate end = QDate::fromString(f(12).left(10), Qt::ISODate);
            away_[teacher].push_back({start, end});
            const QString leaveKey = teacher + start.toString() + end.toString();
            if (!leaveIndex_.contains(leaveKey)) {
                leaveIndex_.insert(leaveKey, int(leaves.size()));
                leaves.push_back({teacher, start, end, {}});
            }
            leaves[size_t(leaveIndex_[leaveKey])].ids.push_back(id);
            if (f(4).toInt() <= 0)
                continue;
            lessonRecords.push_back({teacher, f(2), QDate::fromString(f(3).left(10), Qt::ISODate), f(4).toInt()});
            const Slot own{f(2), QDate::fromString(f(3).left(10), Qt::ISODate), f(4).toInt()};
            const Slot theirs{f(2), QDate::fromString(f(9).left(10), Qt::ISODate), f(10).toInt()};
            const bool swap = f(1) == "调课";
            const Held mine = holder(own), partners = holder(theirs);
            const bool stands = mine.teacher == teacher && mine.subject == f(6)
                                && (!swap || (partners.teacher == cover && partners.subject == f(8)));
            const bool coverFree = cover.isEmpty() || free(cover, own, teacher);
            const bool absentFree = !swap || free(teacher, theirs, cover);
            if (!stands || !coverFree || !absentFree) {
                untrue.insert(id);
                continue;
            }
            if (swap)
                changed_[theirs] = {teacher, f(6), cover};
            changed_[own] = {cover, swap ? f(8) : f(6), teacher};
        }
        for (const Leave &l : leaves)
            for (QDate day = l.start; day <= l.end; day = day.addDays(1))
                for (const Slot &s : lessonsOf(l.teacher, day))
                    if (day.dayOfWeek() <= 5)
                        uncovered.insert(key(l.teacher, s));
    }

    Held holder(const Slot &s) const
    {
        if (const auto it = changed_.find(s); it != changed_.end())
            return it->second;
        const auto it = base_.find({std::get<0>(s), std::get<1>(s).dayOfWeek(), std::get<2>(s)});
        return it == base_.end() ? Held{} : it->second;
    }
    std::vector<Slot> lessonsOf(const QString &teacher, const QDate &day) const
    {
        std::vector<Slot> out;
        for (const QString &cls : kClasses)
            for (int p = 1; p <= kPeriods; ++p)
                if (holder({cls, day, p}).teacher == teacher)
                    out.push_back({cls, day, p});
        return out;
    }
    static QString key(const QString &teacher, const Slot &s)
    {
        return teacher + "|" + std::get<0>(s) + "|" + std::get<1>(s).toString(Qt::ISODate) + "|"
               + QString::number(std::get<2>(s));
    }
    bool incomplete(const Leave &l) const
    {
        for (QDate day = l.start; day <= l.end; day = day.addDays(1))
            for (const Slot &s : lessonsOf(l.teacher, day))
                if (uncovered.count(key(l.teacher, s)))
                    return true;
        return false;
    }

    std::set<int> untrue;
    std::set<QString> uncovered; // teacher|class|date|period
    std::vector<Leave> leaves;
    struct LessonRecord {
        QString teacher, cls;
        QDate date;
        int period;
    };
    std::vector<LessonRecord> lessonRecords;

private:
    // At school (no leave saved so far covers the day) and holding no lesson then but
    // the ones `from` handed over at that time (one lesson for several classes).
    bool free(const QString &teacher, const Slot &at, const QString &from) const
    {
        for (const auto &[start, end] : away_.value(teacher))
            if (start <= std::get<1>(at) && std::get<1>(at) <= end)
                return false;
        for (const QString &cls : kClasses) {
            const Held h = holder({cls, std::get<1>(at), std::get<2>(at)});
            if (h.teacher == teacher && (h.from.isEmpty() || h.from != from))
                return false;
        }
        return true;
    }

    std::map<std::tuple<QString, int, int>, Held> base_;
    std::map<Slot, Held> changed_;
    QHash<QString, std::vector<std::pair<QDate, QDate>>> away_;
    QHash<QString, int> leaveIndex_;
};

class PlanTerm : public ::testing::Test {
protected:
    PlanTerm()
    {
        school.week("高一", {6, 6, 6, 6, 6}, 3, 3);
        const std::vector<std::tuple<const char *, int, const char *>> subjects{
            {"语文", 5, "主"}, {"数学", 5, "主"}, {"英语", 4, "主"}, {"物理", 3, "主"}, {"体育", 2, "副"}};
        for (const auto &[name, weekly, mark] : subjects)
            school.subject("高一", name, weekly, 0, mark);
        for (int c = 0; c < kClasses.size(); ++c) {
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

    // 教师课程 with one teacher renamed, imported from a workbook as the import window
    // imports it.
    void importRenamed(const QString &from, const QString &to)
    {
        platform::WorkbookWriter writer;
        platform::SheetWriter &sheet = writer.addSheet("教师课程");
        const QStringList header{"ID", "年级", "班级", "科目", "教师"};
        for (int c = 0; c < header.size(); ++c)
            sheet.setText(1, c + 1, header[c]);
        const std::vector<QStringList> rows = testsupport::tableRows("教师课程");
        for (size_t r = 0; r < rows.size(); ++r) {
            sheet.setNumber(int(r) + 2, 1, rows[r][0].toDouble());
            for (int c = 1; c < 5; ++c)
                sheet.setText(int(r) + 2, c + 1, c == 4 && rows[r][c] == from ? to : rows[r][c]);
        }
        QString error;
        const QString path = data.file("renamed.xlsx");
        ASSERT_TRUE(writer.save(path, &error)) << error.toStdString();
        platform::WorkbookReader book;
        ASSERT_TRUE(book.open(path));
        int index = 0;
        while (exchange::importSheets().at(size_t(index)).name != QString("教师课程"))
            ++index;
        const exchange::SheetImport imported = exchange::importSheet(book, index, {}, QStringList{"教师课程"});
        ASSERT_EQ(imported.outcome, exchange::SheetImport::Outcome::Imported) << imported.error.toStdString();
        session::school().reloadRules();
    }

    QStringList teachers() const
    {
        QStringList out;
        const platform::RecordsetPtr rs = Module1::OpenRecordset("select distinct 教师 from 教师课程 order by 教师");
        for (int r = 0; rs && r < rs->RecordCount(); ++r)
            out << rs->TextAt(r, 0);
        return out;
    }

    // The leave listed as the window lists it, every period of the day.
    static LeaveListing listing(LeaveMode mode, const QString &teacher, const QDate &start, const QDate &end,
                                const LessonPlan &week)
    {
        LeaveRequest request;
        request.mode = mode;
        request.teacher = teacher;
        request.start = start;
        request.end = end;
        request.firstPeriod = 1;
        request.lastPeriod = kPeriods;
        return listLeaveLessons(request, week);
    }

    // One random one-day leave: listed, checked against the replay, proposed and saved.
    void leave()
    {
        const QStringList names = teachers();
        const LeaveMode mode = rng() % 3 == 0 ? LeaveMode::Swap : LeaveMode::Substitute;
        const QString teacher = names[int(rng() % names.size())];
        const QDate start = kMonday.addDays(7 * int(rng() % kWeeks) + int(rng() % 5));
        const QDate end = start;
        const std::optional<LessonPlan> week = LessonPlan::load();
        ASSERT_TRUE(week);
        LeaveListing listed = listing(mode, teacher, start, end, *week);
        std::set<QString> shown, held;
        const int dateCol = mode == LeaveMode::Swap ? col::SwapDate : col::SubDate;
        for (size_t r = 1; r < listed.rows.size(); ++r)
            shown.insert(listed.rows[r][col::Class] + " " + listed.rows[r][dateCol] + " " + listed.rows[r][col::Period]);
        const Replay replay;
        for (QDate day = start; day <= end; day = day.addDays(1))
            for (const Slot &s : replay.lessonsOf(teacher, day))
                held.insert(std::get<0>(s) + " " + slashDate(day) + " " + QString::number(std::get<2>(s)));
        EXPECT_EQ(shown, held) << teacher.toStdString() << " " << start.toString().toStdString();
        ++leavesListed;
        if (mode == LeaveMode::Swap)
            autoSwap(listed.rows, listed.candidates, end, [](const QString &) { return 5; });
        else
            autoSubstitute(listed.rows, listed.candidates);
        const LeavePeriod period{teacher, start, end, "因病", LeaveRange{}};
        if (saveLeaveRecords(mode, listed.rows, period, *week).status == SaveResult::Saved)
            ++saved;
    }

    // What a message names: the records by number, the uncovered lessons by teacher,
    // class, date and period.
    static std::pair<std::set<int>, std::set<QString>> namedIn(const QStringList &lines)
    {
        static const QRegularExpression record("^编号(\\d+) ");
        static const QRegularExpression lesson("^(\\S+) 请假 \\S+ 至 \\S+: (\\S+) \\S+ (\\S+) 第(\\d+)节 没有人代课或调课$");
        std::pair<std::set<int>, std::set<QString>> named;
        for (const QString &line : lines) {
            if (const auto m = record.match(line); m.hasMatch())
                named.first.insert(m.captured(1).toInt());
            else if (const auto l = lesson.match(line); l.hasMatch())
                named.second.insert(l.captured(1) + "|" + l.captured(2) + "|" + l.captured(3) + "|" + l.captured(4));
        }
        return named;
    }

    // A change of 课表 between the watch and its word, as the windows make it: it names
    // exactly what became untrue, and the query marks agree with the replay.
    template <typename Change>
    void change(Change makeIt)
    {
        const Replay before;
        const SavedPlanWatch watch;
        makeIt();
        const platform::LongList said = watch.afterChange();
        const auto [records, lessons] = namedIn(said.details);
        const Replay now;
        std::set<int> newlyUntrue;
        for (int id : now.untrue)
            if (!before.untrue.count(id))
                newlyUntrue.insert(id);
        std::set<QString> newlyUncovered;
        for (const QString &k : now.uncovered)
            if (!before.uncovered.count(k))
                newlyUncovered.insert(k);
        EXPECT_EQ(records, newlyUntrue);
        EXPECT_EQ(lessons, newlyUncovered);
        EXPECT_EQ(said.text.isEmpty(), newlyUntrue.empty() && newlyUncovered.empty());
        namedRecords += int(records.size());
        namedLessons += int(lessons.size());
        ++changes;
        checkMarks(now);
    }

    // The record query marks every untrue record and every record of an incomplete
    // leave, and nothing else.
    void checkMarks(const Replay &now)
    {
        std::set<int> expected(now.untrue);
        for (const Leave &l : now.leaves)
            if (now.incomplete(l))
                expected.insert(l.ids.begin(), l.ids.end());
        const QHash<int, QString> marks = judgeSavedPlan().value().marks();
        EXPECT_EQ(std::set<int>(marks.keyBegin(), marks.keyEnd()), expected);
        mostMarked = std::max(mostMarked, int(expected.size()));
    }

    // The advice of the message followed: every leave with an untrue record or an
    // uncovered lesson listed again with its own teacher and dates, proposed and saved.
    void followAdvice()
    {
        const Replay before;
        for (const Leave &l : before.leaves) {
            bool needed = before.incomplete(l);
            for (int id : l.ids)
                needed = needed || before.untrue.count(id);
            if (!needed)
                continue;
            const std::optional<LessonPlan> week = LessonPlan::load();
            ASSERT_TRUE(week);
            LeaveListing listed = listing(LeaveMode::Substitute, l.teacher, l.start, l.end, *week);
            autoSubstitute(listed.rows, listed.candidates);
            const SaveResult result = saveLeaveRecords(LeaveMode::Substitute, listed.rows,
                                                       {l.teacher, l.start, l.end, "因病", LeaveRange{}}, *week);
            EXPECT_EQ(result.status, SaveResult::Saved) << result.error.toStdString();
            ++leavesMended;
        }
        const Replay after;
        EXPECT_TRUE(after.untrue.empty()) << after.untrue.size() << " records still untrue";
        EXPECT_TRUE(after.uncovered.empty()) << after.uncovered.size() << " lessons still uncovered";
        std::set<QString> lessons;
        for (const auto &r : after.lessonRecords)
            EXPECT_TRUE(lessons.insert(Replay::key(r.teacher, {r.cls, r.date, r.period})).second)
                << "a duplicate record of " << Replay::key(r.teacher, {r.cls, r.date, r.period}).toStdString();
        checkMarks(after);
    }

    testsupport::TempDataDir data;
    platform::ScriptedDialogs dialogs;
    testsupport::SchoolBuilder school;
    std::mt19937 rng{66};
    int saved = 0, leavesListed = 0, changes = 0, namedRecords = 0, namedLessons = 0, mostMarked = 0, leavesMended = 0;
};

} // namespace

TEST_F(PlanTerm, EveryChangeNamesWhatItMadeUntrueAndTheAdviceMendsEveryLeave)
{
    ASSERT_TRUE(school.write());
    session::school().reload();
    run();
    QString replaced = "语甲";
    for (int round = 0; round < 16 && !HasFatalFailure(); ++round) {
        for (int i = 0; i < 16 && !HasFatalFailure(); ++i)
            leave();
        switch (round % 4) {
        case 3: // a teacher replaced in 教师课程 (by hand or by an import), then the school run again
            change([&] {
                const QString successor = QString("新语%1").arg(round);
                if (round % 8 == 7) {
                    importRenamed(replaced, successor);
                } else {
                    ASSERT_TRUE(testsupport::execute(
                        QString("update 教师课程 set 教师='%1' where 教师='%2'").arg(successor, replaced)));
                    session::school().reloadRules();
                }
                replaced = successor;
                run();
            });
            break;
        case 1:
            change([&] { run(); });
            break;
        default:
            for (int s = 0; s < 8; ++s)
                change([&] {
                    const QString cls = kClasses[int(rng() % kClasses.size())];
                    const int day = 1 + int(rng() % 5), period = 1 + int(rng() % kPeriods);
                    if (s % 4 != 3) {
                        session::timetableStore().swap("高一", cls, day, period, 1 + int(rng() % 5),
                                                       1 + int(rng() % kPeriods));
                        return;
                    }
                    // A lesson written by hand, as the manual entry writes it.
                    const QStringList names = teachers();
                    const QString teacher = names[int(rng() % names.size())];
                    ASSERT_TRUE(session::timetableStore().setLessons(
                        {{"高一", cls, day, period, "物理", teacher, QString()}}));
                });
        }
        if (round % 4 == 2)
            followAdvice();
    }
    followAdvice();
    std::cout << "leaves listed " << leavesListed << ", saved " << saved << ", changes " << changes
              << ", records named untrue " << namedRecords << ", leave lessons named uncovered " << namedLessons
              << ", most records marked at once " << mostMarked << ", leaves mended " << leavesMended << std::endl;
    EXPECT_GT(saved, 100);
    EXPECT_GT(namedRecords, 50);
    EXPECT_GT(namedLessons, 50);
}
