#pragma once
// Proposals over the leave-lesson rows: the automatic substitute and swap, and the
// hand pick of one candidate. They write only the proposal columns of the rows, one
// field of the picked record to a column; nothing reaches the database until a save.

#include "leave_grid.h"

#include <functional>

namespace substitutes {

// The most lessons a common substitute may have on one weekday.
constexpr int kDailyLoadLimit = 4;

enum class SubstituteOutcome { CommonSubstitute, FirstCandidates };

// One teacher for every row when one is in every row's list and stays within the
// daily load; otherwise the first candidate of each row that has one.
SubstituteOutcome autoSubstitute(GridRows &rows, const std::vector<RowCandidates> &candidates);

// Number of school days of a grade (also the weekday of its last school day).
using SchoolDaysOf = std::function<int(const QString &grade)>;

// A swap partner and a new date after `leaveEnd` for every row that can get one,
// double lessons first.
void autoSwap(GridRows &rows, const std::vector<RowCandidates> &candidates, const QDate &leaveEnd,
              const SchoolDaysOf &schoolDays);

// Whether a lesson of the class has already been moved to that weekday within the
// week block of `row` that reaches the last school day.
bool FindGridSlot(const GridRows &rows, int row, int lastSchoolDay, const QString &cls, int weekday);

// The picked substitute over the columns 代课人, 代班, 代科 and 当日课时.
void pickSubstitute(QStringList &row, const SubstituteCandidate &picked);
// No substitute: those columns empty, so no class or subject of an earlier pick stays.
void clearSubstitute(QStringList &row);
// The picked partner lesson over the partner columns, with the new date: the first day
// after the leave on the partner lesson's weekday.
void pickSwapPartner(QStringList &row, const SwapCandidate &picked, const QDate &leaveEnd);

} // namespace substitutes
