#include "typed_substitute.h"

#include "candidates.h"
#include "leave_grid.h"
#include "lesson_plan.h"
#include "proposals.h"

#include "datastore/database.h"

namespace substitutes {

namespace {

// "_" joins the fields of a timetable cell, so no teacher's name holds it.
bool heldBadCharacter(const QString &name)
{
    for (const QChar c : name) {
        if (c == QLatin1Char('_') || c.category() == QChar::Other_Control)
            return true;
    }
    return false;
}

QString shownValue(const QString &text)
{
    QString shown;
    for (const QChar c : text)
        shown += c.category() == QChar::Other_Control ? QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QLatin1Char('0'))
                                                       : QString(c);
    return shown;
}

} // namespace

QString takeTypedSubstitute(QStringList &row, int r, const QString &typed, const LessonPlan &plan)
{
    const QString name = typed.trimmed();
    const QString cell = QStringLiteral("第%1行 代课人 “%2”").arg(r).arg(shownValue(typed));
    if (heldBadCharacter(name))
        return cell + QStringLiteral(": 名称不能含有“_”或控制字符。");
    const platform::RecordsetPtr rs =
        Module1::OpenRecordset(QStringLiteral("select count(*) from 教师课程 where 教师=?"), {name});
    if (!rs)
        return cell + QStringLiteral(": 无法读取教师课程。");
    if (name.isEmpty() || rs->TextAt(0, 0).toInt() == 0)
        return cell + QStringLiteral(": 不是本校教师(教师课程中没有此教师),请从列表中选择或输入教师姓名。");
    const QDate date = parseGridDate(row.value(col::SubDate));
    const int count = date.isValid() ? int(plan.lessonsOf(name, date).size()) : 0;
    pickSubstitute(row, {name, row.value(col::Class), row.value(col::Subject), count});
    return {};
}

} // namespace substitutes
