/*
 * Decides whether a typed name may stand as the absent teacher or as a 代课人. Both entry points read
 * the name, check its characters and then look it up in 教师课程, and both answer with a message on
 * refusal or an empty string on success. They part on blanks: the absent teacher is refused, while
 * a substitute cell is emptied.
 */
#include "typed_substitute.h"

#include "candidates.h"
#include "leave_grid.h"
#include "lesson_plan.h"
#include "proposals.h"

#include "datastore/database.h"
#include "datastore/typed_value.h"

#include <optional>

namespace substitutes {

namespace {

// Whether 教师课程 holds the teacher; nothing when it cannot be read.
std::optional<bool> schoolTeacher(const QString &name)
{
    const platform::RecordsetPtr rs =
        Module1::OpenRecordset(QStringLiteral("select count(*) from 教师课程 where 教师=?"), {name});
    if (!rs)
        return std::nullopt;
    // A count query yields a row even when nothing matches, so an unknown name reads as 0 and
    // becomes false, distinct from the nullopt of a failed read.
    return rs->TextAt(0, 0).toInt() > 0;
}

const QString kTeacherBox = QStringLiteral("“选择教师”");
const QString kPickTeacher = QStringLiteral(",请从列表中选择请假的教师。");

} // namespace

QString absentTeacherRefusal(const QString &boxText)
{
    const QString name = typed::readName(boxText);
    // Tests the raw text, not the name read from it, so that an empty box and one holding only
    // blanks get different messages.
    if (boxText.isEmpty())
        return kTeacherBox + QStringLiteral("是空的") + kPickTeacher;
    if (name.isEmpty())
        return kTeacherBox + QStringLiteral("中只有空白“%1”").arg(boxText) + kPickTeacher;
    if (const QString problem = typed::nameProblem(name, typed::NameUse::Joined); !problem.isEmpty())
        return kTeacherBox + QStringLiteral("中的名称不能保存: ") + problem;
    const std::optional<bool> known = schoolTeacher(name);
    if (!known)
        return QStringLiteral("无法读取教师课程,请假记录没有保存。");
    if (!*known)
        return kTeacherBox + QStringLiteral("中的“%1”不是本校教师(教师课程中没有此教师)").arg(name) + kPickTeacher;
    return {};
}

// The row is written only by clearSubstitute or pickSubstitute, after the checks, so every refusal
// leaves it untouched.
QString takeTypedSubstitute(QStringList &row, int r, const QString &text, const LessonPlan &plan)
{
    const QString name = typed::readName(text);
    if (name.isEmpty()) {
        clearSubstitute(row);
        return {};
    }
    if (const QString problem = typed::nameProblem(name, typed::NameUse::Joined); !problem.isEmpty())
        return QStringLiteral("第%1行 代课人: ").arg(r) + problem;
    const QString cell = QStringLiteral("第%1行 代课人 “%2”").arg(r).arg(typed::visible(text));
    const std::optional<bool> known = schoolTeacher(name);
    if (!known)
        return cell + QStringLiteral(": 无法读取教师课程。");
    if (!*known)
        return cell + QStringLiteral(": 不是本校教师(教师课程中没有此教师),请从列表中选择或输入教师姓名。");
    // A date that does not parse is no refusal: the name is still taken, with a lesson count of 0.
    const QDate date = parseGridDate(row.value(col::SubDate));
    const int count = date.isValid() ? int(plan.lessonsOf(name, date).size()) : 0;
    pickSubstitute(row, {name, row.value(col::Class), row.value(col::Subject), count});
    return {};
}

} // namespace substitutes
