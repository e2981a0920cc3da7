#include "auto_schedule.h"

#include "clashes.h"
#include "datastore/database.h"
#include "datastore/rule_load.h"
#include "datastore/timetable_load.h"
#include "engine.h"
#include "lesson_balance.h"
#include "timetable_audit.h"

#include <QElapsedTimer>

using namespace engine;

namespace {

// Both placement queries join each teaching row with the rows of 临时课时 of its grade
// and subject, and rank by how many joined rows a group has. 临时课时 is read with its
// classes counted rather than one row per class: the same groups and the same ranks,
// from a join a twentieth of the size.
#define WEEKLY_COUNTS_OF_GRADES                                                                                    \
    "(select 年级,科目,课时,连堂课,主副课,count(*) as n from 临时课时 group by 年级,科目,课时,连堂课,主副课) as b"
#define JOINED_ROWS "sum(b.n * (a.班级 is not null))"

// The double-lesson query: one row per subject and teacher (and weekly and double
// counts) of the subjects with double lessons, main subjects first. A teacher whose
// grades ask for different weekly counts has several rows; the order ends on the
// weekly count (the larger first), so it never depends on how SQLite happens to run
// the query.
const QString kDoubleQuery = QStringLiteral(
    "Select a.科目, a.教师, b.课时, b.连堂课, b.主副课 from 教师课程 as a," WEEKLY_COUNTS_OF_GRADES " where "
    "a.年级=b.年级 and a.科目=b.科目 and b.连堂课>0 group by a.科目,a.教师,b.课时,b.连堂课,b.主副课 "
    "order by b.主副课 COLLATE ZH desc,b.连堂课 DESC, " JOINED_ROWS " DESC, a.科目 COLLATE ZH, a.教师 COLLATE ZH, "
    "b.课时 DESC");

// The single-lesson query: one row per class of the subjects without double lessons;
// the rows of one subject and teacher come together.
const QString kSingleQuery = QStringLiteral(
    "Select a.科目, a.教师,a.年级,a.班级, b.课时, b.连堂课, b.主副课 from 教师课程 as a," WEEKLY_COUNTS_OF_GRADES " where "
    "a.年级=b.年级 and a.科目=b.科目 and b.连堂课=0 group by a.科目,a.教师,a.年级,a.班级,b.课时,b.连堂课,b.主副课 "
    "order by b.主副课 COLLATE ZH desc, b.连堂课 DESC," JOINED_ROWS " DESC, a.科目 COLLATE ZH, a.教师 COLLATE ZH, "
    "a.年级 COLLATE ZH, a.班级 COLLATE ZH");

#undef WEEKLY_COUNTS_OF_GRADES
#undef JOINED_ROWS

struct ClassList {
    QStringList grades, classes;
};

// The classes of every subject and teacher of 教师课程, each list in class order (rows
// of one class in table order): read once per run.
QHash<QString, ClassList> classLists(datastore::Database &db)
{
    QHash<QString, ClassList> lists;
    auto rs = db.OpenRecordset(
        QStringLiteral("select 科目,教师,年级,班级 from 教师课程 order by 科目,教师,班级 COLLATE ZH, rowid"));
    for (int r = 0; rs && r < rs->RecordCount(); ++r) {
        ClassList &list = lists[rs->TextAt(r, 0) + QLatin1Char('_') + rs->TextAt(r, 1)];
        list.grades << rs->TextAt(r, 2);
        list.classes << rs->TextAt(r, 3);
    }
    return lists;
}

// One call per group of the class list, each with its own copy of the double count.
void placeInGroups(Scheduler &s, const QString &subject, const QString &teacher, const ClassList &list, int count,
                   int doubles)
{
    int start = 0;
    for (int size : groupSizes(int(list.classes.size()), s.rules().DoubleSlotsPerDay())) {
        QStringList grades = list.grades.mid(start, size), classList = list.classes.mid(start, size);
        int ownDoubles = doubles;
        s.PlaceSubjectLessons(subject, grades, classList, teacher, count, ownDoubles, true);
        start += size;
    }
}

struct ClashGroup {
    QStringList grades, classes;
    QString subject, teacher;
    int day = 0, period = 0;
    bool isDouble = false;
};

// Consecutive clash cells of one teacher at one slot (or, for double lessons, on one
// day) form a group.
std::vector<ClashGroup> clashGroups(const platform::OrderedDict<> &cells)
{
    std::vector<ClashGroup> groups;
    QStringView firstTeacher, firstDay, firstPeriod;
    for (const auto &kv : cells) {
        const QStringView key = kv.first, value = kv.second;
        const QStringView teacher = names::part(value, 1), status = names::part(value, 2);
        const QStringView day = names::part(key, 2), period = names::part(key, 3);
        const bool joins = !groups.empty() && teacher == firstTeacher && day == firstDay
            && (status == kDouble || period == firstPeriod);
        if (!joins) {
            ClashGroup g;
            g.subject = names::part(value, 0).toString();
            g.teacher = teacher.toString();
            g.day = day.toInt();
            g.period = period.toInt();
            groups.push_back(g);
            firstTeacher = teacher;
            firstDay = day;
            firstPeriod = period;
        }
        ClashGroup &g = groups.back();
        g.grades << names::part(key, 0).toString();
        g.classes << names::part(key, 1).toString();
        g.isDouble = status == kDouble;
    }
    return groups;
}

class Run {
public:
    Run(const datastore::RuleSet &rules, datastore::Timetable &grid, RunReporter &reporter)
        : rules_(rules), grid_(grid), db_(rules.Database()), reporter_(reporter), s_(rules, grid, &reporter)
    {
    }

