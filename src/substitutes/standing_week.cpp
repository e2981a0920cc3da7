/*
 * Keeps one loaded LessonPlan and loads it again when the database path, record count or last ID
 * differs from the stamp it was built under. The returned pointer holds only until the next plan()
 * or drop().
 */
#include "standing_week.h"

#include "datastore/database.h"

namespace substitutes {

namespace {

// Which database and which records the week was built from.
std::optional<QString> recordsStamp()
{
    const platform::RecordsetPtr rs =
        Module1::OpenRecordset(QStringLiteral("select count(*), max(ID) from 调代课表"));
    if (!rs || rs->RecordCount() < 1)
        return std::nullopt;
    return Module1::DatabasePath() + QLatin1Char('|') + rs->TextAt(0, 0) + QLatin1Char('|') + rs->TextAt(0, 1);
}

} // namespace

const LessonPlan *StandingWeek::plan()
{
    const std::optional<QString> stamp = recordsStamp();
    if (!stamp) {
        plan_.reset();
        return nullptr;
    }
    if (!plan_ || *stamp != stamp_) {
        plan_ = LessonPlan::load();
        // Kept even when the load failed: the empty plan_ alone makes the next call try again.
        stamp_ = *stamp;
    }
    return plan_ ? &*plan_ : nullptr;
}

} // namespace substitutes
