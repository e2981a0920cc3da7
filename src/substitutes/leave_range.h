#pragma once
// The periods of a leave. 调代课表 has no column for them, so a leave that covers part
// of each day keeps them at the end of its reason: "因请病假（第3至4节）". A reason
// without that ending is a whole-day leave, as every record was before a leave could
// cover part of a day, so older records read as they always did.
//
// A typed reason may itself end like that ("参加培训（第3节）" for a whole day). Such a
// whole-day reason is closed by kReasonEnd, a control character no one types (it is
// taken out of every typed reason), so nothing after it is read as periods; the
// periods of a part-day leave are always the last thing written, so no typed text can
// hide them either. Everything else is stored exactly as before.

#include <QString>

namespace substitutes {

struct LeaveRange {
    int first = 0, last = 0; // 0 and 0: the whole day

    // The range the user chose out of a day of `periods` periods; the whole day when it
    // reaches from the first to the last of them (or is not given).
    static LeaveRange chosen(int first, int last, int periods);
    bool wholeDay() const { return first <= 0; }
    bool covers(int period) const { return wholeDay() || (first <= period && period <= last); }
    bool overlaps(const LeaveRange &other) const;
    // "第3至4节", "第3节"; empty for the whole day.
    QString text() const;
};

// Ends a whole-day reason that would otherwise read as one for some periods.
inline constexpr QChar kReasonEnd = QChar(0x1F);

struct StoredReason {
    QString reason;
    LeaveRange periods;
};

// The text of 请假原因 for a reason and its periods, and back.
QString storedReason(const QString &reason, const LeaveRange &periods);
StoredReason readReason(const QString &stored);
// A stored reason as the user reads it: the typed reason, then the periods if any.
QString shownReason(const QString &stored);

} // namespace substitutes
