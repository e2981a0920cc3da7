#include "leave_records.h"

#include "saved_bookings.h"

#include "datastore/database.h"

namespace substitutes {

QString typeName(LeaveMode mode) { return mode == LeaveMode::Substitute ? QStringLiteral("代课") : QStringLiteral("调课"); }

QString isoDate(const QDate &date) { return date.toString(Qt::ISODate); }

bool hasRecordInside(const LeavePeriod &period, bool *ok)
{
    const platform::RecordsetPtr rs = Module1::OpenRecordset(
        QStringLiteral("select count(*) from 调代课表 where 教师=? and 请假起始日期>=? and 请假结束日期<=?"),
        {period.teacher, isoDate(period.start), isoDate(period.end)});
    if (ok)
        *ok = bool(rs);
    return rs && rs->RecordCount() > 0 && rs->TextAt(0, 0).toInt() > 0;
}

namespace {

const QString kInsert = QStringLiteral(
    "insert into 调代课表 (调代类型,年级,班级,星期,节数,教师,科目,原上课日期,调课教师,调课科目,调课班级,"
    "调课星期,调课节数,新上课日期,请假原因,请假起始日期,请假结束日期) values (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)");

bool wholeNumber(const QStringList &row, int column, int r, QVariant &out, QString &error)
{
    bool ok = false;
    const int value = row.value(column).trimmed().toInt(&ok);
    if (!ok) {
        error = QStringLiteral("第%1行第%2列不是整数").arg(r).arg(column);
        return false;
    }
    out = value;
    return true;
}

bool gridDate(const QStringList &row, int column, int r, QVariant &out, QString &error)
{
    const QDate date = parseGridDate(row.value(column));
    if (!date.isValid()) {
        error = QStringLiteral("第%1行第%2列不是日期").arg(r).arg(column);
        return false;
    }
    out = isoDate(date);
    return true;
}

// The field values of one row in the order of kInsert.
bool recordValues(LeaveMode mode, const QStringList &row, int r, const LeavePeriod &period, QVariantList &values,
                  QString &error)
{
    const bool sub = mode == LeaveMode::Substitute;
    QVariant weekday, lessonPeriod, lessonDate, otherWeekday, otherPeriod, newDate;
    if (!wholeNumber(row, col::Weekday, r, weekday, error) || !wholeNumber(row, col::Period, r, lessonPeriod, error)
        || !gridDate(row, sub ? col::SubDate : col::SwapDate, r, lessonDate, error))
        return false;
    if (sub) {
        otherWeekday = weekday;
        otherPeriod = lessonPeriod;
        newDate = lessonDate;
    } else if (!wholeNumber(row, col::PartnerWeekday, r, otherWeekday, error)
               || !wholeNumber(row, col::PartnerPeriod, r, otherPeriod, error)
               || !gridDate(row, col::NewDate, r, newDate, error)) {
        return false;
    }
    values = {typeName(mode),
              row.value(col::Grade),
              row.value(col::Class),
              weekday,
              lessonPeriod,
              row.value(col::Teacher),
              row.value(col::Subject),
              lessonDate,
              row.value(sub ? col::SubTeacher : col::Partner),
              row.value(sub ? col::SubSubject : col::PartnerSubject),
              row.value(sub ? col::SubClass : col::Class),
              otherWeekday,
              otherPeriod,
              newDate,
              period.reason,
              isoDate(period.start),
              isoDate(period.end)};
    return true;
}

// The lesson a row takes over: who covers it, when, and where a swap sends the
// absent teacher.
struct RowBookings {
    QString teacher, cls, cover;
    QDate date, newDate;
    int period = 0, newPeriod = 0;
};

RowBookings bookingsOf(LeaveMode mode, const QStringList &row)
{
    const bool sub = mode == LeaveMode::Substitute;
    RowBookings b;
    b.teacher = row.value(col::Teacher);
    b.cls = row.value(col::Class);
    b.cover = row.value(sub ? col::SubTeacher : col::Partner);
    b.date = parseGridDate(row.value(sub ? col::SubDate : col::SwapDate));
    b.period = row.value(col::Period).trimmed().toInt();
    if (!sub) {
        b.newDate = parseGridDate(row.value(col::NewDate));
        b.newPeriod = row.value(col::PartnerPeriod).trimmed().toInt();
    }
    return b;
}

// Two rows of one absent teacher at one date and period are a lesson held for two
// classes together: one substitute serves both.
bool combinedLesson(const SavedRecord &earlierRow, const RowBookings &b)
{
    return earlierRow.id < 0 && earlierRow.teacher == b.teacher && earlierRow.cover == b.cover
           && earlierRow.date == b.date && earlierRow.period == b.period;
}

// One line per row that repeats a saved lesson or books a teacher twice, against the
// saved records and against the rows before it; empty when the rows can be stored.
QStringList clashes(LeaveMode mode, const GridRows &rows, SavedBookings saved)
{
    constexpr int kShown = 10;
    QStringList lines;
    int count = 0;
    auto report = [&](size_t r, const QString &what) {
        if (++count <= kShown)
            lines << QStringLiteral("第%1行: %2").arg(r).arg(what);
    };
    for (size_t r = 1; r < rows.size(); ++r) {
        const RowBookings b = bookingsOf(mode, rows[r]);
        if (const SavedRecord *rec = saved.missedLesson(b.teacher, b.cls, b.date, b.period))
            report(r, QStringLiteral("这节课已有保存的记录(%1)").arg(rec->describe()));
        else if (const SavedRecord *rec = b.cover.isEmpty() ? nullptr : saved.booking(b.cover, b.date, b.period);
                 rec && !combinedLesson(*rec, b))
            report(r, QStringLiteral("%1 这一节已有安排(%2)").arg(b.cover, rec->describe()));
        else if (const SavedRecord *rec = b.newDate.isValid() ? saved.booking(b.teacher, b.newDate, b.newPeriod)
                                                              : nullptr)
            report(r, QStringLiteral("%1 在 %2 第%3节已有安排(%4)")
                          .arg(b.teacher, isoDate(b.newDate))
                          .arg(b.newPeriod)
                          .arg(rec->describe()));
        // Later rows see this one as booked too.
        SavedRecord own;
        own.id = -int(r);
        own.type = typeName(mode);
        own.teacher = b.teacher;
        own.cls = b.cls;
        own.date = b.date;
        own.period = b.period;
        own.subject = rows[r].value(col::Subject);
        own.cover = b.cover;
        own.newDate = b.newDate;
        own.newPeriod = b.newPeriod;
        saved.add(own);
    }
    if (count > kShown)
        lines << QStringLiteral("……共%1行").arg(count);
    return lines;
}

} // namespace

SaveResult saveLeaveRecords(LeaveMode mode, const GridRows &rows, const LeavePeriod &period)
{
    bool ok = true;
    if (hasRecordInside(period, &ok))
        return {SaveResult::AlreadyRecorded, {}};
    if (!ok)
        return {SaveResult::Failed, QStringLiteral("无法读取调代课表")};

    std::vector<QVariantList> records;
    for (size_t r = 1; r < rows.size(); ++r) {
        QVariantList values;
        QString error;
        if (!recordValues(mode, rows[r], int(r), period, values, error))
            return {SaveResult::Failed, error};
        records.push_back(values);
    }
    const std::optional<SavedBookings> saved = SavedBookings::load();
    if (!saved)
        return {SaveResult::Failed, QStringLiteral("无法读取调代课表")};
    if (const QStringList lines = clashes(mode, rows, *saved); !lines.isEmpty())
        return {SaveResult::Conflict, lines.join(QLatin1Char('\n'))};

    platform::SqlConnection &db = Module1::DbConnection();
    if (!Module1::BeginTrans())
        return {SaveResult::Failed, db.lastError()};
    for (const QVariantList &values : records) {
        if (!db.execute(kInsert, values)) {
            const QString error = db.lastError();
            Module1::RollbackTrans();
            return {SaveResult::Failed, error};
        }
    }
    if (!Module1::CommitTrans()) {
        const QString error = db.lastError();
        Module1::RollbackTrans();
        return {SaveResult::Failed, error};
    }
    return {};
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

platform::RecordsetPtr savedRecords(LeaveMode mode, const LeavePeriod &period)
{
    return Module1::OpenRecordset(QStringLiteral("select * from 调代课表 where 调代类型=? and 教师=? and "
                                                 "请假起始日期>=? and 请假结束日期<=? order by ID"),
                                  {typeName(mode), period.teacher, isoDate(period.start), isoDate(period.end)});
}

bool clearRecords() { return Module1::ExecuteSql(QStringLiteral("delete from 调代课表 ")); }

} // namespace substitutes
