#pragma once
// The week as it stands (LessonPlan), built once and then read by every listing,
// candidate list, week view and save of the window until something changes it: the
// window drops it after its own saves and clearing and when 课表 changes. Records
// written by other means are noticed too: a record count or last ID other than the
// ones it was built from builds it anew.

#include "lesson_plan.h"

#include <optional>

namespace substitutes {

class StandingWeek {
public:
    // Null when 课表 or 调代课表 cannot be read (already reported).
    const LessonPlan *plan();
    void drop() { plan_.reset(); }

private:
    std::optional<LessonPlan> plan_;
    QString stamp_;
};

} // namespace substitutes
