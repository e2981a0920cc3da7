#pragma once
// The scheduling engine's procedures. Every procedure works on the grid model and the
// rule maps of the data store; none shows a message: a step that fails is skipped.

#include "datastore/rule_model.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace Module2 {

// Exchanges two cells of one class in the grid model alone (during a run); does nothing
// when the grid lacks either cell. Windows swap through datastore::TimetableStore.
void SwapCells(const QString &grade, const QString &cls, int day1, int period1, int day2, int period2);
// 1 for "星期一" … 7 for "星期日", 0 for anything else.
int WeekdayNumber(const QString &name);

// Swap chains: relieve a teacher by moving his lessons within one day, at most 11 links.
// Link: grade, class, period; or "NULL", "", "".
QStringList FindChainLink(const QString &teacher, const QString &subject, const QStringList &chain, int day,
                          int periodsOfDay);
// "OK", "" when the chain ends here; else subject and teacher of the lesson pushed
// into the teacher's old period.
QStringList SwapWithinDay(const QString &grade, const QString &cls, const QString &subject, const QString &teacher,
                          int day, int period, int periodsOfDay, bool isDouble);
bool IsCellLocked(const QString &grade, const QString &cls, int day, int period, const QStringList &statuses);
bool RepairChain(const QString &grade, QStringList &chain, const QString &subject, const QString &teacher, int day,
                 int period, int periodsOfDay, bool isDouble, int &depth, bool &success);

// Placing one lesson of a class on one day.
struct DoubleEntry {
    QString subject, teacher;
    int period = 0;
    bool isEmpty() const { return period == 0; }
};
// Free periods of the class that day in order; {0} when none or when the subject is
// already on that day.
QList<int> FreePeriodsOfDay(const QString &grade, const QString &cls, const QString &subject, int day,
                            int periodCount);
void SetCell(const QString &grade, const QString &cls, const QString &subject, const QString &teacher, int day,
             int period, const QString &status);
// The day's double-lesson cells in period order; one empty entry when there are none.
QList<DoubleEntry> ListDoublesOfDay(const QString &grade, const QString &cls, int day, int periodCount);
bool PlaceDoubleFromList(const QString &grade, const QString &cls, const QString &subject, const QString &teacher,
                         int day, const QList<int> &freePeriods);
bool PlaceLessonOnDay(const QString &grade, const QString &cls, const QString &subject, const QString &teacher,
                      int doubles, int day, const QString &status);

// Spreading one subject's lessons of one teacher over the week for a group of classes.
int ChooseStartDay(const QStringList &grades, const QStringList &classes, const QString &subject, int mode);
bool IsDayFeasible(const QStringList &grades, const QStringList &classes, const QString &subject, int day, int need);
void PlaceSubjectLessons(const QString &subject, QStringList &grades, QStringList &classes, const QString &teacher,
                         int count, int &doubles, bool firstPass);

// The fixed lessons of 固定科目, before anything else is placed.
void PlaceFixedSubjects();

// One common slot for every row of 合班科目. Names that are not classes of the row's
// grade take no part; the result names each such row and its names, one line a row.
QStringList PlaceCombinedClasses();

// Replaces 课表 by the grid model in one transaction; false (课表 unchanged) on failure.
bool SaveTimetable();

// Removes one clash group's clash by exchanging lessons within a class: a double
// lesson with another morning double (isDouble), or a single lesson with a partner on
// the same day, another day or the same half of the day. True when an exchange was made.
bool RepairDoubleClash(const QStringList &grades, const QStringList &classes, const QString &subject,
                       const QString &teacher, int day, int period, bool isDouble);

} // namespace Module2
