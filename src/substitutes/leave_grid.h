#pragma once
// The leave-lesson table as plain rows: row 0 holds the headers, every further row
// one lesson that the absent teacher misses on one date. The window copies it into
// its grid and back; the listing, the automatic proposals, hand picks and the saves
// all work on it, one field to a column. Candidate list i belongs to row i + 1.

#include "candidates.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <vector>

namespace substitutes {

enum class LeaveMode { Substitute, Swap }; // 代课, 调课

using GridRows = std::vector<QStringList>;

// Column numbers of the two layouts.
namespace col {
constexpr int Grade = 1, Class = 2, Weekday = 3, Period = 4, Teacher = 5, Subject = 6;
// 代课
constexpr int SubDate = 7, SubTeacher = 8, SubClass = 9, SubSubject = 10, SubCount = 11;
// 调课
constexpr int Status = 7, SwapDate = 8, Partner = 9, PartnerSubject = 10, PartnerWeekday = 11, PartnerPeriod = 12,
              NewDate = 13;
} // namespace col

QStringList leaveHeaders(LeaveMode mode);

struct LeaveRequest {
    LeaveMode mode = LeaveMode::Substitute;
    QString teacher;
    QDate start;
    QDate end;
    int firstPeriod = 0;
    int lastPeriod = 0;
    bool sameClass = true;   // 同班老师代课, otherwise 同科老师代课
    bool allowMinor = false; // 允许副课老师代课
};

struct LeaveListing {
    GridRows rows;                       // empty when the teacher has no lesson in 课表
    std::vector<RowCandidates> candidates; // one per data row
    bool ok = true;          // false when a query failed (already reported)
};

// Lists the lessons missed day by day from the start to the end date (both
// included), each with its candidate list, as `week` (the saved records applied to
// 课表) has them.
LeaveListing listLeaveLessons(const LeaveRequest &request, const LessonPlan &week);

// Whether `shown` lists the lessons of `listed`: the same rows, alike in the columns
// of the missed lesson (the number up to its date); the proposal columns may differ.
bool sameLessons(const GridRows &shown, const GridRows &listed, LeaveMode mode);

// Grid dates: "yyyy/m/d" from the listing and the automatic swap, "yyyy-m-d" from a
// hand pick. An invalid date for anything else.
QString slashDate(const QDate &date);
QString dashDate(const QDate &date);
QDate parseGridDate(const QString &text);

// The first day after `end` that falls on weekday d (1 Monday … 7 Sunday): 1 to 7
// days later.
QDate nextWeekday(const QDate &end, int d);

} // namespace substitutes
