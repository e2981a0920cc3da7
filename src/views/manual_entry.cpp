/*
 * Reads the lessons of a class that need correcting and writes the corrected rows back. The rows
 * travel as lists of seven texts whose order is shared by reading, comparing and saving. A caller
 * keeps the rows as read, checks them with stillAsListed and then passes them to saveLessonRows
 * beside the edited ones. Saving judges every changed row before it hands them to the store in one
 * call.
 */
#include "manual_entry.h"

#include "datastore/catalogue/row_checks.h"
#include "datastore/database.h"
#include "engine/outside_week.h"
#include "datastore/typed_value.h"
#include "session/school.h"
#include "session/timetable_store.h"
#include "view_support.h"

namespace views {

namespace {
// Names field c of a LessonRow at index c - 4: a bad c = 5 is reported as 教师.
const char16_t *const kLessonColumns[] = {u"科目", u"教师", u"状态"};
} // namespace

ManualEntrySubjects splitManualEntryItems(const QStringList &items)
{
    ManualEntrySubjects s;
    for (const QString &item : items) {
        const QString subject = item.section(QLatin1Char('_'), 0, 0);
        // Any flag but "1" counts as too rarely. "A_1" and "B_2" give tooOften "A ", tooRarely "B
        // " and comboList "|A|B".
        const QString flag = item.section(QLatin1Char('_'), 1, 1);
        (flag == QLatin1String("1") ? s.tooOften : s.tooRarely) += subject + QLatin1Char(' ');
        s.comboList += QLatin1Char('|') + subject;
    }
    return s;
}

std::vector<LessonRow> lessonsToCorrect(const QString &cls)
{
    std::vector<LessonRow> rows;
    // This order fixes the indices used below: 0 to 3 find the cell, 4 to 6 are its content.
    for (const session::StoredLesson &l : stored(session::timetableStore().cellsToCorrect(cls)))
        rows.push_back({l.grade, l.cls, QString::number(l.day), QString::number(l.period), l.subject, l.teacher,
                        l.status});
    return rows;
}

std::optional<QString> assignedTeacher(const QString &subject, const QString &cls)
{
    auto rs = Module1::OpenRecordset(QStringLiteral("select 教师 from 教师课程 where 科目=? and 班级=? order by ID"),
                                     {subject, cls});
    // A failed query and an empty result both give nothing; with several rows the lowest ID
    // decides.
    if (!rs || rs->RecordCount() == 0)
        return std::nullopt;
    return rs->TextAt(0, 0);
}

bool stillAsListed(const std::vector<LessonRow> &listed)
{
    const datastore::Timetable &now = session::school().timetable();
    for (const LessonRow &r : listed) {
        const QString key = datastore::Timetable::makeKey(r.value(0), r.value(1), r.value(2).toInt(), r.value(3).toInt());
        const QString listedValue = datastore::lessonCell({r.value(4), r.value(5), r.value(6)});
        // A cell that is gone counts as changed too. An empty list passes.
        if (!now.Exists(key) || now.Item(key) != listedValue)
            return false;
    }
    return true;
}

void saveLessonRows(const std::vector<LessonRow> &rows, const std::vector<LessonRow> &asListed)
{
    std::vector<session::StoredLesson> lessons;
    // Name problems are gathered over the rows and reported together, while a bad number or an
    // absent period stops at its row at once.
    QStringList badNames;
    for (size_t i = 0; i < rows.size(); ++i) {
        const LessonRow &r = rows[i];
        // Rows are paired by index, so the caller must keep the order of the list it read.
        if (i < asListed.size() && r == asListed[i])
            continue;
        bool dayOk = false, periodOk = false;
        const int day = r.value(2).toInt(&dayOk), period = r.value(3).toInt(&periodOk);
        // value() gives an empty text past the end, so a short row gets as far as this check; only
        // after it may r be indexed directly.
        if (r.size() != 7 || !dayOk || !periodOk)
            throw ViewError(QStringLiteral("第%1行的星期或节数不是数字").arg(i + 1));
        // A cell of 课表 joins subject, teacher and status with "_"; a free cell keeps none.
        for (int c = 4; c <= 6 && !r[4].trimmed().isEmpty(); ++c)
            if (const QString problem = typed::nameProblem(typed::readName(r[c]), typed::NameUse::Joined);
                !problem.isEmpty())
                badNames << QStringLiteral("第 %1 行“%2”：%3。").arg(i + 1).arg(QString::fromUtf16(kLessonColumns[c - 4]), problem);
        // A free cell is no lesson: it keeps no teacher and no status.
        if (!r[4].trimmed().isEmpty())
            if (const QString why = engine::absentPeriodText(session::school().rules(), r[0], r[1], day, period);
                !why.isEmpty())
                throw ViewError(QStringLiteral("第%1行：").arg(i + 1) + why + QStringLiteral("，不能录入课程。课表未改变。"));
        if (r[4].trimmed().isEmpty())
            lessons.push_back({r[0], r[1], day, period, QString(), QString(), QString()});
        else
            lessons.push_back({r[0], r[1], day, period, r[4], r[5], r[6]});
    }
    if (!badNames.isEmpty()) {
        const platform::LongList listed = catalogue::problemList(badNames);
        throw ViewError(QStringLiteral("以下名称不能保存，课表没有改动：\n") + listed.text, listed.details);
    }
    // When no row was changed, the list passed here is empty.
    if (!session::timetableStore().setLessons(lessons))
        throw ViewError(QStringLiteral("课表保存失败，课表未改变"));
}

} // namespace views
