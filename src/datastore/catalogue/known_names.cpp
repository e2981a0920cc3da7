#include "known_names.h"

#include "datastore/database.h"
#include "platform/recordset.h"

#include <QStringList>

namespace catalogue {

void KnownNames::addTeaching(const QString &grade, const QString &cls, const QString &subject, const QString &teacher)
{
    if (!subject.isEmpty())
        subjects.insert(subject);
    if (!teacher.isEmpty())
        teachers.insert(teacher);
    if (cls.isEmpty())
        return;
    classes.insert(cls);
    if (grade.isEmpty())
        return;
    classesOfGrade[grade].insert(cls);
}

QString KnownNames::query(unsigned sources)
{
    QStringList parts;
    if (sources & SubjectHours)
        parts << QStringLiteral("select 0, 科目, '', '', '' from 科目课时");
    if (sources & Assignments)
        parts << QStringLiteral("select 1, 年级, 班级, 科目, 教师 from 教师课程");
    parts << QStringLiteral("select 2, 组合名称, 科目, '', '' from 组合科目");
    return parts.join(QStringLiteral(" union all "));
}

KnownNames KnownNames::fromRows(const platform::Recordset &rows)
{
    KnownNames out;
    for (int r = 0; r < rows.RecordCount(); ++r) {
        const QString kind = rows.TextAt(r, 0), first = rows.TextAt(r, 1);
        if (kind == QStringLiteral("1"))
            out.addTeaching(first, rows.TextAt(r, 2), rows.TextAt(r, 3), rows.TextAt(r, 4));
        else if (kind == QStringLiteral("2") && !first.isEmpty())
            out.groups[first] << rows.TextAt(r, 2);
        else if (kind == QStringLiteral("0") && !first.isEmpty())
            out.subjects.insert(first);
    }
    return out;
}

KnownNames KnownNames::fromDatabase(const QString &path, unsigned sources)
{
    platform::SqlConnection db;
    if (!db.open(path))
        return {};
    const platform::RecordsetPtr rs = db.query(query(sources));
    return rs ? fromRows(*rs) : KnownNames();
}

} // namespace catalogue
