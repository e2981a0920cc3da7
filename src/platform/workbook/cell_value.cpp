/*
 * Builds cell values and turns them into text, database values and dates. A date keeps both its
 * serial number and the QDateTime worked out from it, and the two conversion functions share the
 * same rule for the 1900 calendar. Text and database output both treat a date at midnight as
 * having no time.
 */
#include "cell_value.h"

#include <cmath>

namespace platform {

CellValue CellValue::fromText(const QString &t)
{
    // A cell holding the empty text reads as empty, as the spreadsheet compares it.
    if (t.isEmpty())
        return {};
    return {Type::Text, 0, t, {}};
}

CellValue CellValue::fromError(const QString &name)
{
    // A nameless error gets a fixed name, so that toText() does not show it as an empty cell.
    return {Type::Error, 0, name.isEmpty() ? QStringLiteral("#错误") : name, {}};
}

CellValue CellValue::fromSerialDate(double serial, bool system1904)
{
    const QDateTime dt = serialToDateTime(serial, system1904);
    // A serial outside the supported range stays a plain number, so its value is not lost.
    if (!dt.isValid())
        return fromNumber(serial);
    return {Type::Date, serial, {}, dt};
}

QString numberText(double v)
{
    // Must come first: converting NaN or infinity to an integer is undefined.
    if (std::isnan(v) || std::isinf(v))
        return QString::number(v);
    // Below 1e15 a whole double converts exactly, so 3.0 gives "3"; larger ones go through the
    // 15-digit form.
    if (v == std::trunc(v) && std::fabs(v) < 1e15)
        return QString::number(static_cast<qlonglong>(v));
    return QString::number(v, 'g', 15);
}

QDateTime serialToDateTime(double serial, bool system1904)
{
    // Written as a negation so that NaN is turned away together with negative numbers.
    if (!(serial >= 0) || serial > 2958466) // up to 9999-12-31
        return {};
    double days = std::floor(serial);
    QDate origin;
    if (system1904) {
        origin = QDate(1904, 1, 1);
    } else {
        // Day 60 is the 1900-02-29 that never was; days after it are one too many.
        origin = QDate(1899, 12, 31);
        // Serial 59 is 1900-02-28, 60 falls on that same day, and 61 less one gives 1900-03-01.
        if (days >= 61)
            days -= 1;
        else if (days == 60)
            days = 59;
    }
    // The day fraction is rounded to milliseconds: 0.5 gives 43200000, noon. A fraction that
    // rounds up to a full day carries into the next date.
    const qint64 ms = std::llround((serial - std::floor(serial)) * 86400000.0);
    return QDateTime(origin.addDays(static_cast<qint64>(days)), QTime(0, 0), Qt::UTC).addMSecs(ms);
}

double serialFromDateTime(const QDateTime &dt, bool system1904)
{
    const QDate date = dt.date();
    const double fraction = dt.time().msecsSinceStartOfDay() / 86400000.0;
    if (system1904)
        return double(QDate(1904, 1, 1).daysTo(date)) + fraction;
    qint64 days = QDate(1899, 12, 31).daysTo(date);
    // 1900-03-01 lies 60 days after the origin and becomes 61. Serial 60 is never produced, so a
    // value read from it comes back as 59.
    if (days >= 60)
        days += 1; // past the phantom 1900-02-29
    return double(days) + fraction;
}

QString CellValue::toText() const
{
    switch (type) {
    case Type::Empty: return {};
    case Type::Number: return numberText(number);
    case Type::Text:
    case Type::Error: return text;
    case Type::Boolean: return number != 0 ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
    case Type::Date:
        if (dateTime.time() == QTime(0, 0))
            return dateTime.date().toString(QStringLiteral("yyyy-MM-dd"));
        return dateTime.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    }
    return {};
}

QVariant CellValue::toVariant() const
{
    switch (type) {
    case Type::Empty:
    case Type::Error: return {};
    case Type::Number:
        // NaN is not equal to itself, so an uncomputed formula fails this test and goes on as a
        // double.
        if (number == std::trunc(number) && std::fabs(number) < 1e15)
            return QVariant(static_cast<qlonglong>(number));
        return QVariant(number);
    case Type::Text: return QVariant(text);
    case Type::Boolean: return QVariant(number != 0);
    case Type::Date:
        if (dateTime.time() == QTime(0, 0))
            return QVariant(dateTime.date());
        return QVariant(dateTime);
    }
    return {};
}

CellRange CellRange::including(int row, int column) const
{
    // Needed because the default corners would count as cells: adding row 5 to an empty range
    // would otherwise give rows 1 to 5.
    if (isEmpty())
        return cell(row, column);
    return {std::min(firstRow, row), std::min(firstColumn, column), std::max(lastRow, row),
            std::max(lastColumn, column)};
}

} // namespace platform
