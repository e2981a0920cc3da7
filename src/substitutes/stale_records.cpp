#include "stale_records.h"

#include "datastore/database.h"

namespace substitutes {

namespace {

// Asked quietly: a database another window holds busy just now (an import) has nothing
// to say here, and the change itself reports its own failures.
bool anySavedLesson()
{
    const platform::RecordsetPtr rs =
        Module1::DbConnection().query(QStringLiteral("select count(*) from 调代课表 where 节数>0"));
    return rs && rs->RecordCount() > 0 && rs->TextAt(0, 0).toInt() > 0;
}

} // namespace

std::optional<std::vector<SavedRecord>> staleRecords()
{
    const std::optional<LessonPlan> plan = LessonPlan::load(LessonPlan::Judge::LessonsOnly);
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
    std::vector<SavedRecord> moved;
    for (const SavedRecord &rec : staleRecords().value_or(std::vector<SavedRecord>{})) {
        if (!before_.contains(rec.id))
            moved.push_back(rec);
    }
    if (moved.empty())
        return {};
    // The first records described in full, every further one by its number, so that a
    // run that moves hundreds of lessons still names each record in one box.
    constexpr size_t kDescribed = 10;
    QStringList lines, further;
    for (size_t i = 0; i < moved.size(); ++i) {
        if (i < kDescribed)
            lines << moved[i].describe();
        else
            further << QStringLiteral("编号%1").arg(moved[i].id);
    }
    if (!further.isEmpty())
        lines << QStringLiteral("另有 %1 条：").arg(further.size()) + further.join(QStringLiteral("、"));
    return QStringLiteral("课表已改动：以下 %1 条已保存的调代课记录，其课程已不在记录的班级、日期和节次"
                          "(记录仍保留请假，但不再调动课程，请在“临时调课代课”中核对并重新安排)：\n")
               .arg(moved.size())
           + lines.join(QLatin1Char('\n'));
}

} // namespace substitutes
