/*
 * Works out who could take over a missed lesson. The two Find functions collect pairs from the
 * timetable in memory, keep the teachers whom the plan has free, and then count lessons held on
 * the date. Their results stay in the order found, so a caller that shows them runs
 * sortSubstitutes afterwards. swapCandidates instead walks the class's lessons after the leave,
 * tests the trade in both directions and sorts its own result.
 */
#include "candidates.h"

#include "leave_grid.h"
#include "lesson_plan.h"

#include "datastore/database.h"
#include "platform/zh_collation.h"
#include "session/school.h"

#include <QSet>
#include <algorithm>
#include <utility>
#include <vector>

namespace substitutes {

namespace {

// Timetable cells and the plan's lessons both end up in this shape, so day totals can match them
// by teacher and subject.
struct Lesson {
    QString subject;
    QString teacher;
    QString status;
};

// A cell reads subject_teacher_status. Missing parts come out empty: "Maths_Li" gives an empty
// status, and "Maths" alone names no teacher.
Lesson parseCell(const QString &value)
{
    const QStringList parts = value.split(QLatin1Char('_'));
    return {parts.value(0), parts.value(1), parts.value(2)};
}

// A free cell adds nothing: its value is empty or it names no teacher.
bool occupied(const QString &value, Lesson &lesson)
{
    if (value.isEmpty())
        return false;
    // Filled even when the answer is false, so callers may read the lesson only after a true
    // result.
    lesson = parseCell(value);
    return !lesson.teacher.isEmpty();
}

// The lessons held on the date, for the candidates' day totals.
std::vector<Lesson> dayLessons(const LessonPlan &plan, const QDate &date)
{
    std::vector<Lesson> out;
    for (const PlannedLesson &l : plan.lessonsOn(date)) {
        if (!l.teacher.isEmpty())
            out.push_back({l.subject, l.teacher, l.status});
    }
    return out;
}

// False means the query failed, which the caller must tell apart from a school with no main
// subjects, where the set just stays empty.
bool mainSubjects(QSet<QString> &subjects)
{
    const platform::RecordsetPtr rs = Module1::OpenRecordset(
        QStringLiteral("select 科目 from 科目课时 where 主副课=? group by 科目"), {QStringLiteral("主")});
    if (!rs)
        return false;
    for (int r = 0; r < rs->RecordCount(); ++r)
        subjects.insert(rs->TextAt(r, 0));
    return true;
}

using Pair = std::pair<QString, QString>;

// Keeps the order of first appearance; FindClassTeachers relies on it when it credits a lesson to
// a teacher's first pair.
void addOnce(std::vector<Pair> &pairs, const Pair &pair)
{
    if (std::find(pairs.begin(), pairs.end(), pair) == pairs.end())
        pairs.push_back(pair);
}

} // namespace

void sortAsText(QStringList &items)
{
    std::stable_sort(items.begin(), items.end(),
                     [](const QString &a, const QString &b) { return platform::compareZh(a, b) < 0; });
}

SubstituteCandidates FindClassTeachers(const LessonPlan &plan, const QString &grade, const QString &cls,
                                       const QString &absentTeacher, const QDate &date, int p, bool allowMinor,
                                       bool *ok)
{
    if (ok)
        *ok = true;
    QSet<QString> mains;
    // The query is skipped when minor subjects are allowed. The set is then empty, so the filter
    // below has to test allowMinor first.
    if (!allowMinor && !mainSubjects(mains)) {
        if (ok)
            *ok = false;
        return {};
    }
    const int w = date.dayOfWeek();
    const datastore::Timetable &grid = session::school().timetable();

    std::vector<Pair> pairs; // (teacher, subject)
    const int days = session::school().rules().GetPeriodInfo(grade, 1, 5);
    Lesson lesson;
    for (int d = 1; d <= days; ++d) {
        const int periods = session::school().rules().GetPeriodInfo(grade, d, 1);
        for (int q = 1; q <= periods; ++q) {
            // The missed lesson itself proposes nobody; only the class's other slots do.
            if (d == w && q == p)
                continue;
            const QString key = datastore::Timetable::makeKey(grade, cls, d, q);
            if (!grid.Exists(key) || !occupied(grid.Item(key), lesson))
                continue;
            // Freedom is tested at the missed date and period, not at the slot (d, q) where the
            // teacher was found. The absent teacher is excluded by name, since they may teach this
            // class at other times too.
            if (lesson.teacher == absentTeacher || !plan.isFree(lesson.teacher, date, p))
                continue;
            if (!allowMinor && !mains.contains(lesson.subject))
                continue;
            addOnce(pairs, {lesson.teacher, lesson.subject});
        }
    }

    // Each lesson held that day, in whatever class, counts for one pair at most: the one with its
    // subject, or else the teacher's first. With pairs Maths and Physics in that order, a day of
    // two Maths, one Physics and one Chemistry lesson gives Maths 3 and Physics 1.
    std::vector<int> counts(pairs.size(), 0);
    for (const Lesson &held : dayLessons(plan, date)) {
        int first = -1, exact = -1;
        for (size_t k = 0; k < pairs.size(); ++k) {
            if (pairs[k].first != held.teacher)
                continue;
            if (first < 0)
                first = int(k);
            if (pairs[k].second == held.subject)
                exact = int(k);
        }
        if (exact >= 0)
            ++counts[size_t(exact)];
        else if (first >= 0)
            ++counts[size_t(first)];
    }

    SubstituteCandidates result;
    for (size_t k = 0; k < pairs.size(); ++k)
        result.push_back({pairs[k].first, cls, pairs[k].second, counts[k]});
    return result;
}

// The absent teacher is not passed in, so only isFree can leave them out.
SubstituteCandidates FindSubjectTeachers(const LessonPlan &plan, const QString &subject, const QDate &date, int p)
{
    const datastore::Timetable &grid = session::school().timetable();

    std::vector<Pair> pairs; // (teacher, class)
    Lesson lesson;
    for (int i = 0; i < grid.Count(); ++i) {
        const datastore::Timetable::CellRef &ref = grid.RefAt(i);
        // The order of these tests matters: occupied fills the lesson before its subject is read,
        // and a negative class id never reaches byId below.
        if (ref.classId < 0 || !occupied(grid.ItemAt(i), lesson) || lesson.subject != subject)
            continue;
        if (plan.isFree(lesson.teacher, date, p))
            addOnce(pairs, {lesson.teacher, grid.classes().byId(ref.classId).cls});
    }

    // Here the total is not split by subject: a teacher with three lessons that day shows 3 beside
    // each of their classes.
    QHash<QString, int> perTeacher; // lessons on the date
    for (const Lesson &held : dayLessons(plan, date))
        ++perTeacher[held.teacher];

    SubstituteCandidates result;
    for (const Pair &pair : pairs)
        result.push_back({pair.first, pair.second, subject, perTeacher.value(pair.first)});
    return result;
}

// The fewest lessons come first, so the least loaded teachers head the list.
void sortSubstitutes(SubstituteCandidates &candidates)
{
    std::stable_sort(candidates.begin(), candidates.end(), [](const SubstituteCandidate &a, const SubstituteCandidate &b) {
        if (a.count != b.count)
            return a.count < b.count;
        if (const int c = platform::compareZh(a.teacher, b.teacher); c != 0)
            return c < 0;
        if (const int c = platform::compareZh(a.cls, b.cls); c != 0)
            return c < 0;
        return platform::compareZh(a.subject, b.subject) < 0;
    });
}

// In a trade the partner's lesson moves to the missed date and period, and the absent teacher's
// lesson moves to the partner's slot. Every check therefore comes in pairs, with each teacher or
// subject tested at the place it would move to.
SwapCandidates swapCandidates(const LessonPlan &plan, const QString &grade, const QString &cls, const QDate &date,
                              int p, const QString &teacher, const QString &subject, const QDate &leaveEnd)
{
    const datastore::Timetable &grid = session::school().timetable();
    const int w = date.dayOfWeek();
    const int days = session::school().rules().GetPeriodInfo(grade, 1, 5);
    // One period count, asked for day 1, serves every weekday; slots where the plan holds no
    // lesson fall out at the null test.
    const int periods = session::school().rules().GetPeriodInfo(grade, 1, 0);
    SwapCandidates items;
    for (int d = 1; d <= days; ++d) {
        // The partner's lesson as it stands on the day the absent teacher would take it.
        const QDate newDate = nextWeekday(leaveEnd, d);
        for (int q = 1; q <= periods; ++q) {
            const PlannedLesson *other = plan.lessonAt(cls, newDate, q);
            if (!other || other->teacher.isEmpty())
                continue;
            // Lessons marked 固定科目 stay where they are, and trading a subject for itself would
            // change nothing in the class's subjects.
            if (other->status == QStringLiteral("固定科目") || other->subject == subject)
                continue;
            // The rule lookups see only a teacher's classes in one subject; the plan sees
            // every lesson and leave of the two days.
            if (session::school().rules().IsTeacherBusy(grid, other->subject, other->teacher, w, p)
                || session::school().rules().IsTeacherBusy(grid, subject, teacher, d, q))
                continue;
            if (!plan.isFree(other->teacher, date, p) || !plan.isFree(teacher, newDate, q))
                continue;
            if (session::school().rules().IsSlotBlocked(grade, cls, other->subject, w, p)
                || session::school().rules().IsSlotBlocked(grade, cls, subject, d, q))
                continue;
            // Only the weekday is stored; nextWeekday with the same leave end gives the date
            // again.
            items.push_back({other->teacher, other->subject, d, q});
        }
    }
    // Teacher ranks before period, so within one weekday the first teacher's period 6 stands above
    // the second teacher's period 1.
    std::stable_sort(items.begin(), items.end(), [](const SwapCandidate &a, const SwapCandidate &b) {
        if (a.weekday != b.weekday)
            return a.weekday < b.weekday;
        if (const int c = platform::compareZh(a.teacher, b.teacher); c != 0)
            return c < 0;
        if (const int c = platform::compareZh(a.subject, b.subject); c != 0)
            return c < 0;
        return a.period < b.period;
    });
    return items;
}

// For example "Li-3A-Maths-2". Dashes inside a part are not escaped, so the text cannot be split
// back reliably.
QString SubstituteCandidate::label() const
{
    return QStringList{teacher, cls, subject, QString::number(count)}.join(QLatin1Char('-'));
}

// "Li-Maths-4-2" is weekday 4, period 2.
QString SwapCandidate::label() const
{
    return QStringList{teacher, subject, QString::number(weekday), QString::number(period)}.join(QLatin1Char('-'));
}

} // namespace substitutes
