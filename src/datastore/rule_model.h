#pragma once
// The rule model: the rule tables of Database.db loaded into insertion-ordered maps,
// the grid model, and the lookups that say whether a lesson may stand in a slot.
// The maps are the record of what was loaded; each loader also builds an index so
// that a lookup costs a few hash probes and never touches the database.
//
// Loaders report a failure with the error description alone (title "出错啦") and
// stop; a map that loads itself on first use does so once per rule loading, also
// when its table is empty or its load failed.

#include "grid_model.h"
#include "platform/ordered_dict.h"

#include <QString>
#include <QStringList>

namespace Module2 {

// Period tables (每天课时) and remaining periods (科目课时 × 教师课程).
const platform::OrderedDict<> &MaxPeriodsByGrade();
const platform::OrderedDict<> &PeriodsByDay();
const platform::OrderedDict<> &DayPartPeriods();
const platform::OrderedDict<> &SchoolDaysByGrade();
const platform::OrderedDict<> &RemainingPeriods();
// Half the morning plus half the afternoon periods of the first 每天课时 row.
int DoubleSlotsPerDay();

void LoadPeriodsPerDay();
// Kinds: 0 most periods of a day, 1 periods of the day, 2 morning, 3 afternoon,
// 4 evening, 5 school days (7 for an unknown grade); 0 otherwise.
int GetPeriodInfo(const QString &grade, int day, int kind);
void LoadRemainingPeriods();
bool DecrementRemaining(const QString &grade, const QString &cls, const QString &subject, int amount);
int GetRemainingPeriods(const QString &grade, const QString &cls, const QString &subject);

// Fixed lessons (固定科目) and teaching assignments (教师课程).
const platform::OrderedDict<> &FixedSubjects();
const platform::OrderedDict<> &TeacherAssignments();
void LoadFixedSubjects();
void LoadTeacherAssignments();

// Blocked times (固定不安排).
const platform::OrderedDict<> &BlockedTimes();
void LoadBlockedTimes();
bool IsSlotBlocked(const QString &grade, const QString &cls, const QString &subject, int day, int period);

// Teacher-unavailable times (教师特定安排).
const platform::OrderedDict<> &TeacherSpecificTimes();
void LoadTeacherSpecificTimes();
bool IsTeacherUnavailable(const QString &teacher, int day, int period);

// Teacher exclusions (教师互斥).
const platform::OrderedDict<> &TeacherExclusions();
void LoadTeacherExclusions();
bool ViolatesTeacherExclusion(const QString &teacher, int day, int period);

// Combined classes (合班科目). The class list, or the single element "NULL".
const platform::OrderedDict<> &CombinedClasses();
void LoadCombinedClasses();
QStringList GetCombinedClasses(const QString &grade, const QString &subject, const QString &cls);

// True when the teacher may not teach the subject at that weekday and period.
bool IsTeacherBusy(const QString &subject, const QString &teacher, int day, int period);

// The grid model, and its two constructors.
GridModel &ScheduleGrid();
void PrepareRun();
// False when 课表 could not be read whole (the grid keeps the rows read before).
bool LoadTimetableGrid();

// Every rule loader, in the order the scheduling run needs them.
void LoadAllRules();

// Checks the rule tables before a scheduling run; false after one message (title
// "出错啦") naming every problem found, or the empty basic tables.
bool CheckScheduleData();

} // namespace Module2
