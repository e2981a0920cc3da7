#include "known_names.h"

#include "datastore/database.h"
#include "platform/recordset.h"

#include <QStringList>

namespace catalogue {

QString KnownNames::query(unsigned sources)
{
    QStringList parts;
    if (sources & SubjectHours)
        parts << QStringLiteral("select 0, 科目 from 科目课时");
    if (sources & Assignments)
        parts << QStringLiteral("select 0, 科目 from 教师课程") << QStringLiteral("select 1, 班级 from 教师课程");
    // A query that yields no row when no table is asked for.
    return parts.isEmpty() ? QStringLiteral("select 0, '' where 0") : parts.join(QStringLiteral(" union "));
}

KnownNames KnownNames::fromRows(const platform::Recordset &rows)
{
    KnownNames out;
    for (int r = 0; r < rows.RecordCount(); ++r) {
        const QString name = rows.TextAt(r, 1);
        if (!name.isEmpty())
            (rows.TextAt(r, 0) == QStringLiteral("1") ? out.classes : out.subjects).insert(name);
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
