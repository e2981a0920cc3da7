#include "stale_records.h"

#include "datastore/database.h"
#include "platform/dialogs.h"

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

platform::LongList StaleRecordWatch::afterChange() const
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
    // A run that moves hundreds of lessons describes the first records in the box and
    // every one in full in its details.
    QStringList lines;
    for (const SavedRecord &rec : moved)
        lines << rec.describe();
    platform::LongList listed = platform::longList(lines, QStringLiteral("……另有 %1 条，全部列在详细信息中。"));
    listed.text.prepend(QStringLiteral("课表已改动：以下 %1 条已保存的调代课记录，其课程已不在记录的班级、日期和节次"
                                       "(记录仍保留请假，但不再调动课程，请在“临时调课代课”中核对并重新安排)：\n")
                            .arg(moved.size()));
    return listed;
}

void StaleRecordWatch::tellAfterChange() const
{
    if (const platform::LongList moved = afterChange(); !moved.text.isEmpty())
        platform::dialogs().msgBoxDetails(moved.text, moved.details, platform::MsgButtons::OK,
                                          platform::MsgIcon::Exclamation);
}

} // namespace substitutes
