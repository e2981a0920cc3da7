#pragma once
// Saved substitute and swap records whose lesson no longer stands in 课表: a swap in
// the timetable window, a run or an import moved it. Such a record keeps its leave but
// moves no lesson any more; the windows that change 课表 name the records their change
// left so, once, and the record query and the notices mark them.

#include "lesson_plan.h"

#include <QSet>
#include <optional>
#include <vector>

namespace substitutes {

// The stale records, in ID order; nullopt when 课表 or 调代课表 cannot be read.
std::optional<std::vector<SavedRecord>> staleRecords();
// Their IDs; empty when none or unreadable.
QSet<int> staleRecordIds();

// Taken before a change of 课表; afterwards says which records the change left stale.
class StaleRecordWatch {
public:
    StaleRecordWatch();
    // The message naming the records stale now that were not before; empty when none.
    QString afterChange() const;

private:
    bool anyRecord_ = false;
    QSet<int> before_;
};

} // namespace substitutes
