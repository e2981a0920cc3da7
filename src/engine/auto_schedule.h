#pragma once
// The scheduling run: build an empty timetable, place the fixed lessons, the double
// lessons, the rest of those subjects, the combined classes and the subjects without
// doubles, repair clashes in two phases, save 课表 and report.

#include "breaches.h"
#include "datastore/rule_tables.h"
#include "lesson_balance.h"
#include "run_reporter.h"

#include <QList>
#include <QStringList>

namespace datastore {
class RuleSet;
class Timetable;
} // namespace datastore

namespace engine {

struct RunResult {
    enum class Outcome {
        Finished,   // placed and saved
        Cancelled,  // the user confirmed a cancel; nothing was saved
        Failed,     // the rules or the classes could not be read, or a fault stopped the run
        SaveFailed, // placed, but 课表 could not be saved (it is as it was)
        AlreadyRunning, // asked for while another run was going: nothing happened
    };
    Outcome outcome = Outcome::Failed;
    // Why a Failed run stopped: the rules had errors (their messages were shown), or
    // a fault no step foresaw.
    bool faultDuringRun = false;
    // Why a SaveFailed run's timetable was not saved (the database's own text).
    QString saveError;
    int lessonsPlaced = 0;     // cells holding a lesson
    int lessonsUnplaced = 0;   // weekly lessons left without a cell
    int lessonsOverPlaced = 0; // lessons placed beyond the weekly count
    std::vector<LessonGap> gaps; // the classes and subjects behind those two counts
    rules::RemainingTable remaining; // the run's own count of lessons still to place
    int clashCount = 0;        // clash cells the conflict report colours
    // Lessons left in a teacher-unavailable or blocked time, and their counts.
    std::vector<Breach> breaches;
    int lessonsInUnavailableTime = 0;
    int lessonsInBlockedTime = 0;
    // Rule rows the run left out because they cannot act, and blocked ranges past the
    // longest day: one line each, as the check before the run named them.
    QStringList rulesLeftOut;
    bool blocksPastDayEnd = false; // one of them is a blocked range past a day's end
    // What the audit of 课表 as stored found: 固定科目 and 合班科目 rows the timetable does
    // not honour (one line each, naming table, row, 编号 and why), classes whose grade
    // has no weekly counts (one entry a grade), and marks that are not so (none once the
    // run corrected them).
    QStringList rowsNotHonoured;
    QStringList classesWithoutWeekly;
    QStringList untrueMarks;
    qint64 elapsedMs = 0;
};

// The status line the run dialog shows for a result: the outcome, the lessons left
// over or placed too often, the lessons in times their rules forbid, the rule rows
// left out, and the time taken; empty for a cancelled run.
QString statusText(const RunResult &result);

// Every line the status line names or only counts, for a list of them all: the rows
// the stored timetable does not honour, marks that are not so, each class and subject
// off its weekly count, the grades without weekly counts, then the rule rows left out.
QStringList problemLines(const RunResult &result);

// How a class list is cut into groups of the double-lesson passes, given the number
// of double lessons that fit into a day: the sizes of the groups, in order.
QList<int> groupSizes(int classCount, int doubleSlotsPerDay);

} // namespace engine

namespace Module2 {

// Runs on the calling (user-interface) thread and fills `grid` (numbered in the
// rules' class registry); a finished run leaves the clash cells of the conflict
// report (ClashCells) in grid.Clashes() and has saved the timetable as 课表.
engine::RunResult AutoSchedule(const datastore::RuleSet &rules, datastore::Timetable &grid, engine::RunReporter &reporter);

} // namespace Module2
