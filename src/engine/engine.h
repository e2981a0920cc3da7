#pragma once
// The scheduling engine's procedures. A `Scheduler` works on one timetable under one
// rule set and keeps the run's own count of the lessons still to place; none of its
// procedures shows a message: a step that fails is skipped.

#include "datastore/name_match.h"
#include "datastore/rule_set.h"
#include "datastore/timetable.h"
#include "run_reporter.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace datastore {
class Database;
}

namespace Module2 {

// Exchanges two cells of one class; does nothing when the timetable lacks either cell.
// Windows swap through session::TimetableStore, which writes 课表 too.
void SwapCells(datastore::Timetable &grid, const QString &grade, const QString &cls, int day1, int period1, int day2,
               int period2);
// 1 for "星期一" … 7 for "星期日", 0 for anything else.
int WeekdayNumber(const QString &name);
// "星期一" for 1 … "星期日" for 7; empty for anything else.
QString WeekdayName(int day);
// Replaces 课表 by the timetable in one transaction; false (课表 unchanged) on failure,
// with the database's reason in `error`. Nothing is shown.
bool SaveTimetable(datastore::Database &db, const datastore::Timetable &grid, QString *error = nullptr);

// Placing one lesson of a class on one day.
struct DoubleEntry {
    QString subject, teacher;
    int period = 0;
    bool isEmpty() const { return period == 0; }
};

} // namespace Module2

namespace engine {

inline const QString kDouble = QStringLiteral("连堂课");
inline const QString kFixed = QStringLiteral("固定科目");
inline const QString kCombined = QStringLiteral("合班课");

inline QString joinCell(const QString &subject, const QString &teacher, const QString &status)
{
    return subject + QLatin1Char('_') + teacher + QLatin1Char('_') + status;
}

class Scheduler {
public:
    // The timetable's classes must be numbered in the rules' registry. Without a
    // reporter the run never yields.
    Scheduler(const datastore::RuleSet &rules, datastore::Timetable &grid, RunReporter *reporter = nullptr);

    const datastore::RuleSet &rules() const { return rules_; }
    datastore::Timetable &grid() { return grid_; }
    const datastore::Timetable &grid() const { return grid_; }
    // The lessons still to place, counted down from the rules' weekly lessons.
    const rules::RemainingTable &remaining() const { return remaining_; }

    int GetPeriodInfo(const QString &grade, int day, int kind) const { return rules_.GetPeriodInfo(grade, day, kind); }
    bool DecrementRemaining(const QString &grade, const QString &cls, const QString &subject, int amount)
    {
        return remaining_.decrement(grade, cls, subject, amount);
    }
    int GetRemainingPeriods(const QString &grade, const QString &cls, const QString &subject) const
    {
        return remaining_.count(grade, cls, subject);
    }

    // Cell swaps.
    void SwapCells(const QString &grade, const QString &cls, int day1, int period1, int day2, int period2)
    {
        Module2::SwapCells(grid_, grade, cls, day1, period1, day2, period2);
    }

    // Swap chains: relieve a teacher by moving his lessons within one day, at most 11 links.
    // Link: grade, class, period; or "NULL", "", "".
    QStringList FindChainLink(const QString &teacher, const QString &subject, const QStringList &chain, int day,
                              int periodsOfDay) const;
    // "OK", "" when the chain ends here; else subject and teacher of the lesson pushed
    // into the teacher's old period.
    QStringList SwapWithinDay(const QString &grade, const QString &cls, const QString &subject,
                              const QString &teacher, int day, int period, int periodsOfDay, bool isDouble);
    bool IsCellLocked(const QString &grade, const QString &cls, int day, int period, const QStringList &statuses);
    bool RepairChain(const QString &grade, QStringList &chain, const QString &subject, const QString &teacher, int day,
                     int period, int periodsOfDay, bool isDouble, int &depth, bool &success);

    // Free periods of the class that day in order; {0} when none or when the subject is
    // already on that day.
    QList<int> FreePeriodsOfDay(const QString &grade, const QString &cls, const QString &subject, int day,
                                int periodCount);
    void SetCell(const QString &grade, const QString &cls, const QString &subject, const QString &teacher, int day,
                 int period, const QString &status);
    // The day's double-lesson cells in period order; one empty entry when there are none.
    QList<Module2::DoubleEntry> ListDoublesOfDay(const QString &grade, const QString &cls, int day, int periodCount);
    bool PlaceDoubleFromList(const QString &grade, const QString &cls, const QString &subject,
                             const QString &teacher, int day, const QList<int> &freePeriods);
    bool PlaceLessonOnDay(const QString &grade, const QString &cls, const QString &subject, const QString &teacher,
                          int doubles, int day, const QString &status);

    // Spreading one subject's lessons of one teacher over the week for a group of classes.
    int ChooseStartDay(const QStringList &grades, const QStringList &classes, const QString &subject, int mode);
    bool IsDayFeasible(const QStringList &grades, const QStringList &classes, const QString &subject, int day,
                       int need);
    void PlaceSubjectLessons(const QString &subject, QStringList &grades, QStringList &classes,
                             const QString &teacher, int count, int &doubles, bool firstPass);

    // The fixed lessons of 固定科目, before anything else is placed.
    void PlaceFixedSubjects();
    // One common slot for every row of 合班科目. Names that are not classes of the row's
    // grade take no part; the result names each such row and its names, one line a row.
    QStringList PlaceCombinedClasses();
    // Gives the status 合班课 to every lesson that shares its time, subject and teacher
    // with another class of its 合班科目 row: the later passes and the repairs place
    // such lessons too, and the windows guard them only by their status. Fixed and
    // double lessons keep theirs.
    void MarkCombinedLessons();

    // Removes one clash group's clash by exchanging lessons within a class: a double
    // lesson with another morning double (isDouble), or a single lesson with a partner
    // on the same day, another day or the same half of the day. True when an exchange
    // was made.
    bool RepairDoubleClash(const QStringList &grades, const QStringList &classes, const QString &subject,
                           const QString &teacher, int day, int period, bool isDouble);
    // Moves the lesson of a cell out of a teacher-unavailable or blocked time: into free
    // cells of its class, else with the exchanges of a clash (a double lesson as a
    // whole). Fixed and combined lessons stay. True when the lesson moved.
    bool RepairBreach(const datastore::ClassRef &cls, int day, int period);

    // Short forms for reading cells and asking the rule lookups by class number.
    // A cell the timetable does not hold reads as free ("").
    const QString &cellText(const datastore::ClassRef &cls, int day, int period) const
    {
        const QString *v = grid_.Cell(cls.id, day, period);
        return v ? *v : none_;
    }
    bool isBlocked(const datastore::ClassRef &cls, const QString &subject, int day, int period) const
    {
        return rules_.IsSlotBlocked(cls.id, subject, day, period);
    }
    bool isBusy(const QString &subject, const QString &teacher, int day, int period) const
    {
        return rules_.IsTeacherBusy(grid_, subject, teacher, day, period);
    }
    datastore::ClassRef classRef(const QString &grade, const QString &cls) const { return grid_.classes().ref(grade, cls); }
    void yieldToEventLoop()
    {
        if (reporter_)
            reporter_->yieldToEventLoop();
    }

private:
    const datastore::RuleSet &rules_;
    datastore::Timetable &grid_;
    RunReporter *reporter_;
    rules::RemainingTable remaining_;
    const QString none_;
};

} // namespace engine
