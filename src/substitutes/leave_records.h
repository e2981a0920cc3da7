#pragma once
// The records of 调代课表: saving the rows of a leave, selecting records by type,
// teacher, class and period, and clearing them all.

#include "leave_grid.h"
#include "leave_range.h"
#include "platform/recordset.h"

namespace substitutes {

class LessonPlan;

struct LeavePeriod {
    QString teacher; // the absent teacher as chosen in the window
    QDate start;
    QDate end;
    QString reason;
    LeaveRange periods; // of each day; stored with the reason
};

struct SaveResult {
    // LeaveOnly: no lesson was listed, the leave alone was stored. Conflict: a row
    // gives away a lesson its teacher no longer holds, or books a teacher who is absent
    // or teaching at that date and period; `error` names the rows, dates, periods and
    // the saved records.
    enum Status { Saved, LeaveOnly, AlreadyRecorded, Conflict, Failed } status = Saved;
    QString error; // the failure's description
    int lastIdBefore = 0; // the largest ID before the save: the records saved come after it
    // Every line of a list that `error` names only the first of, for the message's
    // details area; empty when `error` holds them all.
    QStringList details = {};
    // A leave saved again: its records that no longer held and were replaced, and how
    // many listed lessons were left out because a record of it arranges them.
    QStringList replaced = {};
    int alreadyRecorded = 0;
};

// Whether the teacher already has a record (of either type) whose leave lies inside
// the dates and shares a period with the leave; `ok` turns false when the records
// cannot be read.
bool hasRecordInside(const LeavePeriod &period, bool *ok = nullptr);

// One record per data row, all in one transaction; a row whose weekday, period or
// date does not read, or that clashes with the week as the saved records leave it,
// refuses the whole save and nothing is stored. Without data rows the leave alone is
// stored (a record without lesson), so the teacher counts as absent on its days.
// A leave saved before (same teacher, dates and periods) stores only the rows whose
// lesson no record of it arranges and replaces its records that 课表 no longer bears
// out; with nothing of that kind, or when another leave of the teacher lies inside
// the dates, it is AlreadyRecorded.
// `week` is the week as the saved records leave it (LessonPlan::load()).
SaveResult saveLeaveRecords(LeaveMode mode, const GridRows &rows, const LeavePeriod &period, const LessonPlan &week);

// The selection of the query row and of the print command: every condition given
// applies; the type only when not empty, the teacher as absent teacher or as
// substitute/partner, the class as the lesson's or the partner lesson's; the whole
// leave inside [from, to]. Ordered by ID.
struct RecordFilter {
    QString type;
    QString teacher;
    QString cls;
    QDate from;
    QDate to;
};
platform::RecordsetPtr selectRecords(const RecordFilter &filter);

// The records that a save has just written (IDs after `lastIdBefore`), for their
// notices: other periods of the same days may hold older records of the teacher.
platform::RecordsetPtr savedRecords(LeaveMode mode, const LeavePeriod &period, int lastIdBefore);

bool clearRecords();

QString typeName(LeaveMode mode);
QString isoDate(const QDate &date);

} // namespace substitutes
