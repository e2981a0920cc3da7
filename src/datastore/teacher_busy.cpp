// The teacher busy test, and the loading of a whole rule set.

#include "database.h"
#include "name_match.h"
#include "rule_load.h"
#include "rule_set.h"

namespace datastore {

std::shared_ptr<const RuleSet> RuleSet::Load(datastore::Database &db, std::shared_ptr<ClassRegistry> classes)
{
    std::shared_ptr<RuleSet> set(new RuleSet);
    set->db_ = &db;
    set->classes_ = std::move(classes);
    ruleload::Loader loader(db);
    set->periods_.load(loader);
    set->assignments_.loadFixed(loader);
    set->blocked_.load(loader, *set->classes_);
    set->assignments_.loadAssignments(loader, *set->classes_);
    set->remaining_.load(loader);
    set->combined_.load(loader);
    set->unavailable_.load(loader);
    set->exclusions_.load(loader);
    set->loadFailures_ = loader.failures();
    return set;
}

const std::vector<rules::SubjectCount> &RuleSet::SubjectsOfGrade(const QString &grade) const
{
    static const std::vector<rules::SubjectCount> none;
    auto it = remaining_.subjectsByGrade.constFind(grade);
    return it == remaining_.subjectsByGrade.constEnd() ? none : it.value();
}

bool RuleSet::IsTeacherBusy(const Timetable &grid, const QString &subject, const QString &teacher, int day,
                            int period) const
{
    const std::vector<datastore::ClassRef> *own = TeacherClasses(teacher, subject);
    // A teacher without a class in the subject has no periods at all: busy everywhere.
    const int limit = GetPeriodInfo(own ? own->front().grade : QString(), 1, 0);
    if (period > limit)
        return true;
    // A lesson of the teacher at that time in any class and any subject, a combined one
    // too: one more lesson there would make the teacher stand in two rooms at once.
    if (const std::vector<datastore::ClassRef> *classes = ClassesOfTeacher(teacher))
        for (const datastore::ClassRef &cls : *classes) {
            const QString *value = grid.Cell(cls.id, day, period);
            if (value && !value->isEmpty() && names::part(*value, 1) == teacher)
                return true;
        }
    return IsTeacherUnavailable(teacher, day, period) || ViolatesTeacherExclusion(grid, teacher, day, period);
}

bool RuleSet::IsTeacherBusyInWeek(const Timetable &grid, const QString &subject, const QString &teacher, int day,
                                  int period) const
{
    if (isNobody(teacher))
        return false;
    return grid.TeacherHasLesson(teacher, day, period) || ViolatesTeacherExclusionInWeek(grid, teacher, day, period)
        || IsTeacherBusy(grid, subject, teacher, day, period);
}

} // namespace datastore
