#include "leave_records.h"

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
