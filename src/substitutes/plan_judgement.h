#pragma once
// The saved substitute and swap plan judged against 课表 as it stands, from every side:
// a record is untrue when its lesson no longer stands where it names it, or when its
// substitute or swap partner is busy then (a lesson of their own, another record) or
// away; a leave is incomplete when its teacher holds a lesson on a day and period of
// it that no record of the leave arranges. The windows that change 课表 name what
// their change made so, once; the record query and the notices mark it.

#include "lesson_plan.h"

#include "platform/long_list.h"

#include <QHash>
#include <QSet>
#include <optional>
#include <vector>

namespace substitutes {

// A lesson that the absent teacher still holds during her saved leave.
struct UncoveredLesson {
    QString teacher, grade, cls, subject;
    QDate date;
    int period = 0;
    QDate leaveStart, leaveEnd;
    LeaveRange leavePeriods;
    std::vector<int> leaveIds; // the records of the leave

    // "金海燕 请假 2026-12-25 至 2026-12-25: 高一2班 数学 2026-12-25 第4节 没有人代课或调课"
    QString describe() const;
    QString key() const;
};

struct PlanJudgement {
    std::vector<UntrueRecord> untrue;       // in ID order
    std::vector<UncoveredLesson> uncovered; // by leave, then date and the day's order

    // What the record query and the notices say of a record: why it is untrue, and for
    // a record of an incomplete leave which lessons of the leave no record arranges.
    QHash<int, QString> marks() const;
    // Why each untrue record is so, by ID.
    QHash<int, QString> untrueReasons() const;
};

// The judgement of the plan as loaded.
PlanJudgement judgePlan(const LessonPlan &plan);
// The judgement of 课表 and 调代课表 as stored; nullopt when they cannot be read.
std::optional<PlanJudgement> judgeSavedPlan();

// Taken before a change of 课表; afterwards says what the change made untrue.
class SavedPlanWatch {
public:
    SavedPlanWatch();
    // The message naming the records untrue and the leave lessons uncovered now that
    // were not before, with what to do: the first ones in its text, every one in its
    // details; an empty text when the change made nothing untrue.
    platform::LongList afterChange() const;
    // Shows that message, when there is one.
    void tellAfterChange() const;

private:
    bool anyRecord_ = false;
    QSet<int> untrueBefore_;
    QSet<QString> uncoveredBefore_;
};

} // namespace substitutes
