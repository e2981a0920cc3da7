/*
 * Reads the school's known names and the 科目顺序 rows in stored order, then leaves it to the
 * catalogue to decide which rows are kept; if either query fails, the order is empty.
 */
#include "subject_order.h"

#include "catalogue/known_names.h"
#include "database.h"

namespace datastore {

catalogue::SubjectOrder readSubjectOrder(Database &db)
{
    const platform::RecordsetPtr names = db.OpenRecordset(catalogue::KnownNames::query());
    const platform::RecordsetPtr rs = db.OpenRecordset(QStringLiteral("select order_no, 科目 from 科目顺序 order by rowid"));
    if (!names || !rs)
        return {};
    const catalogue::KnownNames known = catalogue::KnownNames::fromRows(*names);
    catalogue::RowsToCheck rows{catalogue::find("科目顺序"), {}, {}, QStringLiteral("科目顺序表"), {}, &known};
    for (int r = 0; r < rs->RecordCount(); ++r) {
        rows.rows.push_back({rs->ValueAt(r, 0), rs->ValueAt(r, 1)});
        // Numbered from 1 in rowid order, as CheckScheduleData numbers its rows.
        rows.rowNumbers.push_back(r + 1);
    }
    return catalogue::subjectOrderKept(rows);
}

} // namespace datastore
