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
    if (!subject.isEmpty())
        taught_.insert(classSubject(grade, cls, subject));
    if (!teacher.isEmpty())
        gradesOfTeacher[teacher].insert(grade);
}

void KnownNames::addWeekly(const QString &grade, const QString &subject, const QString &lessons)
{
    if (!subject.isEmpty())
        subjects.insert(subject);
    bool ok = false;
    const double n = lessons.trimmed().toDouble(&ok);
    if (ok && n == double(int(n)) && !weeklyLessons.contains(gradeSubject(grade, subject)))
        weeklyLessons.insert(gradeSubject(grade, subject), int(n));
}

QString KnownNames::query(unsigned sources)
{
    QStringList parts;
    if (sources & SubjectHours)
        parts << QStringLiteral("select 0, 科目, 年级, 课时, '' from 科目课时");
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
            out.addWeekly(rows.TextAt(r, 2), first, rows.TextAt(r, 3));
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
