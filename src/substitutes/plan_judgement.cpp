/*
 * Judges the saved substitution records against the timetable: which records no longer hold, and
 * which lessons during a leave nobody has taken over. judgePlan derives both from a LessonPlan
 * with its records applied, and judgeSavedPlan loads that plan first. SavedPlanWatch brackets a
 * timetable change: it must be constructed before the change, remembers what was already wrong,
 * and afterwards reports only what is new.
 */
#include "plan_judgement.h"

#include "datastore/database.h"
#include "platform/dialogs.h"
#include "session/school.h"

#include <map>

namespace substitutes {

namespace {

QString isoText(const QDate &date) { return date.toString(Qt::ISODate); }

// Asked quietly: a database another window holds busy just now (an import) has nothing
// to say here, and the change itself reports its own failures.
bool anySavedRecord()
{
    // A null result counts as "no records", which keeps the whole watch silent.
    const platform::RecordsetPtr rs =
        Module1::DbConnection().query(QStringLiteral("select count(*) from 调代课表"));
    return rs && rs->RecordCount() > 0 && rs->TextAt(0, 0).toInt() > 0;
}

// Records of one leave share its teacher, dates and periods.
QString leaveKey(const SavedRecord &rec)
{
    // Three lessons covered during one leave are three records with the same key. Changing one
    // date or period bound makes it another leave.
    return QStringList{rec.teacher, isoText(rec.leaveStart), isoText(rec.leaveEnd),
                       QString::number(rec.leavePeriods.first), QString::number(rec.leavePeriods.last)}
        .join(QLatin1Char('|'));
}

QString leaveText(const QString &teacher, const QDate &start, const QDate &end, const LeaveRange &periods)
{
    // Periods are named only for a partial leave; a whole-day leave ends with its last date.
    const QString part = periods.wholeDay() ? QString() : QLatin1Char(' ') + periods.text();
    return QStringLiteral("%1 请假 %2 至 %3%4").arg(teacher, isoText(start), isoText(end), part);
}

} // namespace

QString UncoveredLesson::describe() const
{
    return QStringLiteral("%1: %2 %3 %4 第%5节 没有人代课或调课")
        .arg(leaveText(teacher, leaveStart, leaveEnd, leavePeriods), cls, subject, isoText(date))
        .arg(period);
}

// Identifies the lesson by teacher, class, date and period. Subject and leave dates are left out,
// so a lesson that only changes its subject is not reported as newly uncovered.
QString UncoveredLesson::key() const
{
    return QStringList{teacher, cls, isoText(date), QString::number(period)}.join(QLatin1Char('|'));
}

QHash<int, QString> PlanJudgement::untrueReasons() const
{
    QHash<int, QString> out;
    for (const UntrueRecord &u : untrue)
        out.insert(u.record.id, u.why);
    return out;
}

// Merges both findings into one text per record. A leave's missing lessons are attached to every
// record of that leave, including those that still hold.
QHash<int, QString> PlanJudgement::marks() const
{
    QHash<int, QString> out = untrueReasons();
    QHash<int, QStringList> missing; // record ID -> the lessons its leave leaves without cover
    for (const UncoveredLesson &l : uncovered) {
        const QString lesson = QStringLiteral("%1 %2 %3 第%4节").arg(l.cls, l.subject, isoText(l.date)).arg(l.period);
        for (int id : l.leaveIds)
            missing[id] << lesson;
    }
    for (auto it = missing.constBegin(); it != missing.constEnd(); ++it) {
        const QString said = QStringLiteral("请假中有课程没有安排: ") + it->join(QStringLiteral("、"));
        // The lookup creates an empty entry for a record that is not untrue; otherwise the reason
        // already there is kept and the missing lessons follow after "; ".
        QString &mark = out[it.key()];
        mark = mark.isEmpty() ? said : mark + QStringLiteral("; ") + said;
    }
    return out;
}

PlanJudgement judgePlan(const LessonPlan &plan)
{
    PlanJudgement judged;
    judged.untrue = plan.untrueRecords();
    // Each leave once, with every record of it, in the order of its first record.
    std::vector<QString> order;
    // The map sorts by key, so `order` keeps the sequence of first appearance. The pointers refer
    // into plan.leaves() and hold because the plan is not changed here.
    std::map<QString, std::vector<const SavedRecord *>> leaves;
    for (const SavedRecord &rec : plan.leaves()) {
        // Rows still being saved have negative IDs and are not judged.
        if (rec.id <= 0)
            continue;
        auto &records = leaves[leaveKey(rec)];
        if (records.empty())
            order.push_back(leaveKey(rec));
        records.push_back(&rec);
    }
    QHash<QString, int> schoolDays; // grade -> its school days, as the leave listing counts them
    for (const QString &key : order) {
        const std::vector<const SavedRecord *> &records = leaves[key];
        const SavedRecord &leave = *records.front();
        std::vector<int> ids;
        for (const SavedRecord *rec : records)
            ids.push_back(rec->id);
        // Both end dates are included. With an invalid start or end date the loop does not run.
        for (QDate day = leave.leaveStart; day.isValid() && day <= leave.leaveEnd; day = day.addDays(1)) {
            // A covered lesson already belongs to the substitute in the plan, so what the absent
            // teacher still holds is what nobody took. If she had periods 1 and 2 and period 1 is
            // covered, only period 2 is listed.
            for (const PlannedLesson &l : plan.lessonsOf(leave.teacher, day)) {
                if (!leave.leavePeriods.covers(l.period))
                    continue;
                if (!schoolDays.contains(l.grade))
                    schoolDays.insert(l.grade, session::school().rules().GetPeriodInfo(l.grade, 1, 5));
                // dayOfWeek() counts Monday as 1, so with 5 school days a Saturday lesson (6) is
                // skipped.
                if (day.dayOfWeek() > schoolDays.value(l.grade))
                    continue;
                judged.uncovered.push_back({leave.teacher, l.grade, l.cls, l.subject, day, l.period, leave.leaveStart,
                                            leave.leaveEnd, leave.leavePeriods, ids});
            }
        }
    }
    return judged;
}

std::optional<PlanJudgement> judgeSavedPlan()
{
    const std::optional<LessonPlan> plan = LessonPlan::load();
    if (!plan)
        return std::nullopt;
    return judgePlan(*plan);
}

SavedPlanWatch::SavedPlanWatch() : anyRecord_(anySavedRecord())
{
    // Without records there is nothing to compare, so the plan is not loaded, neither here nor in
    // afterChange().
    if (!anyRecord_)
        return;
    if (const std::optional<PlanJudgement> judged = judgeSavedPlan()) {
        for (const UntrueRecord &u : judged->untrue)
            untrueBefore_.insert(u.record.id);
        for (const UncoveredLesson &l : judged->uncovered)
            uncoveredBefore_.insert(l.key());
    }
}

// Loads and judges the plan afresh, so the change must already be stored. An empty result means
// there is nothing new to tell or the plan could not be loaded.
platform::LongList SavedPlanWatch::afterChange() const
{
    if (!anyRecord_)
        return {};
    const std::optional<PlanJudgement> judged = judgeSavedPlan();
    if (!judged)
        return {};
    QStringList lines;
    for (const UntrueRecord &u : judged->untrue) {
        if (!untrueBefore_.contains(u.record.id))
            lines << u.record.describe() + QStringLiteral(": ") + u.why;
    }
    // Marks where the untrue records end in `lines`. With 2 records followed by 3 lessons, the
    // summary below counts 2 and 5 - 2 = 3.
    const int records = int(lines.size());
    for (const UncoveredLesson &l : judged->uncovered) {
        if (!uncoveredBefore_.contains(l.key()))
            lines << l.describe();
    }
    if (lines.isEmpty())
        return {};
    // A run that moves hundreds of lessons describes the first ones in the box and
    // every one in its details.
    platform::LongList listed = platform::longList(lines, QStringLiteral("……另有 %1 条，全部列在详细信息中。"));
    listed.details = lines;
    QStringList what;
    if (records > 0)
        what << QStringLiteral("%1 条记录不再成立(记录仍保留请假，但不再调动课程)").arg(records);
    if (lines.size() > records)
        what << QStringLiteral("%1 节请假期间的课没有人代课或调课").arg(lines.size() - records);
    listed.text.prepend(QStringLiteral("课表已改动，已保存的调代课安排不再与课表相符：%1：\n")
                            .arg(what.join(QStringLiteral("，"))));
    listed.text += QStringLiteral("\n\n请在“临时调课代课”中选择请假教师，按原请假的起止日期和节次重新列出课程：列出的是"
                                  "这次请假还没有安排的课程(含不再成立的记录的课程)，为它们选代课人或对调人后保存。"
                                  "保存只存这些课程，替换不再成立的记录，不会重复，无需清空调代。");
    return listed;
}

void SavedPlanWatch::tellAfterChange() const
{
    // An empty text means no news, and then no box appears.
    if (const platform::LongList said = afterChange(); !said.text.isEmpty())
        platform::dialogs().msgBoxDetails(said.text, said.details, platform::MsgButtons::OK,
                                          platform::MsgIcon::Exclamation);
}

} // namespace substitutes
