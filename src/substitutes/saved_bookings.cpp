/*
 * Reads 调代课表 into memory and answers whether a teacher is already taken at a date and period, and
 * whether a lesson is already recorded as missed. load passes each row to add, which stores the
 * record and enters its index in three hashes; booking and missedLesson look there and return
 * pointers into the stored records. A later add may move those records, so a returned pointer must
 * not be kept across it.
 */
#include "saved_bookings.h"

#include "leave_grid.h"

#include "datastore/database.h"

namespace substitutes {

namespace {

QDate storedDate(const QString &text)
{
    // The first ten characters cut off a time of day: "2014-03-10 00:00:00" is read as 2014-03-10.
    // Text that is no ISO date goes to parseGridDate.
    const QDate iso = QDate::fromString(text.left(10), Qt::ISODate);
    return iso.isValid() ? iso : parseGridDate(text);
}

} // namespace

QString SavedRecord::describe() const
{
    const QString which = id > 0 ? QStringLiteral("编号%1").arg(id) : QStringLiteral("本次第%1行").arg(-id);
    return QStringLiteral("%1 %2 %3 %4 %5 %6 第%7节")
        .arg(which, type, teacher, cls, subject, date.toString(Qt::ISODate))
        .arg(period);
}

std::optional<SavedBookings> SavedBookings::load()
{
    // The columns are read below by position, so their order here and the indexes there must
    // change together. The order by ID also decides which record booking finds first among leaves.
    const platform::RecordsetPtr rs = Module1::OpenRecordset(
        QStringLiteral("select ID,调代类型,教师,班级,原上课日期,节数,科目,调课教师,新上课日期,调课节数,请假起始日期,"
                       "请假结束日期 from 调代课表 order by ID"));
    if (!rs)
        return std::nullopt;
    SavedBookings bookings;
    for (int r = 0; r < rs->RecordCount(); ++r) {
        SavedRecord rec;
        rec.id = rs->TextAt(r, 0).toInt();
        rec.type = rs->TextAt(r, 1);
        rec.teacher = rs->TextAt(r, 2);
        rec.cls = rs->TextAt(r, 3);
        rec.date = storedDate(rs->TextAt(r, 4));
        rec.period = rs->TextAt(r, 5).toInt();
        rec.subject = rs->TextAt(r, 6);
        rec.cover = rs->TextAt(r, 7);
        rec.newDate = storedDate(rs->TextAt(r, 8));
        rec.newPeriod = rs->TextAt(r, 9).toInt();
        rec.leaveStart = storedDate(rs->TextAt(r, 10));
        rec.leaveEnd = storedDate(rs->TextAt(r, 11));
        bookings.add(rec);
    }
    return bookings;
}

QString SavedBookings::key(const QString &teacher, const QDate &date, int period)
{
    return teacher + QLatin1Char('|') + date.toString(Qt::ISODate) + QLatin1Char('|') + QString::number(period);
}

void SavedBookings::add(const SavedRecord &record)
{
    // The hashes hold indexes, not pointers, because the vector moves its records when it grows.
    const size_t index = records_.size();
    records_.push_back(record);
    // The cover teacher takes the missed lesson's place; a swap also sends the absent
    // teacher to the partner's lesson on the new date.
    if (!record.cover.isEmpty())
        taken_.insert(key(record.cover, record.date, record.period), index);
    // insert replaces an equal key, so of two records for one teacher, date and period the later
    // added one is found.
    if (record.type == QStringLiteral("调课") && record.newDate.isValid())
        taken_.insert(key(record.teacher, record.newDate, record.newPeriod), index);
    // The class leads this key, and missedLesson must build it in the same order.
    missed_.insert(record.cls + QLatin1Char('|') + key(record.teacher, record.date, record.period), index);
    if (record.leaveStart.isValid() && record.leaveEnd.isValid())
        leaves_[record.teacher].push_back(index);
}

const SavedRecord *SavedBookings::booking(const QString &teacher, const QDate &date, int period) const
{
    if (const auto it = taken_.constFind(key(teacher, date, period)); it != taken_.constEnd())
        return &records_[*it];
    if (const auto it = leaves_.constFind(teacher); it != leaves_.constEnd()) {
        for (size_t index : *it) {
            const SavedRecord &rec = records_[index];
            // Both end days belong to the leave, and the period is not looked at: a leave from
            // 2014-03-10 to 2014-03-12 takes the whole of each of the three days.
            if (rec.leaveStart <= date && date <= rec.leaveEnd)
                return &rec;
        }
    }
    return nullptr;
}

const SavedRecord *SavedBookings::missedLesson(const QString &teacher, const QString &cls, const QDate &date,
                                               int period) const
{
    const auto it = missed_.constFind(cls + QLatin1Char('|') + key(teacher, date, period));
    return it == missed_.constEnd() ? nullptr : &records_[*it];
}

} // namespace substitutes
