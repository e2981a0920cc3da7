#pragma once
// The records of 调代课表: saving the rows of a leave, selecting records by type,
// teacher, class and period, and clearing them all.

#include "leave_grid.h"
#include "platform/recordset.h"

namespace substitutes {

struct LeavePeriod {
    QString teacher; // the absent teacher as chosen in the window
    QDate start;
    QDate end;
    QString reason;
};

struct SaveResult {
    // Conflict: a row repeats a saved lesson or books a teacher who is already taken
    // at that date and period; `error` names the rows and the saved records.
    enum Status { Saved, AlreadyRecorded, Conflict, Failed } status = Saved;
    QString error; // the failure's description
};

// Whether the teacher already has a record (of either type) whose leave lies inside
// the period; `ok` turns false when the count cannot be read.
bool hasRecordInside(const LeavePeriod &period, bool *ok = nullptr);

// One record per data row, all in one transaction; a row whose weekday, period or
// date does not read, or that clashes with a saved record, refuses the whole save
// and nothing is stored.
SaveResult saveLeaveRecords(LeaveMode mode, const GridRows &rows, const LeavePeriod &period);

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

// The records that a save has just written, for their notices.
platform::RecordsetPtr savedRecords(LeaveMode mode, const LeavePeriod &period);

bool clearRecords();

QString typeName(LeaveMode mode);
QString isoDate(const QDate &date);

} // namespace substitutes