    // False when the user confirmed a cancel request.
    bool goOn()
    {
        if (!reporter_.cancelRequested())
            return true;
        if (reporter_.confirmCancel(QStringLiteral("你确定要取消排课吗?"), QStringLiteral("取消排课")))
            return false;
        reporter_.setCancelRequested(false);
        return true;
    }

    // Rounds of repairs: the chain phase moves clashing lessons within their day; the
    // exchange phase exchanges clashing lessons, and lessons in a teacher-unavailable
    // or blocked time, with other lessons of their class.
    bool repairPhase(bool exchange)
    {
        for (int round = 0; round <= 5; ++round) {
            if (!goOn())
                return false;
            grid_.Clashes() = Module2::FindTeacherClashes(rules_, grid_);
            const std::vector<Breach> breaches = exchange ? findBreaches(rules_, grid_) : std::vector<Breach>{};
            if (grid_.Clashes().isEmpty() && breaches.empty())
                break;
            for (const ClashGroup &g : clashGroups(grid_.Clashes())) {
                if (exchange) {
                    s_.RepairDoubleClash(g.grades, g.classes, g.subject, g.teacher, g.day, g.period, g.isDouble);
                } else {
                    QStringList chain{g.classes[0]};
                    int depth = 0;
                    bool success = false;
                    s_.RepairChain(g.grades[0], chain, g.subject, g.teacher, g.day, g.period,
                                   s_.GetPeriodInfo(g.grades[0], g.day, 1), g.isDouble, depth, success);
                }
            }
            // The clash repairs may have moved these lessons already: each is looked at anew.
            for (const Breach &b : breaches)
                s_.RepairBreach(s_.classRef(b.grade, b.cls), b.day, b.period);
        }
        return true;
    }

