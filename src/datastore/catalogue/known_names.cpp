#include "known_names.h"

#include "datastore/database.h"
#include "platform/recordset.h"

namespace catalogue {

QString KnownNames::query()
{
    return QStringLiteral("select 0, 科目 from 科目课时 union select 0, 科目 from 教师课程 "
                          "union select 1, 班级 from 教师课程");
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

KnownNames KnownNames::fromDatabase(const QString &path)
{
    platform::SqlConnection db;
    if (!db.open(path))
        return {};
    const platform::RecordsetPtr rs = db.query(query());
    return rs ? fromRows(*rs) : KnownNames();
}

} // namespace catalogue
