// Fixed lessons (固定科目) and the teaching assignments of 教师课程.

#include "name_match.h"
#include "numbered_keys.h"
#include "rule_load.h"
#include "rule_set.h"

namespace rules {

// Rebuilds the fixed lessons from the database, one entry per row: the key joins grade, class,
// weekday and period, the value is the subject. The table is emptied first so that a reload does
// not add to the earlier entries.
void AssignmentTables::loadFixed(ruleload::Loader &loader)
{
    loader.run([&] {
        auto rs = loader.query(QStringLiteral("select 年级,班级,星期,节次,科目 from 固定科目 order by ID"));
        fixed.RemoveAll();
        for (int r = 0; r < rs->RecordCount(); ++r)
            ruleload::addNew(fixed,
                             ruleload::joined({rs->TextAt(r, 0), rs->TextAt(r, 1), rs->TextAt(r, 2), rs->TextAt(r, 3)}),
                             rs->TextAt(r, 4), [&, r] {
                                 // Names the row by its table and its four key fields; the text is
                                 // put together only if addNew calls this.
                                 return ruleload::twoRows(QStringLiteral("固定科目"),
                                                          QStringLiteral("年级“%1”班级“%2”星期%3第%4节")
                                                              .arg(rs->TextAt(r, 0), rs->TextAt(r, 1), rs->TextAt(r, 2),
                                                                   rs->TextAt(r, 3)));
                             });
    });
}

// Loads the assignments, then derives two indexes from them. A row with teacher T, subject S,
// grade 1 and class 2 is added under T_S with the value 1_2, and the loop below splits both texts
// in that same order, so joining and splitting must change together.
void AssignmentTables::loadAssignments(ruleload::Loader &loader, datastore::ClassRegistry &classes)
{
    loader.run([&] {
        auto rs = loader.query(
            QStringLiteral("SELECT 教师,科目,年级,班级 from 教师课程 order by 教师 COLLATE ZH, rowid"));
        assignments.RemoveAll();
        for (int r = 0; r < rs->RecordCount(); ++r)
            numbered::add(assignments, rs->TextAt(r, 0) + QLatin1Char('_') + rs->TextAt(r, 1),
                          rs->TextAt(r, 2) + QLatin1Char('_') + rs->TextAt(r, 3));
    });
    // Without clearing, a second load would append every class again to the lists already there.
    bySubject.clear();
    byTeacher.clear();
    for (const auto &kv : assignments) {
        const QString teacher = names::part(kv.first, 0).toString();
        const QString subject = names::part(kv.first, 1).toString();
        const datastore::ClassRef cls = classes.ref(names::part(kv.second, 0).toString(), names::part(kv.second, 1).toString());
        bySubject[teacher][subject].push_back(cls);
        // A class that one teacher has in two subjects is listed here twice, once per assignment.
        byTeacher[teacher].push_back(cls);
    }
}

} // namespace rules

// Null means an unknown teacher or no such subject for that teacher. The pointer leads into the
// index itself, so it must not be kept across another loadAssignments.
const std::vector<datastore::ClassRef> *datastore::RuleSet::TeacherClasses(const QString &teacher, const QString &subject) const
{
    auto t = assignments_.bySubject.constFind(teacher);
    if (t == assignments_.bySubject.constEnd())
        return nullptr;
    auto s = t->constFind(subject);
    return s == t->constEnd() ? nullptr : &s.value();
}

// The list follows the order of the assignments table and, like that of TeacherClasses, lives only
// until the index is rebuilt.
const std::vector<datastore::ClassRef> *datastore::RuleSet::ClassesOfTeacher(const QString &teacher) const
{
    auto t = assignments_.byTeacher.constFind(teacher);
    return t == assignments_.byTeacher.constEnd() ? nullptr : &t.value();
}
