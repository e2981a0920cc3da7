/*
 * Answers questions about 课表 with queries on the school's database, and exchanges or overwrites
 * lessons in it. A read gives nullopt when its query yields no recordset, so a caller can tell a
 * failed read from an empty result. The writers first check the target periods against the
 * school's rules, then write all rows in one transaction. They touch the school's timetable in
 * memory only after the commit, and emit changed last. The grouping at the end works on lessons
 * already read and needs no database.
 */
#include "timetable_store.h"

#include "datastore/catalogue/subject_order_check.h"
#include "datastore/database.h"
#include "datastore/timetable.h"
#include "school.h"

#include <QSet>

#include <algorithm>

namespace session {

namespace {

// A lesson row, as opposed to a free cell.
const QString IsLesson = QStringLiteral("科目<>''");
// A teacher who is somebody: 教师 not empty nor only blanks (see datastore::isNobody).
const QString HasTeacher = QStringLiteral("trim(教师, ' '||char(9,10,13,12288))<>''");

// Keeps the order of the query and takes column 0 as text. No rows give an empty list, which is
// not the same as nullopt.
std::optional<QStringList> firstColumn(datastore::Database &db, const QString &sql, const QVariantList &values = {})
{
    const platform::RecordsetPtr rs = db.OpenRecordset(sql, values);
    if (!rs)
        return std::nullopt;
    QStringList column;
    for (int r = 0; r < rs->RecordCount(); ++r)
        column << rs->TextAt(r, 0);
    return column;
}

// Fields are taken by position, so the query must select 年级, 班级, 星期, 节数, 科目, 教师, 状态 in exactly
// this order. A day or period that is not a number becomes 0.
std::optional<std::vector<StoredLesson>> lessonRows(const platform::RecordsetPtr &rs)
{
    if (!rs)
        return std::nullopt;
    std::vector<StoredLesson> out;
    out.reserve(size_t(rs->RecordCount()));
    for (int r = 0; r < rs->RecordCount(); ++r)
        out.push_back({rs->TextAt(r, 0), rs->TextAt(r, 1), rs->TextAt(r, 2).toInt(), rs->TextAt(r, 3).toInt(),
                       rs->TextAt(r, 4), rs->TextAt(r, 5), rs->TextAt(r, 6)});
    return out;
}

// `where` becomes part of the SQL text, so it should be a fixed condition with a ? for each entry
// of `values`. It follows an `and` without brackets: a condition with `or` at its top level has to
// bring its own.
std::optional<std::vector<StoredLesson>> lessons(datastore::Database &db, const QString &where, const QVariantList &values)
{
    return lessonRows(db.OpenRecordset(
        QStringLiteral("select 年级,班级,星期,节数,科目,教师,状态 from 课表 where %1 and %2 order by ID")
            .arg(IsLesson, where),
        values));
}

} // namespace

// One row for each pair of class and grade, so a class name used in two grades appears twice. Free
// cells count as well, which lists a class that has no lessons yet.
std::optional<std::vector<ClassRow>> TimetableStore::classRows() const
{
    const platform::RecordsetPtr rs = school_.database().OpenRecordset(
        QStringLiteral("select 年级,班级 from 课表 group by 班级,年级 order by 班级 COLLATE ZH"));
    if (!rs)
        return std::nullopt;
    std::vector<ClassRow> rows;
    for (int r = 0; r < rs->RecordCount(); ++r)
        rows.push_back({rs->TextAt(r, 0), rs->TextAt(r, 1)});
    return rows;
}

std::optional<QStringList> TimetableStore::classes() const
{
    return firstColumn(school_.database(), QStringLiteral("select distinct 班级 from 课表 where 班级<>'' order by 班级 COLLATE ZH"));
}

// IsLesson drops null subjects along with empty ones, since a comparison with null is not true.
std::optional<QStringList> TimetableStore::subjects() const
{
    return firstColumn(school_.database(), QStringLiteral("select distinct 科目 from 课表 where %1 order by 科目 COLLATE ZH").arg(IsLesson));
}

// The second order is that of first appearance: with 王 at ID 5, 李 at 7 and 王 at 9, the result is
// 王, 李.
std::optional<QStringList> TimetableStore::teachers(TeacherListOrder order) const
{
    return firstColumn(school_.database(), order == TeacherListOrder::ByName
                           ? QStringLiteral("select distinct 教师 from 课表 where %1 order by 教师 COLLATE ZH")
                                 .arg(HasTeacher)
                           : QStringLiteral("select 教师 from 课表 where %1 group by 教师 order by min(ID)")
                                 .arg(HasTeacher));
}

// Takes the numbers from 科目顺序, using the first row stored for a subject. A subject without a row
// gets null. No map from number to subject is passed, so the subject names in the result stay
// empty.
std::optional<std::vector<TeacherOrder>> TimetableStore::teachersBySubjectOrder() const
{
    return teachersByNumbers(
        QStringLiteral("(select order_no from 科目顺序 where 科目 = m.科目 order by rowid limit 1)"), {}, {});
}

std::optional<std::vector<TeacherOrder>> TimetableStore::teachersBySubjectOrder(const catalogue::SubjectOrder &order) const
{
    // Stands in when the order is empty, because a `case` without any `when` is not valid SQL.
    QString numberOfSubject = QStringLiteral("null");
    QVariantList values;
    if (!order.numberOf.isEmpty()) {
        numberOfSubject = QStringLiteral("case m.科目");
        // Two subjects give "case m.科目 when ? then ? when ? then ? end" with the values subject,
        // number, subject, number. Text and values grow in the same loop, which keeps them in
        // step. A subject not listed falls through to null.
        for (auto it = order.numberOf.constBegin(); it != order.numberOf.constEnd(); ++it) {
            numberOfSubject += QStringLiteral(" when ? then ?");
            values << it.key() << it.value();
        }
        numberOfSubject += QStringLiteral(" end");
    }
    return teachersByNumbers(numberOfSubject, values, order.subjectOf);
}

// Numbers each lesson row, then sorts teachers by their smallest number, their first class and
// their name. A teacher with subjects numbered 3 and 1 is placed under 1. min() skips nulls, so
// the number is null only when none of the teacher's rows has one. `numberOfSubject` is SQL that
// refers to the row as m, and its placeholders must match `values`.
std::optional<std::vector<TeacherOrder>> TimetableStore::teachersByNumbers(const QString &numberOfSubject,
                                                                           const QVariantList &values,
                                                                           const QHash<int, QString> &subjectOf) const
{
    const platform::RecordsetPtr rs = school_.database().OpenRecordset(
        QStringLiteral("select 教师, min(order_no) as min_lesson, min(班级 COLLATE ZH) as min_class "
                       "  from (select 教师, 班级, %1 as order_no from 课表 m where %2) "
                       " group by 教师 "
                       " order by min_lesson, min_class COLLATE ZH, 教师 COLLATE ZH")
            .arg(numberOfSubject, HasTeacher),
        values);
    if (!rs)
        return std::nullopt;
    std::vector<TeacherOrder> teachers;
    for (int r = 0; r < rs->RecordCount(); ++r) {
        // Kept as a variant because toInt would turn null into 0, and a teacher without a number
        // would look like one with number 0.
        const QVariant smallest = rs->ValueAt(r, 1);
        teachers.push_back(
            {rs->TextAt(r, 0), smallest, smallest.isNull() ? QString() : subjectOf.value(smallest.toInt())});
    }
    return teachers;
}

// Both ends of each range are included. Busy teachers have a row inside the block; the others have
// rows in 课表 but none inside it. For days 1 to 1 and periods 1 to 2, a teacher with just period 3
// on day 1 is free.
std::optional<QStringList> TimetableStore::teachersInBlock(bool busy, int firstDay, int lastDay, int firstPeriod,
                                                           int lastPeriod) const
{
    const QString inBlock =
        QStringLiteral("select 教师 from 课表 where %1 and 星期 >= ? and 星期 <= ? and 节数 >= ? and 节数 <= ?")
            .arg(HasTeacher);
    // Both forms contain the four placeholders once and in the same order, so one value list
    // serves either. HasTeacher in the inner query also keeps nulls out of the `not in` list; a
    // single null there would leave no teacher free.
    const QString sql = busy ? inBlock + QStringLiteral(" group by 教师 order by 教师 COLLATE ZH")
                             : QStringLiteral("select 教师 from 课表 where %1 and 教师 not in (%2) "
                                              "group by 教师 order by 教师 COLLATE ZH")
                                   .arg(HasTeacher, inBlock);
    return firstColumn(school_.database(), sql, {firstDay, lastDay, firstPeriod, lastPeriod});
}

std::optional<std::vector<StoredLesson>> TimetableStore::classWeek(const QString &cls) const
{
    return lessons(school_.database(), QStringLiteral("班级=?"), {cls});
}

std::optional<std::vector<StoredLesson>> TimetableStore::teacherWeek(const QString &teacher) const
{
    // An empty name would otherwise match rows that have no teacher. This is no failure, so the
    // answer is an empty week and not nullopt.
    if (datastore::isNobody(teacher))
        return std::vector<StoredLesson>{};
    return lessons(school_.database(), QStringLiteral("教师=?"), {teacher});
}

std::optional<StoredLesson> TimetableStore::lessonAt(const QString &cls, int day, int period) const
{
    const auto found = lessons(school_.database(), QStringLiteral("班级=? and 星期=? and 节数=?"), {cls, day, period});
    if (!found)
        return std::nullopt;
    // A free cell and a cell without a row look alike: class, day and period are filled in and the
    // rest is empty. If several rows share the cell, the lowest ID wins.
    return found->empty() ? StoredLesson{{}, cls, day, period, {}, {}, {}} : found->front();
}

// Counts the lessons placed for each subject; the comparison with the required hours is not made
// here. A subject with no lesson has no entry.
std::optional<QHash<QString, int>> TimetableStore::lessonBalance(const QString &cls) const
{
    const platform::RecordsetPtr rs = school_.database().OpenRecordset(
        QStringLiteral("select 科目,count(*) from 课表 where %1 and 班级=? group by 科目").arg(IsLesson), {cls});
    if (!rs)
        return std::nullopt;
    QHash<QString, int> placed;
    for (int r = 0; r < rs->RecordCount(); ++r)
        placed.insert(rs->TextAt(r, 0), rs->TextAt(r, 1).toInt());
    return placed;
}

// Returns free cells and all lessons of a subject whose count in the class differs from its 课时.
// With 5 lessons placed and 6 required, all 5 rows come back. A subject without a 课时 row is not
// returned, because a comparison with null is not true.
std::optional<std::vector<StoredLesson>> TimetableStore::cellsToCorrect(const QString &cls) const
{
    auto cells = lessonRows(school_.database().OpenRecordset(
        QStringLiteral("select 年级,班级,星期,节数,科目,教师,状态 from 课表 as a where ((select count(ID) from 课表 "
                       "where 科目=a.科目 and 班级=a.班级) <> (select 课时 from 科目课时 where 年级=a.年级 and "
                       "科目=a.科目) or a.科目='' or a.科目 is null) and a.班级=? order by a.ID"),
        {cls}));
    // A period the day does not have is no free period: no lesson may go there.
    if (cells) {
        const datastore::RuleSet &rules = school_.rules();
        // Only empty cells are removed. A lesson standing in a period its day lacks stays in the
        // list, so that it can still be moved away.
        std::erase_if(*cells, [&](const StoredLesson &l) {
            return l.subject.isEmpty() && !rules.DayHasPeriod(l.grade, l.day, l.period);
        });
    }
    return cells;
}

bool TimetableStore::swap(const QString &grade, const QString &cls, int day1, int period1, int day2, int period2)
{
    return swap(grade, cls, std::vector<Exchange>{{day1, period1, day2, period2}});
}

// All exchanges succeed or none does. Any missing row, repeated cell or forbidden period ends the
// call before the transaction begins, so nothing needs undoing.
bool TimetableStore::swap(const QString &grade, const QString &cls, const std::vector<Exchange> &exchanges)
{
    struct Row {
        int day = 0, period = 0;
        QVariant id;
        QString subject, teacher, status;
    };
    auto read = [&](int day, int period, Row &row) {
        auto rs = school_.database().OpenRecordset(
            QStringLiteral("select ID,科目,教师,状态 from 课表 where 年级=? and 班级=? and 星期=? and 节数=? order by ID"),
            {grade, cls, day, period});
        if (!rs || rs->RecordCount() == 0)
            return false;
        row = {day, period, rs->ValueAt(0, 0), rs->TextAt(0, 1), rs->TextAt(0, 2), rs->TextAt(0, 3)};
        return true;
    };
    // Every row is read before any is written: each exchange moves what stood there.
    std::vector<std::pair<Row, Row>> rows(exchanges.size());
    // A cell may occur once in the whole call. Since contents are read up front, exchanging (1,1)
    // with (2,1) and then (2,1) with (3,1) would write what stood in (2,1) at the start, not what
    // the first exchange put there. An exchange of a cell with itself is refused too.
    QSet<QPair<int, int>> cells;
    const datastore::RuleSet &rules = school_.rules();
    for (size_t i = 0; i < exchanges.size(); ++i) {
        const Exchange &e = exchanges[i];
        auto &[first, second] = rows[i];
        if (!read(e.day1, e.period1, first) || !read(e.day2, e.period2, second))
            return false;
        for (const Row *r : {&first, &second}) {
            if (cells.contains({r->day, r->period}))
                return false;
            cells.insert({r->day, r->period});
        }
        // No lesson goes to a period its day does not have; one standing there may leave.
        if ((!second.subject.isEmpty() && !rules.DayHasPeriod(grade, first.day, first.period))
            || (!first.subject.isEmpty() && !rules.DayHasPeriod(grade, second.day, second.period)))
            return false;
    }
    datastore::Database &db = school_.database();
    const QString update = QStringLiteral("update 课表 set 科目=?,教师=?,状态=? where ID=?");
    if (!db.BeginTrans())
        return false;
    // Each row keeps its ID, class and time, and takes subject, teacher and status from its
    // partner. The values come from the copies read earlier, so the second update does not see the
    // first one's result.
    for (const auto &[first, second] : rows)
        if (!db.ExecuteSql(update, {second.subject, second.teacher, second.status, first.id})
            || !db.ExecuteSql(update, {first.subject, first.teacher, first.status, second.id})) {
            db.RollbackTrans();
            return false;
        }
    if (!db.CommitTrans()) {
        db.RollbackTrans();
        return false;
    }
    // The model follows only a swap that was written, so the two never differ.
    datastore::Timetable &grid = school_.timetable();
    const int classId = grid.classes().find(grade, cls);
    for (const Exchange &e : exchanges)
        grid.SwapCells(classId, e.day1, e.period1, e.day2, e.period2);
    emit changed();
    return true;
}

// The sort uses the teacher's first class over all subjects, not just the one asked for; equal
// classes fall back to the name.
std::optional<QStringList> TimetableStore::teachersOfSubject(const QString &subject) const
{
    return firstColumn(school_.database(),
                       QStringLiteral("select 教师 from (select distinct 教师, (select min(班级 COLLATE ZH) from 课表 "
                                      "where 教师 = a.教师) as min_class from 课表 a where 科目=? and %1) b "
                                      "order by b.min_class COLLATE ZH, b.教师 COLLATE ZH")
                           .arg(HasTeacher),
                       {subject});
}

std::optional<QStringList> TimetableStore::weekdays() const
{
    return firstColumn(school_.database(), QStringLiteral("select distinct 星期 from 课表 order by 星期"));
}

std::optional<QStringList> TimetableStore::periods() const
{
    return firstColumn(school_.database(), QStringLiteral("select distinct 节数 from 课表 order by 节数"));
}

// An aggregate without `group by` returns one row even for an empty table. Its nulls turn into 0,
// so an empty 课表 gives a week of size 0 by 0.
std::optional<TimetableStore::WeekSize> TimetableStore::weekSize() const
{
    const platform::RecordsetPtr rs = school_.database().OpenRecordset(QStringLiteral("select max(星期), max(节数) from 课表"));
    if (!rs)
        return std::nullopt;
    if (rs->RecordCount() == 0)
        return WeekSize{};
    return WeekSize{rs->TextAt(0, 0).toInt(), rs->TextAt(0, 1).toInt()};
}

// Checks all lessons before it writes any. A blank subject passes for any period, so a cell the
// day does not have can still be emptied. The statement updates existing rows and does not insert
// new ones.
bool TimetableStore::setLessons(const std::vector<StoredLesson> &lessons)
{
    const datastore::RuleSet &rules = school_.rules();
    for (const StoredLesson &l : lessons)
        if (!l.subject.trimmed().isEmpty() && !rules.DayHasPeriod(l.grade, l.day, l.period))
            return false;
    datastore::Database &db = school_.database();
    if (!db.BeginTrans())
        return false;
    const QString update =
        QStringLiteral("update 课表 set 科目=?,教师=?,状态=? where 年级=? and 班级=? and 星期=? and 节数=?");
    // Typed names lose the blanks around them, as every name the school's tables hold
    // has: "李数 " is 李数, and a blank 教师 is nobody.
    for (const StoredLesson &l : lessons)
        if (!db.ExecuteSql(update, {l.subject.trimmed(), l.teacher.trimmed(), l.status.trimmed(), l.grade, l.cls,
                                    l.day, l.period})) {
            db.RollbackTrans();
            return false;
        }
    if (!db.CommitTrans()) {
        db.RollbackTrans();
        return false;
    }
    // Reads the whole timetable again instead of patching cells. The school's own signal goes out
    // from this call, before changed.
    school_.reloadTimetable();
    emit changed();
    return true;
}

// Names each class once, in the order of first appearance: lessons of 2班, 1班, 2班 give 2班, 1班.
QString LessonsAtTime::classes(const QString &separator) const
{
    QStringList names;
    for (const StoredLesson &l : lessons)
        if (!names.contains(l.cls))
            names << l.cls;
    return names.join(separator);
}

// True for an empty list, where the lambda does not run and front() is therefore not called.
bool LessonsAtTime::oneSubject() const
{
    return std::all_of(lessons.begin(), lessons.end(),
                       [&](const StoredLesson &l) { return l.subject == lessons.front().subject; });
}

// Times come out in the order in which they first appear in `week`, and lessons keep their order
// within a time. The hash stores positions, not pointers, because push_back may move the elements.
std::vector<LessonsAtTime> groupedByTime(const std::vector<StoredLesson> &week)
{
    std::vector<LessonsAtTime> times;
    QHash<quint32, size_t> indexOf;
    for (const StoredLesson &l : week) {
        // The day fills the upper 16 bits and the period the lower: day 2, period 3 gives 2 *
        // 65536 + 3 = 131075. The mask keeps a negative period from spilling into the day.
        const quint32 key = quint32(l.day) << 16 | quint32(l.period & 0xFFFF);
        auto it = indexOf.constFind(key);
        if (it == indexOf.constEnd()) {
            indexOf.insert(key, times.size());
            times.push_back({l.day, l.period, {l}});
        } else {
            times[*it].lessons.push_back(l);
        }
    }
    return times;
}

// Looks up the current school at each call, so a reference kept across setSchool would still point
// to the earlier school's store.
TimetableStore &timetableStore() { return school().store(); }

} // namespace session