    // The subjects with double lessons: their doubles first, then the rest of them,
    // less the lessons the combined classes will take.
    bool doublePasses()
    {
        auto rows = db_.OpenRecordset(kDoubleQuery);
        reporter_.setProgressMaximum(100);
        reporter_.setProgressValue(0);
        reporter_.setProgressVisible(true);
        lists_ = classLists(db_);
        // Each subject and teacher once, in the order of its first row, with the most
        // doubles any of its grades asks for: a class takes only its own grade's doubles.
        QHash<QString, int> mostDoubles;
        for (int r = 0; rows && r < rows->RecordCount(); ++r) {
            const QString subject = rows->TextAt(r, 0), teacher = rows->TextAt(r, 1);
            const QString key = subject + QLatin1Char('_') + teacher;
            if (!doubleSubjects_.contains(key)) {
                doubleKeys_ << key;
                doubleSubjects_.insert(key, {subject, teacher});
            }
            mostDoubles[key] = std::max(mostDoubles.value(key), rows->TextAt(r, 3).toInt());
        }
        for (const QString &key : doubleKeys_) {
            if (!goOn())
                return false;
            if (const int doubles = mostDoubles.value(key); doubles > 0)
                placeInGroups(s_, doubleSubjects_[key].first, doubleSubjects_[key].second, lists_.value(key),
                              2 * doubles, doubles);
        }
        reporter_.setProgressValue(25);
        if (!repairPhase(false))
            return false;
        const std::vector<Reserved> reserved = combinedLessons();
        for (const Reserved &r : reserved)
            s_.DecrementRemaining(r.grade, r.cls, r.subject, r.lessons);
        const bool done = restOfDoubleSubjects();
        for (const Reserved &r : reserved)
            s_.DecrementRemaining(r.grade, r.cls, r.subject, -r.lessons);
        return done;
    }

    // The lessons of the subjects with doubles still to place, for each subject and
    // teacher as many turns as its classes need.
    bool restOfDoubleSubjects()
    {
        for (const QString &key : doubleKeys_) {
            if (!goOn())
                return false;
            const QString &subject = doubleSubjects_[key].first;
            const ClassList list = lists_.value(key);
            int count = 0;
            for (int i = 0; i < list.classes.size(); ++i)
                count = std::max(count, s_.GetRemainingPeriods(list.grades[i], list.classes[i], subject));
            if (count > 0)
                placeInGroups(s_, subject, doubleSubjects_[key].second, list, count, 0);
        }
        return true;
    }

    struct Reserved {
        QString grade, cls, subject;
        int lessons;
    };
    // One lesson for each class of each row of 合班科目.
    std::vector<Reserved> combinedLessons() const
    {
        std::vector<Reserved> out;
        for (const auto &kv : rules_.CombinedClasses()) {
            const QString grade = names::part(kv.first, 0).toString(), subject = names::part(kv.first, 1).toString();
            for (const QString &cls : names::classList(kv.second))
                if (grid_.classes().find(grade, cls) >= 0)
                    out.push_back({grade, cls, subject, 1});
        }
        return out;
    }

    bool singlePass()
    {
        auto rows = db_.OpenRecordset(kSingleQuery);
        const int n = rows ? rows->RecordCount() : 0;
        int r = 0;
        while (r < n) {
            if (!goOn())
                return false;
            const QString subject = rows->TextAt(r, 0), teacher = rows->TextAt(r, 1);
            QStringList grades{rows->TextAt(r, 2)}, classList{rows->TextAt(r, 3)};
            int doubles = rows->TextAt(r, 5).toInt();
            int count = s_.GetRemainingPeriods(grades[0], classList[0], subject);
            ++r;
            if (count <= 0)
                continue;
            for (; r < n && rows->TextAt(r, 1) == teacher && rows->TextAt(r, 0) == subject; ++r) {
                grades << rows->TextAt(r, 2);
                classList << rows->TextAt(r, 3);
            }
            for (int i = 0; i < classList.size(); ++i)
                count = std::max(count, s_.GetRemainingPeriods(grades[i], classList[i], subject));
            s_.PlaceSubjectLessons(subject, grades, classList, teacher, count, doubles, false);
        }
        return true;
    }

