#include "stale_records.h"

#include "datastore/database.h"

namespace substitutes {

namespace {

bool anySavedLesson()
{
    const platform::RecordsetPtr rs =
        Module1::OpenRecordset(QStringLiteral("select count(*) from 调代课表 where 节数>0"));
    return rs && rs->RecordCount() > 0 && rs->TextAt(0, 0).toInt() > 0;
}

} // namespace

std::optional<std::vector<SavedRecord>> staleRecords()
{
    const std::optional<LessonPlan> plan = LessonPlan::load();
    if (!plan)
        return std::nullopt;
    return plan->staleRecords();
}

QSet<int> staleRecordIds()
{
    QSet<int> ids;
    if (!anySavedLesson())
        return ids;
    for (const SavedRecord &rec : staleRecords().value_or(std::vector<SavedRecord>{}))
        ids.insert(rec.id);
    return ids;
}

StaleRecordWatch::StaleRecordWatch() : anyRecord_(anySavedLesson())
{
    if (anyRecord_)
        before_ = staleRecordIds();
}

QString StaleRecordWatch::afterChange() const
{
    if (!anyRecord_)
        return {};
    QStringList lines;
    for (const SavedRecord &rec : staleRecords().value_or(std::vector<SavedRecord>{})) {
        if (!before_.contains(rec.id))
            lines << rec.describe();
    }
    if (lines.isEmpty())
        return {};
    const qsizetype count = lines.size();
    constexpr int kShown = 10;
    if (count > kShown) {
        lines = lines.mid(0, kShown);
        lines << QStringLiteral("……共%1条").arg(count);
    }
    return QStringLiteral("课表已改动：以下 %1 条已保存的调代课记录，其课程已不在记录的班级、日期和节次"
                          "(记录仍保留请假，但不再调动课程，请在“临时调课代课”中核对并重新安排)：\n")
               .arg(count)
           + lines.join(QLatin1Char('\n'));
}

} // namespace substitutes
