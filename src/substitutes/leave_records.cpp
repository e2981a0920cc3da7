#include "leave_records.h"

#include "lesson_plan.h"

#include "datastore/database.h"
#include "datastore/typed_value.h"
#include "platform/long_list.h"

#include <QSet>
#include <optional>

namespace substitutes {

QString typeName(LeaveMode mode) { return mode == LeaveMode::Substitute ? QStringLiteral("代课") : QStringLiteral("调课"); }

QString isoDate(const QDate &date) { return date.toString(Qt::ISODate); }

bool hasRecordInside(const LeavePeriod &period, bool *ok)
{
    const platform::RecordsetPtr rs = Module1::OpenRecordset(
        // A leave that ends before it starts (as older versions let one be stored) holds
        // no day and bars none.
        QStringLiteral("select 请假原因 from 调代课表 where 教师=? and 请假起始日期>=? and 请假结束日期<=? "
                       "and 请假结束日期>=请假起始日期"),
        {period.teacher, isoDate(period.start), isoDate(period.end)});
    if (ok)
        *ok = bool(rs);
    // Another part of the same days is still free to record.
    for (int r = 0; rs && r < rs->RecordCount(); ++r) {
        if (readReason(rs->TextAt(r, 0)).periods.overlaps(period.periods))
            return true;
    }
    return false;
}

namespace {

const QString kInsert = QStringLiteral(
    "insert into 调代课表 (调代类型,年级,班级,星期,节数,教师,科目,原上课日期,调课教师,调课科目,调课班级,"
    "调课星期,调课节数,新上课日期,请假原因,请假起始日期,请假结束日期) values (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)");

// The line of a cell of data row r that does not read: the column named by its header
// and its place on screen, counted from 1 (the grid has two 星期, 节数 and 科目
// columns), with what to fill in.
QString unreadCell(LeaveMode mode, const QStringList &row, int column, int r, const QString &kind,
                   const QString &fill)
{
    const QString text = row.value(column).trimmed();
    QString line =
        QStringLiteral("第%1行第%2列“%3”").arg(r).arg(column + 1).arg(leaveHeaders(mode).value(column));
    line += text.isEmpty() ? QStringLiteral("是空的") : QStringLiteral("的“%1”不是%2").arg(text, kind);
    line += QStringLiteral("，请填写") + fill;
    // A partner typed by hand leaves the columns after it empty; a picked one fills them.
    if (mode == LeaveMode::Swap && column > col::Partner)
        line += QStringLiteral("（在“对调人”一列从下拉列表中选对调人，这一格会自动填上）");
    return line;
}

bool wholeNumber(LeaveMode mode, const QStringList &row, int column, int r, QVariant &out, QStringList &problems)
{
    bool ok = false;
    const int value = row.value(column).trimmed().toInt(&ok);
    if (!ok) {
        const bool weekday = column == col::Weekday || column == col::PartnerWeekday;
        problems << unreadCell(mode, row, column, r, QStringLiteral("整数"),
                               weekday ? QStringLiteral("星期几（1 至 7 的整数，星期一为 1）")
                                       : QStringLiteral("第几节（整数）"));
        return false;
    }
    out = value;
    return true;
}

bool gridDate(LeaveMode mode, const QStringList &row, int column, int r, QVariant &out, QStringList &problems)
{
    const QDate date = parseGridDate(row.value(column));
    if (!date.isValid()) {
        problems << unreadCell(mode, row, column, r, QStringLiteral("日期"), QStringLiteral("“年-月-日”形式的日期"));
        return false;
    }
    out = isoDate(date);
    return true;
}

struct Cover {
    QString teacher, cls, subject;
};

// The substitute or partner of a row as every typed name is read: blanks alone are
// nobody, and a lesson without cover keeps no class or subject of an earlier pick.
Cover coverOf(LeaveMode mode, const QStringList &row)
{
    const bool sub = mode == LeaveMode::Substitute;
    const QString teacher = typed::readName(row.value(sub ? col::SubTeacher : col::Partner));
    if (sub && teacher.isEmpty())
        return {};
    return {teacher, row.value(sub ? col::SubClass : col::Class), row.value(sub ? col::SubSubject : col::PartnerSubject)};
}

// The field values of one row in the order of kInsert; false, with a line for every
// cell that does not read, when the row cannot be stored.
bool recordValues(LeaveMode mode, const QStringList &row, int r, const LeavePeriod &period, QVariantList &values,
                  QStringList &problems)
{
    const bool sub = mode == LeaveMode::Substitute;
    QVariant weekday, lessonPeriod, lessonDate, otherWeekday, otherPeriod, newDate;
    bool read = wholeNumber(mode, row, col::Weekday, r, weekday, problems);
    read = wholeNumber(mode, row, col::Period, r, lessonPeriod, problems) && read;
    read = gridDate(mode, row, sub ? col::SubDate : col::SwapDate, r, lessonDate, problems) && read;
    if (sub) {
        otherWeekday = weekday;
        otherPeriod = lessonPeriod;
        newDate = lessonDate;
    } else {
        read = wholeNumber(mode, row, col::PartnerWeekday, r, otherWeekday, problems) && read;
        read = wholeNumber(mode, row, col::PartnerPeriod, r, otherPeriod, problems) && read;
        read = gridDate(mode, row, col::NewDate, r, newDate, problems) && read;
    }
    if (!read)
        return false;
    const Cover cover = coverOf(mode, row);
    values = {typeName(mode),
              row.value(col::Grade),
              row.value(col::Class),
              weekday,
              lessonPeriod,
              row.value(col::Teacher),
              row.value(col::Subject),
              lessonDate,
              cover.teacher,
              cover.subject,
              cover.cls,
              otherWeekday,
              otherPeriod,
              newDate,
              storedReason(period.reason, period.periods),
              isoDate(period.start),
              isoDate(period.end)};
    return true;
}

// The record that a row would become, as the plan reads it.
SavedRecord recordOf(LeaveMode mode, const QStringList &row, int r, const LeavePeriod &period)
{
    const bool sub = mode == LeaveMode::Substitute;
    SavedRecord rec;
    rec.id = -r;
    rec.type = typeName(mode);
    rec.grade = row.value(col::Grade);
    rec.teacher = row.value(col::Teacher);
    rec.cls = row.value(col::Class);
    rec.date = parseGridDate(row.value(sub ? col::SubDate : col::SwapDate));
    rec.period = row.value(col::Period).trimmed().toInt();
    rec.subject = row.value(col::Subject);
    const Cover cover = coverOf(mode, row);
    rec.cover = cover.teacher;
    rec.coverSubject = cover.subject;
    if (!sub) {
        rec.newDate = parseGridDate(row.value(col::NewDate));
        rec.newPeriod = row.value(col::PartnerPeriod).trimmed().toInt();
    }
    rec.leaveStart = period.start;
    rec.leaveEnd = period.end;
    rec.leavePeriods = period.periods;
    return rec;
}

// A result naming a list: the first lines and how many more in the box, every line in
// its details area when there are more.
SaveResult listed(SaveResult::Status status, const QStringList &lines, const QString &more)
{
    const platform::LongList list = platform::longList(lines, more);
    return {status, list.text, 0, list.details};
}

// One line per row that the week as it stands contradicts: a lesson its teacher no
// longer holds, a substitute or partner (picked or typed) who is absent or teaching
// elsewhere then. Each row sees the rows before it; empty when the rows can be stored.
QStringList clashes(LeaveMode mode, const GridRows &rows, const std::vector<int> &stored, const LeavePeriod &period,
                    LessonPlan plan)
{
    QStringList lines;
    for (int r : stored) {
        const SavedRecord rec = recordOf(mode, rows[size_t(r)], r, period);
        const QStringList problems = plan.apply(rec);
        if (!problems.isEmpty())
            lines << QStringLiteral("第%1行 %2 %3 第%4节: %5")
                         .arg(r)
                         .arg(rec.cls, isoDate(rec.date))
                         .arg(rec.period)
                         .arg(problems.join(QStringLiteral("; ")));
    }
    return lines;
}

QString lessonKey(const QString &cls, const QDate &date, int period)
{
    return cls + QLatin1Char('|') + isoDate(date) + QLatin1Char('|') + QString::number(period);
}

// The missed lesson of a grid row, as lessonKey names it.
QString rowLessonKey(LeaveMode mode, const QStringList &row)
{
    const int dateCol = mode == LeaveMode::Substitute ? col::SubDate : col::SwapDate;
    return lessonKey(row.value(col::Class), parseGridDate(row.value(dateCol)), row.value(col::Period).trimmed().toInt());
}

// What saving a leave already saved does: the rows whose lesson no record of it
// arranges yet are stored, and its records that 课表 no longer bears out are replaced.
struct SavedAgain {
    std::vector<int> rows;             // the rows to store
    std::vector<SavedRecord> replaced; // its untrue records
    int kept = 0;                      // its records that stay
    int alreadyRecorded = 0;           // rows left out: a record of the leave arranges their lesson
};

// The leave saved again, when every saved record of the teacher inside the dates and
// periods belongs to this very leave (same dates, same periods); nullopt when another
// leave overlaps it.
std::optional<SavedAgain> savedAgain(LeaveMode mode, const GridRows &rows, const LeavePeriod &period,
                                     const LessonPlan &week)
{
    SavedAgain again;
    QSet<int> untrue;
    for (const UntrueRecord &u : week.untrueRecords())
        untrue.insert(u.record.id);
    QSet<QString> arranged;
    for (const SavedRecord &rec : week.leaves()) {
        if (rec.id <= 0 || rec.teacher != period.teacher || rec.leaveStart < period.start || rec.leaveEnd > period.end
            || !rec.leavePeriods.overlaps(period.periods))
            continue;
        if (rec.leaveStart != period.start || rec.leaveEnd != period.end || rec.leavePeriods.first != period.periods.first
            || rec.leavePeriods.last != period.periods.last)
            return std::nullopt;
        if (untrue.contains(rec.id)) {
            again.replaced.push_back(rec);
            continue;
        }
        ++again.kept;
        if (!rec.leaveOnly())
            arranged.insert(lessonKey(rec.cls, rec.date, rec.period));
    }
    for (size_t r = 1; r < rows.size(); ++r) {
        if (arranged.contains(rowLessonKey(mode, rows[r])))
            ++again.alreadyRecorded;
        else
            again.rows.push_back(int(r));
    }
    return again;
}

// A teacher renamed or gone from 教师课程 can no longer be picked to list her leave
// again: her untrue records of the lessons this save arranges are replaced by it, so
// that no lesson stays arranged twice. False when 教师课程 cannot be read.
bool replaceRecordsOfTeachersGone(LeaveMode mode, const GridRows &rows, const LessonPlan &week, SavedAgain &again)
{
    const platform::RecordsetPtr rs = Module1::OpenRecordset(QStringLiteral("select distinct 教师 from 教师课程"));
    if (!rs)
        return false;
    QSet<QString> teachers;
    for (int r = 0; r < rs->RecordCount(); ++r)
        teachers.insert(rs->TextAt(r, 0));
    QSet<QString> stored;
    for (int r : again.rows)
        stored.insert(rowLessonKey(mode, rows[size_t(r)]));
    QSet<int> replaced;
    for (const SavedRecord &rec : again.replaced)
        replaced.insert(rec.id);
    for (const UntrueRecord &u : week.untrueRecords()) {
        const SavedRecord &rec = u.record;
        if (!teachers.contains(rec.teacher) && !replaced.contains(rec.id) && !rec.leaveOnly()
            && stored.contains(lessonKey(rec.cls, rec.date, rec.period)))
            again.replaced.push_back(rec);
    }
    return true;
}

const QString kInsertLeave = QStringLiteral(
    "insert into 调代课表 (调代类型,年级,班级,星期,节数,教师,科目,原上课日期,调课教师,调课科目,调课班级,"
    "调课星期,调课节数,新上课日期,请假原因,请假起始日期,请假结束日期) values (?,'','',?,0,?,'',?,'','','',?,0,?,?,?,?)");

// A leave without lessons: one 代课 record with the lesson and cover fields empty,
// period 0 and the dates of the leave's first day, so the queries, the duplicate test
// and the record list read it like any other, and no notice is printed for it.
bool storeLeaveOnly(const LeavePeriod &period, QString &error)
{
    const QString start = isoDate(period.start);
    const QVariantList values{typeName(LeaveMode::Substitute), period.start.dayOfWeek(), period.teacher, start,
                              period.start.dayOfWeek(), start, storedReason(period.reason, period.periods), start,
                              isoDate(period.end)};
    if (Module1::DbConnection().execute(kInsertLeave, values))
        return true;
    error = Module1::DbConnection().lastError();
    return false;
}

} // namespace

SaveResult saveLeaveRecords(LeaveMode mode, const GridRows &rows, const LeavePeriod &period, const LessonPlan &week)
{
    bool ok = true;
    const bool recorded = hasRecordInside(period, &ok);
    if (!ok)
        return {SaveResult::Failed, QStringLiteral("无法读取调代课表")};
    // The same leave listed again, as 课表 stands now, stores only what no record of
    // it arranges and replaces its records that no longer hold: never a duplicate.
    SavedAgain again;
    if (recorded) {
        const std::optional<SavedAgain> same = savedAgain(mode, rows, period, week);
        if (!same || (same->rows.empty() && same->replaced.empty()))
            return {SaveResult::AlreadyRecorded, {}};
        again = *same;
    } else {
        for (size_t r = 1; r < rows.size(); ++r)
            again.rows.push_back(int(r));
    }

    if (!replaceRecordsOfTeachersGone(mode, rows, week, again))
        return {SaveResult::Failed, QStringLiteral("无法读取教师课程")};

    std::vector<QVariantList> records;
    QStringList unread;
    for (int r : again.rows) {
        QVariantList values;
        if (recordValues(mode, rows[size_t(r)], r, period, values, unread))
            records.push_back(values);
    }
    if (!unread.isEmpty())
        return listed(SaveResult::Failed, unread, QStringLiteral("……另有 %1 格，全部列在详细信息中。"));
    if (records.empty() && !recorded) {
        QString error;
        if (!storeLeaveOnly(period, error))
            return {SaveResult::Failed, error};
        return {SaveResult::LeaveOnly, {}};
    }
    if (const QStringList lines = clashes(mode, rows, again.rows, period, week); !lines.isEmpty())
        return listed(SaveResult::Conflict, lines, QStringLiteral("……另有 %1 行，全部列在详细信息中。"));

    const platform::RecordsetPtr last = Module1::OpenRecordset(QStringLiteral("select max(ID) from 调代课表"));
    if (!last)
        return {SaveResult::Failed, QStringLiteral("无法读取调代课表")};
    const int lastIdBefore = last->RecordCount() > 0 ? last->TextAt(0, 0).toInt() : 0;
    platform::SqlConnection &db = Module1::DbConnection();
    if (!Module1::BeginTrans())
        return {SaveResult::Failed, db.lastError()};
    const auto failed = [&db] {
        const QString error = db.lastError();
        Module1::RollbackTrans();
        return SaveResult{SaveResult::Failed, error};
    };
    for (const QVariantList &values : records) {
        if (!db.execute(kInsert, values))
            return failed();
    }
    // A leave whose every record was replaced by none keeps its days all the same.
    if (records.empty() && again.kept == 0) {
        QString error;
        if (!storeLeaveOnly(period, error))
            return failed();
    }
    // Removed after the new records were numbered, so that no new record takes the
    // number of one it replaces.
    for (const SavedRecord &old : again.replaced) {
        if (!db.execute(QStringLiteral("delete from 调代课表 where ID=?"), {old.id}))
            return failed();
    }
    if (!Module1::CommitTrans())
        return failed();
    SaveResult saved{SaveResult::Saved, {}, lastIdBefore};
    for (const SavedRecord &old : again.replaced)
        saved.replaced << old.describe();
    saved.alreadyRecorded = again.alreadyRecorded;
    return saved;
}

platform::RecordsetPtr selectRecords(const RecordFilter &filter)
{
    QString sql = QStringLiteral("select * from 调代课表 where 请假起始日期>=? and 请假结束日期<=?");
    QVariantList values{isoDate(filter.from), isoDate(filter.to)};
    if (!filter.type.isEmpty()) {
        sql += QStringLiteral(" and 调代类型=?");
        values << filter.type;
    }
    if (!filter.teacher.isEmpty()) {
        sql += QStringLiteral(" and (教师=? or 调课教师=?)");
        values << filter.teacher << filter.teacher;
    }
    if (!filter.cls.isEmpty()) {
        sql += QStringLiteral(" and (班级=? or 调课班级=?)");
        values << filter.cls << filter.cls;
    }
    sql += QStringLiteral(" order by ID");
    return Module1::OpenRecordset(sql, values);
}

platform::RecordsetPtr savedRecords(LeaveMode mode, const LeavePeriod &period, int lastIdBefore)
{
    return Module1::OpenRecordset(QStringLiteral("select * from 调代课表 where 调代类型=? and 教师=? and "
                                                 "请假起始日期>=? and 请假结束日期<=? and ID>? order by ID"),
                                  {typeName(mode), period.teacher, isoDate(period.start), isoDate(period.end),
                                   lastIdBefore});
}

bool clearRecords() { return Module1::ExecuteSql(QStringLiteral("delete from 调代课表 ")); }

} // namespace substitutes
