// The teacher busy test: may this teacher teach this subject at this slot?

#include "name_match.h"
#include "rule_index.h"
#include "rule_model.h"

namespace Module2 {

bool IsTeacherBusy(const QString &subject, const QString &teacher, int day, int period)
{
    const std::vector<ClassRef> *own = rules::teacherClasses(teacher, subject);
    // A teacher without a class in the subject has no periods at all: busy everywhere.
    const int limit = GetPeriodInfo(own ? own->front().grade : QString(), 1, 0);
    if (period > limit)
        return true;
    if (own) {
        const GridModel &grid = ScheduleGrid();
        const QStringList *combined = nullptr;
        bool combinedKnown = false;
        for (const ClassRef &cls : *own) {
            const QString *value = grid.Cell(cls.id, day, period);
            if (!value || value->isEmpty() || names::part(*value, 1) != teacher)
                continue;
            if (!combinedKnown) {
                combined = rules::combinedClasses(own->front().grade, subject, own->front().cls);
                combinedKnown = true;
            }
            if (combined && combined->contains(cls.cls))
                continue;
            return true;
        }
    }
    return IsTeacherUnavailable(teacher, day, period) || ViolatesTeacherExclusion(teacher, day, period);
}

} // namespace Module2