    RunResult run()
    {
        QElapsedTimer clock;
        clock.start();
        RunResult result;
        auto finish = [&](RunResult::Outcome outcome) {
            result.outcome = outcome;
            result.elapsedMs = clock.elapsed();
            return result;
        };
        // Both steps speak before the run stops, so every fault of the data is named.
        const bool prepared = Module2::PrepareRun(rules_, grid_, &result.saveError);
        // A database that refuses the run's work table refuses its timetable too.
        if (!result.saveError.isEmpty())
            return finish(RunResult::Outcome::SaveFailed);
        if (rules_.LoadFailures() > 0 || !prepared)
            return finish(RunResult::Outcome::Failed);
        s_.PlaceFixedSubjects();
        if (!doublePasses())
            return finish(RunResult::Outcome::Cancelled);
        // Names that are no classes of a row's grade are left out; the check before the
        // run has named them for the completion text.
        s_.PlaceCombinedClasses();
        // What the combined classes could not take goes where it fits.
        if (!restOfDoubleSubjects())
            return finish(RunResult::Outcome::Cancelled);
        reporter_.setProgressValue(50);
        if (!singlePass())
            return finish(RunResult::Outcome::Cancelled);
        reporter_.setProgressValue(80);
        if (!repairPhase(true))
            return finish(RunResult::Outcome::Cancelled);
        reporter_.setProgressValue(90);
        s_.MarkCombinedLessons();
        // The rows as the audit reads them: the marks are made true before the save,
        // and what the run says is judged from 课表 once saved.
        AuditRules auditRules;
        const bool rulesRead = auditRules.read(db_, rules_);
        if (rulesRead)
            correctMarks(auditRules, grid_);
        const bool saved = Module2::SaveTimetable(db_, grid_, &result.saveError);
        grid_.Clashes() = Module2::ClashCells(rules_, grid_);
        reporter_.setProgressValue(100);
        for (int i = 0; i < grid_.Count(); ++i)
            if (!datastore::isFreeCell(grid_.ItemAt(i)) && !names::part(grid_.ItemAt(i), 0).isEmpty())
                ++result.lessonsPlaced;
        StoredTimetable stored;
        if (saved && rulesRead && readStoredTimetable(db_, stored)) {
            AuditFindings audit = auditTimetable(db_, auditRules, stored);
            result.gaps = std::move(audit.gaps);
            result.rowsNotHonoured = std::move(audit.rowsNotHonoured);
            result.classesWithoutWeekly = std::move(audit.classesWithoutWeekly);
            result.untrueMarks = std::move(audit.untrueMarks);
        } else {
            result.gaps = lessonGaps(rules_, grid_);
        }
        const GapTotals totals = engine::totals(result.gaps);
        result.lessonsUnplaced = totals.unplaced;
        result.lessonsOverPlaced = totals.overPlaced;
        result.clashCount = grid_.Clashes().Count();
        result.breaches = findBreaches(rules_, grid_);
        result.lessonsInUnavailableTime = countOf(result.breaches, Breach::Kind::TeacherUnavailable);
        result.lessonsInBlockedTime = countOf(result.breaches, Breach::Kind::Blocked);
        result.remaining = s_.remaining();
        return finish(saved ? RunResult::Outcome::Finished : RunResult::Outcome::SaveFailed);
    }

private:
    const datastore::RuleSet &rules_;
    datastore::Timetable &grid_;
    datastore::Database &db_;
    RunReporter &reporter_;
    Scheduler s_;
    QHash<QString, ClassList> lists_;
    QStringList doubleKeys_; // subject_teacher of the subjects with doubles, in query order
    QHash<QString, std::pair<QString, QString>> doubleSubjects_;
};

} // namespace

namespace engine {

QList<int> groupSizes(int n, int perDay)
{
    if (n <= perDay || perDay <= 0)
        return {n};
    const int groups = int(double(n) / perDay + 0.9);
    const int size = n / groups;
    QList<int> sizes(groups - 1, size);
    sizes.append(n - (groups - 1) * size);
    return sizes;
}

} // namespace engine

namespace Module2 {

RunResult AutoSchedule(const datastore::RuleSet &rules, datastore::Timetable &grid, RunReporter &reporter)
{
    // A fault no step foresaw ends the run with a message, never the program.
    try {
        return Run(rules, grid, reporter).run();
    } catch (const std::exception &e) {
        ruleload::report(QStringLiteral("排课时出错：") + QString::fromUtf8(e.what()));
        RunResult result;
        result.faultDuringRun = true;
        return result;
    }
}

} // namespace Module2
