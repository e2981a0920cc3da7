// Combined classes (合班科目): classes of a grade taught a subject together.

#include "catalogue/known_names.h"
#include "name_match.h"
#include "numbered_keys.h"
#include "rule_load.h"
#include "rule_set.h"

namespace rules {

// Reads the rows into map, then regroups them by the first two parts of their keys, grade and
// subject, so that lookups need not go through the whole map.
void CombinedTable::load(ruleload::Loader &loader)
{
    loader.run([&] {
        auto rs = loader.query(QStringLiteral(
            "SELECT 年级,科目,合班数,合班班级 from 合班科目 order by 年级 COLLATE ZH, rowid"));
        map.RemoveAll();
        // Kept as the classes each list reads as, joined by ";": older databases hold
        // lists typed with other separators.
        const catalogue::KnownNames &known = loader.knownNames();
        for (int r = 0; r < rs->RecordCount(); ++r)
            numbered::add(map, rs->TextAt(r, 0) + QLatin1Char('_') + rs->TextAt(r, 1),
                          names::readList(rs->TextAt(r, 3), known.classes).joined(u';'));
    });
    // Emptied first because the loop appends: a second load would otherwise add its lists to those
    // of the first.
    byGradeSubject.clear();
    for (const auto &kv : map) {
        const QString base = names::part(kv.first, 0).toString() + QLatin1Char('_') + names::part(kv.first, 1).toString();
        byGradeSubject[base].push_back(kv.second.isEmpty() ? QStringList() : names::classList(kv.second));
    }
}

// Gives the first list of the grade and subject that names the class, or nullptr. The pointer
// leads into byGradeSubject, so it must not be kept across another load.
const QStringList *CombinedTable::find(const QString &grade, const QString &subject, const QString &cls) const
{
    auto it = byGradeSubject.constFind(grade + QLatin1Char('_') + subject);
    if (it == byGradeSubject.constEnd())
        return nullptr;
    for (const QStringList &list : it.value())
        if (list.contains(cls))
            return &list;
    return nullptr;
}

const std::vector<QStringList> &CombinedTable::rowsOf(const QString &grade, const QString &subject) const
{
    // Static, because the function returns a reference that has to outlive the call.
    static const std::vector<QStringList> none;
    auto it = byGradeSubject.constFind(grade + QLatin1Char('_') + subject);
    return it == byGradeSubject.constEnd() ? none : it.value();
}

} // namespace rules

// A class without a combined row gets the single text "NULL", not an empty list, so callers have
// to test for that text.
QStringList datastore::RuleSet::GetCombinedClasses(const QString &grade, const QString &subject, const QString &cls) const
{
    const QStringList *list = combined_.find(grade, subject, cls);
    return list ? *list : QStringList{QStringLiteral("NULL")};
}

// Two cells are one lesson when grade, subject and teacher agree and a single row names both
// classes. With the rows "1;2" and "2;3", classes 1 and 2 can share a lesson, and so can 2 and 3,
// but 1 and 3 cannot.
bool datastore::RuleSet::OneCombinedLesson(const ClassRef &a, const QString &lessonA, const ClassRef &b,
                                           const QString &lessonB) const
{
    if (isFreeCell(lessonA) || isFreeCell(lessonB) || a.grade != b.grade || a.cls == b.cls)
        return false;
    const QStringView subject = names::part(lessonA, 0);
    if (subject != names::part(lessonB, 0) || !sameTeacher(names::part(lessonA, 1), names::part(lessonB, 1)))
        return false;
    // Any row naming both: two rows of a subject may share classes.
    for (const QStringList &row : combined_.rowsOf(a.grade, subject.toString()))
        if (row.contains(a.cls) && row.contains(b.cls))
            return true;
    return false;
}

// Looks for a partner in the same day and period among the classes that share a row with this one.
// Being listed together is not enough: the partner's cell must pass OneCombinedLesson too.
bool datastore::RuleSet::SharesCombinedLesson(const Timetable &grid, int classId, int day, int period) const
{
    const QString *value = grid.Cell(classId, day, period);
    if (!value || isFreeCell(*value))
        return false;
    const ClassRef &cls = grid.classes().byId(classId);
    for (const QStringList &row : combined_.rowsOf(cls.grade, names::part(*value, 0).toString())) {
        if (!row.contains(cls.cls))
            continue;
        for (const QString &other : row) {
            const int id = grid.classes().find(cls.grade, other);
            // The row lists the class itself as well, and its own cell is no partner.
            const QString *partner = id == classId ? nullptr : grid.Cell(id, day, period);
            if (partner && OneCombinedLesson(cls, *value, grid.classes().byId(id), *partner))
                return true;
        }
    }
    return false;
}
