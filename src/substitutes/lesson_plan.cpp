/*
 * Replays leave, substitution and swap records over the weekly timetable, to tell who teaches what
 * on a given date and who is absent. base_ holds the week by weekday and slot, changed_ overlays
 * single dates, and days_ keeps the sorted lists of dates already asked for; put updates overlay
 * and lists together. Records have to be applied in order, because apply checks each against the
 * plan its predecessors left. It registers the leave first, then tests who holds the lessons, then
 * who is available, and moves lessons last.
 */
#include "lesson_plan.h"

#include "leave_grid.h"

#include "datastore/database.h"
#include "session/timetable_store.h"

#include <algorithm>

namespace substitutes {

namespace {

QDate storedDate(const QString &text)
{
    // The first ten characters are enough for an ISO date, so a time after it is ignored; other
    // forms go whole to parseGridDate.
    const QDate iso = QDate::fromString(text.left(10), Qt::ISODate);
    return iso.isValid() ? iso : parseGridDate(text);
}

QString isoText(const QDate &date) { return date.toString(Qt::ISODate); }

// Sets neither movedBy nor handedOverBy: the checks below take a lesson with movedBy 0 as standing
// in 课表, and any other value as the id of the record that moved it.
PlannedLesson plannedLesson(const QString &grade, const QString &cls, const QString &subject, const QString &teacher,
                            const QString &status, int period)
{
    PlannedLesson l;
    l.grade = grade;
    l.cls = cls;
    l.subject = subject;
    l.teacher = teacher;
    l.status = status;
    l.period = period;
    return l;
}

} // namespace

bool SavedRecord::isSwap() const { return type == QStringLiteral("调课"); }

QString SavedRecord::describe() const
{
    // The sign of the id tells the source: 12 is a stored record, -3 is row 3 of the grid being
    // saved.
    const QString which = id > 0 ? QStringLiteral("编号%1").arg(id) : QStringLiteral("本次第%1行").arg(-id);
    if (leaveOnly()) {
        const QString periods = leavePeriods.wholeDay() ? QString() : QLatin1Char(' ') + leavePeriods.text();
        return QStringLiteral("%1 %2 请假 %3 至 %4%5(无课)")
            .arg(which, teacher, leaveStart.toString(Qt::ISODate), leaveEnd.toString(Qt::ISODate), periods);
    }
    return QStringLiteral("%1 %2 %3 %4 %5 %6 第%7节")
        .arg(which, type, teacher, cls, subject, date.toString(Qt::ISODate))
        .arg(period);
}

LessonPlan::LessonPlan(const std::vector<session::StoredLesson> &timetable)
{
    for (const session::StoredLesson &l : timetable) {
        // A blank cell gets no entry, so lessonAt returns null for it. A lesson with a subject but
        // no teacher is kept.
        if (l.teacher.isEmpty() && l.subject.isEmpty())
            continue;
        // Classes rank in the order they first appear in the timetable, which is the order
        // before() sorts a day by.
        if (!classRank_.contains(l.cls))
            classRank_.insert(l.cls, int(classRank_.size()));
        // The day is looked up later by QDate::dayOfWeek(), so it must count from Monday as 1 to
        // Sunday as 7.
        base_[l.day].insert(slotKey(l.cls, l.period),
                            plannedLesson(l.grade, l.cls, l.subject, l.teacher, l.status, l.period));
    }
}

std::optional<std::vector<SavedRecord>> LessonPlan::loadRecords()
{
    const platform::RecordsetPtr rs = Module1::OpenRecordset(
        QStringLiteral("select ID,调代类型,年级,教师,班级,原上课日期,节数,科目,调课教师,调课科目,新上课日期,调课节数,"
                       "请假起始日期,请假结束日期,请假原因 from 调代课表 order by ID"));
    // nullopt means the table could not be read; a table without records gives an empty vector.
    if (!rs)
        return std::nullopt;
    std::vector<SavedRecord> records;
    for (int r = 0; r < rs->RecordCount(); ++r) {
        SavedRecord rec;
        rec.id = rs->TextAt(r, 0).toInt();
        rec.type = rs->TextAt(r, 1);
        rec.grade = rs->TextAt(r, 2);
        rec.teacher = rs->TextAt(r, 3);
        rec.cls = rs->TextAt(r, 4);
        rec.date = storedDate(rs->TextAt(r, 5));
        rec.period = rs->TextAt(r, 6).toInt();
        rec.subject = rs->TextAt(r, 7);
        rec.cover = rs->TextAt(r, 8);
        rec.coverSubject = rs->TextAt(r, 9);
        rec.newDate = storedDate(rs->TextAt(r, 10));
        rec.newPeriod = rs->TextAt(r, 11).toInt();
        rec.leaveStart = storedDate(rs->TextAt(r, 12));
        rec.leaveEnd = storedDate(rs->TextAt(r, 13));
        rec.leavePeriods = readReason(rs->TextAt(r, 14)).periods;
        records.push_back(rec);
    }
    return records;
}

// Any failed read gives up the whole plan, since one lacking a class or the records would show
// teachers as free who are not.
std::optional<LessonPlan> LessonPlan::load()
{
    session::TimetableStore &store = session::timetableStore();
    const auto classes = store.classRows();
    if (!classes)
        return std::nullopt;
    std::vector<session::StoredLesson> timetable;
    for (const session::ClassRow &row : *classes) {
        const auto week = store.classWeek(row.cls);
        if (!week)
            return std::nullopt;
        timetable.insert(timetable.end(), week->begin(), week->end());
    }
    const auto records = loadRecords();
    if (!records)
        return std::nullopt;
    LessonPlan plan(timetable);
    for (const SavedRecord &rec : *records) {
        // A record with problems does not stop the loading: its problems are noted under its
        // description and the next record is applied.
        for (const QString &problem : plan.apply(rec))
            plan.problems_ << rec.describe() + QStringLiteral(": ") + problem;
    }
    return plan;
}

QString LessonPlan::slotKey(const QString &cls, int period) { return cls + QLatin1Char('|') + QString::number(period); }

// The overlay for the date wins over the weekly lesson. An overlaid lesson whose teacher is empty
// is still returned, so a lesson left without cover does not fall back to its usual teacher.
const PlannedLesson *LessonPlan::lessonAt(const QString &cls, const QDate &date, int period) const
{
    const QString key = slotKey(cls, period);
    if (const auto day = changed_.constFind(date); day != changed_.constEnd()) {
        if (const auto it = day->constFind(key); it != day->constEnd())
            return &*it;
    }
    if (const auto week = base_.constFind(date.dayOfWeek()); week != base_.constEnd()) {
        if (const auto it = week->constFind(key); it != week->constEnd())
            return &*it;
    }
    return nullptr;
}

bool LessonPlan::before(const PlannedLesson &a, const PlannedLesson &b) const
{
    // A class without a rank would read as 0 and mix with the first class, so put ranks a new
    // class before it sorts anything.
    const int ra = classRank_.value(a.cls), rb = classRank_.value(b.cls);
    return ra != rb ? ra < rb : a.period < b.period;
}

void LessonPlan::insertSorted(std::vector<PlannedLesson> &lessons, const PlannedLesson &lesson) const
{
    const auto at = std::upper_bound(lessons.begin(), lessons.end(), lesson,
                                     [this](const PlannedLesson &a, const PlannedLesson &b) { return before(a, b); });
    lessons.insert(at, lesson);
}

// Builds the lists of a date on first use and keeps them, even though the method is const. From
// then on put must change them along with changed_, or they would go stale.
LessonPlan::Day &LessonPlan::day(const QDate &date) const
{
    const auto found = days_.find(date);
    if (found != days_.end())
        return found->second;
    Day &d = days_[date];
    const auto changes = changed_.constFind(date);
    const bool anyChange = changes != changed_.constEnd();
    if (const auto week = base_.constFind(date.dayOfWeek()); week != base_.constEnd()) {
        for (auto it = week->constBegin(); it != week->constEnd(); ++it) {
            // A changed slot is left out here and added from the overlay below, so it is not
            // listed twice.
            if (!anyChange || !changes->contains(it.key()))
                d.lessons.push_back(*it);
        }
    }
    if (anyChange) {
        for (const PlannedLesson &l : *changes)
            d.lessons.push_back(l);
    }
    std::sort(d.lessons.begin(), d.lessons.end(),
              [this](const PlannedLesson &a, const PlannedLesson &b) { return before(a, b); });
    // Filled after the sort, so each teacher's list is in the same order, which insertSorted
    // needs. Lessons without a teacher appear in the day's list alone.
    for (const PlannedLesson &l : d.lessons) {
        if (!l.teacher.isEmpty())
            d.byTeacher[l.teacher].push_back(l);
    }
    return d;
}

// Changes one lesson of the date in place, in the day's list and in its teachers'
// lists alike, so that a term of records costs no re-sorting of whole days.
void LessonPlan::put(const QDate &date, const PlannedLesson &lesson)
{
    if (!classRank_.contains(lesson.cls))
        classRank_.insert(lesson.cls, int(classRank_.size()));
    changed_[date].insert(slotKey(lesson.cls, lesson.period), lesson);
    // A day not built yet is built later from 课表 and the changes, this one included.
    const auto built = days_.find(date);
    if (built == days_.end())
        return;
    Day &d = built->second;
    const auto sameSlot = [&lesson](const PlannedLesson &l) { return l.cls == lesson.cls && l.period == lesson.period; };
    if (const auto old = std::find_if(d.lessons.begin(), d.lessons.end(), sameSlot); old != d.lessons.end()) {
        // The former teacher is known only from the old entry, so her list is cleaned before that
        // entry is erased.
        if (const auto held = d.byTeacher.find(old->teacher); held != d.byTeacher.end()) {
            std::erase_if(*held, sameSlot);
            if (held->empty())
                d.byTeacher.erase(held);
        }
        d.lessons.erase(old);
    }
    insertSorted(d.lessons, lesson);
    if (!lesson.teacher.isEmpty())
        insertSorted(d.byTeacher[lesson.teacher], lesson);
}

const std::vector<PlannedLesson> &LessonPlan::lessonsOn(const QDate &date) const { return day(date).lessons; }

// The reference leads into the stored lists or to a shared empty one. A put on that date can
// change or drop the list, so don't hold the reference across apply.
const std::vector<PlannedLesson> &LessonPlan::lessonsOf(const QString &teacher, const QDate &date) const
{
    static const std::vector<PlannedLesson> none;
    const Day &d = day(date);
    const auto it = d.byTeacher.constFind(teacher);
    return it == d.byTeacher.constEnd() ? none : *it;
}

QStringList LessonPlan::classesOf(const QString &teacher, const QDate &date, int period) const
{
    QStringList out;
    for (const PlannedLesson &l : lessonsOf(teacher, date)) {
        if (l.period == period)
            out << l.cls;
    }
    return out;
}

// Both end dates count as absent. leavesOf_ holds indexes because leaves_ grows with each apply;
// for the same reason the returned pointer should not be kept past the next one.
const SavedRecord *LessonPlan::absence(const QString &teacher, const QDate &date, int period) const
{
    if (const auto it = leavesOf_.constFind(teacher); it != leavesOf_.constEnd()) {
        for (size_t index : *it) {
            const SavedRecord &leave = leaves_[index];
            if (leave.leaveStart <= date && date <= leave.leaveEnd && leave.leavePeriods.covers(period))
                return &leave;
        }
    }
    return nullptr;
}

// Stricter than unavailable(): any lesson at that time counts, including one taken over from the
// same absent teacher.
bool LessonPlan::isFree(const QString &teacher, const QDate &date, int period) const
{
    return !absence(teacher, date, period) && classesOf(teacher, date, period).isEmpty();
}

// Returns why the teacher cannot take a lesson then, or an empty text. `from` is the teacher
// handing it over: if A teaches two classes together in period 3 and B already covers one of them
// for A, that lesson does not stop B from taking the other. A lesson of B's own in 课表 does.
QString LessonPlan::unavailable(const QString &teacher, const QDate &date, int period, const QString &from) const
{
    if (const SavedRecord *leave = absence(teacher, date, period))
        return QStringLiteral("%1 %2 请假(%3)").arg(teacher, isoText(date), leave->describe());
    for (const PlannedLesson &l : lessonsOf(teacher, date)) {
        if (l.period != period || (l.movedBy != 0 && !from.isEmpty() && l.handedOverBy == from))
            continue;
        if (l.movedBy == 0)
            return QStringLiteral("%1 此时在%4上%5(%2 第%3节,课表)")
                .arg(teacher, isoText(date))
                .arg(period)
                .arg(l.cls, l.subject);
        return QStringLiteral("%1 在 %2 第%3节已有安排(%4)")
            .arg(teacher, isoText(date))
            .arg(period)
            .arg(recordText(l.movedBy));
    }
    return {};
}

QString LessonPlan::recordText(int id) const
{
    const auto it = applied_.constFind(id);
    return it == applied_.constEnd() ? QStringLiteral("编号%1").arg(id) : *it;
}

// Why the lesson is not the teacher's to give away; empty when the teacher and the
// subject stand there.
QString LessonPlan::notHeld(const PlannedLesson *lesson, const QString &teacher, const QString &subject,
                            const QString &cls, const QDate &date, int period) const
{
    // A record without a subject is matched by teacher alone. An empty result also guarantees that
    // the lesson is not null, which apply relies on.
    if (lesson && lesson->teacher == teacher && (subject.isEmpty() || lesson->subject == subject))
        return {};
    // Tested before the empty teacher, because a lesson moved without cover has no teacher either,
    // and the record explains that better than 课表 would.
    if (lesson && lesson->movedBy != 0)
        return QStringLiteral("这节课已有保存的记录(%1)").arg(recordText(lesson->movedBy));
    if (!lesson || lesson->teacher.isEmpty())
        return QStringLiteral("%1 %2 第%3节 已没有 %4 的 %5 课(课表)").arg(cls, isoText(date)).arg(period).arg(teacher, subject);
    return QStringLiteral("%1 %2 第%3节 是 %4 的 %5 课(课表),不是 %6 的 %7 课")
        .arg(lesson->cls, isoText(date))
        .arg(lesson->period)
        .arg(lesson->teacher, lesson->subject, teacher, subject);
}

// Returns the problems found. Stored records (id above 0) that fail are also collected in untrue_
// and move nothing; grid rows (id below 0) only report.
QStringList LessonPlan::apply(const SavedRecord &record)
{
    QStringList problems;
    // Registered before any check, so the teacher counts as absent even if the lessons turn out
    // not to move. The index pushed is the place the record takes on the next line.
    if (record.leaveStart.isValid() && record.leaveEnd.isValid()) {
        leavesOf_[record.teacher].push_back(leaves_.size());
        leaves_.push_back(record);
    }
    // Id 0 is left out because movedBy 0 already means a lesson that no record has touched.
    if (record.id != 0)
        applied_.insert(record.id, record.describe());
    if (record.leaveOnly() || !record.date.isValid())
        return problems;

    // A record moves its lessons only while they stand where it found them: one whose
    // lesson was moved since (a swap, a run) must not hand over another teacher's lesson.
    const PlannedLesson *own = lessonAt(record.cls, record.date, record.period);
    if (const QString why = notHeld(own, record.teacher, record.subject, record.cls, record.date, record.period);
        !why.isEmpty())
        problems << why;
    // A swap stays within one class: the partner's lesson is looked up in the absent teacher's
    // class at the new date and period.
    const PlannedLesson *theirs = record.isSwap() ? lessonAt(record.cls, record.newDate, record.newPeriod) : nullptr;
    if (record.isSwap()) {
        if (const QString why = notHeld(theirs, record.cover, record.coverSubject, record.cls, record.newDate,
                                        record.newPeriod);
            !why.isEmpty())
            problems << why;
    }
    // Availability is not tested for a lesson that is no longer there to give away.
    if (!problems.isEmpty()) {
        if (record.id > 0)
            untrue_.push_back({record, problems.join(QStringLiteral("; "))});
        return problems;
    }
    if (!record.cover.isEmpty()) {
        if (const QString why = unavailable(record.cover, record.date, record.period, record.teacher); !why.isEmpty())
            problems << why;
    }
    if (record.isSwap()) {
        // The leave of this very record is already registered, so a new date and period that fall
        // inside it are refused here.
        if (const QString why = unavailable(record.teacher, record.newDate, record.newPeriod, record.cover);
            !why.isEmpty())
            problems << why;
    }
    // A saved record whose substitute or partner is busy then moves nothing: the lesson
    // stays with the absent teacher, so her leave lists it to be arranged anew.
    if (!problems.isEmpty() && record.id > 0) {
        untrue_.push_back({record, problems.join(QStringLiteral("; "))});
        return problems;
    }

    // Both lessons are copied before the first put, which changes the containers that own and
    // theirs point into. Grid rows come this far even when someone is unavailable, so that the
    // rows after them are checked against this move too.
    PlannedLesson toCover = *own;
    if (record.isSwap()) {
        toCover = *theirs;
        PlannedLesson toAbsent = *own;
        // The period is part of the slot key, so it has to change with the date. If A's maths on
        // Monday period 2 is swapped with B's English on Wednesday period 5, Wednesday 5 becomes
        // A's maths and Monday 2 becomes B's English.
        toAbsent.period = record.newPeriod;
        toAbsent.movedBy = record.id;
        toAbsent.handedOverBy = record.cover;
        toCover.period = record.period;
        put(record.newDate, toAbsent);
    }
    // A substitution keeps the subject of the original lesson and changes only who teaches it.
    // With an empty cover the lesson stays in the plan without a teacher.
    toCover.teacher = record.cover;
    toCover.movedBy = record.id;
    toCover.handedOverBy = record.teacher;
    put(record.date, toCover);
    return problems;
}

} // namespace substitutes
