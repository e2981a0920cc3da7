// Fixed lessons (固定科目) and the teaching assignments of 教师课程.

#include "name_match.h"
#include "numbered_keys.h"
#include "rule_index.h"
#include "rule_load.h"
#include "rule_model.h"

#include <QHash>

namespace {

platform::OrderedDict<> g_fixed;
platform::OrderedDict<> g_assignments;
// teacher → subject → classes, and teacher → classes of every subject, both in map order.
QHash<QString, QHash<QString, std::vector<ClassRef>>> g_bySubject;
QHash<QString, std::vector<ClassRef>> g_byTeacher;

void rebuildAssignmentIndex()
{
    g_bySubject.clear();
    g_byTeacher.clear();
    for (const auto &kv : g_assignments) {
        const QString teacher = names::part(kv.first, 0).toString();
        const QString subject = names::part(kv.first, 1).toString();
        const ClassRef cls = classes::ref(names::part(kv.second, 0).toString(), names::part(kv.second, 1).toString());
        g_bySubject[teacher][subject].push_back(cls);
        g_byTeacher[teacher].push_back(cls);
    }
}

} // namespace

namespace Module2 {

const platform::OrderedDict<> &FixedSubjects() { return g_fixed; }
const platform::OrderedDict<> &TeacherAssignments() { return g_assignments; }

void LoadFixedSubjects()
{
    ruleload::run([] {
        auto rs = ruleload::query(QStringLiteral("select 年级,班级,星期,节次,科目 from 固定科目 order by ID"));
        g_fixed.RemoveAll();
        for (int r = 0; r < rs->RecordCount(); ++r)
            ruleload::addNew(g_fixed,
                             ruleload::joined({rs->TextAt(r, 0), rs->TextAt(r, 1), rs->TextAt(r, 2), rs->TextAt(r, 3)}),
                             rs->TextAt(r, 4));
    });
}

void LoadTeacherAssignments()
{
    ruleload::run([] {
        auto rs = ruleload::query(
            QStringLiteral("SELECT 教师,科目,年级,班级 from 教师课程 order by 教师 COLLATE ZH, rowid"));
        g_assignments.RemoveAll();
        for (int r = 0; r < rs->RecordCount(); ++r)
            numbered::add(g_assignments, rs->TextAt(r, 0) + QLatin1Char('_') + rs->TextAt(r, 1),
                          rs->TextAt(r, 2) + QLatin1Char('_') + rs->TextAt(r, 3));
    });
    rebuildAssignmentIndex();
}

} // namespace Module2

namespace rules {

const std::vector<ClassRef> *teacherClasses(const QString &teacher, const QString &subject)
{
    auto t = g_bySubject.constFind(teacher);
    if (t == g_bySubject.constEnd())
        return nullptr;
    auto s = t->constFind(subject);
    return s == t->constEnd() ? nullptr : &s.value();
}

const std::vector<ClassRef> *classesOfTeacher(const QString &teacher)
{
    auto t = g_byTeacher.constFind(teacher);
    return t == g_byTeacher.constEnd() ? nullptr : &t.value();
}

} // namespace rules
