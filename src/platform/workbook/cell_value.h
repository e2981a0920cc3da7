#pragma once
// The values and ranges that the workbook reader and writer share. Rows and columns
// are counted from 1, as a spreadsheet numbers them (A1 is row 1, column 1).

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariant>
#include <cmath>
#include <limits>

namespace platform {

struct CellValue {
    enum class Type { Empty, Number, Text, Boolean, Date, Error };

    Type type = Type::Empty;
    double number = 0;  // Number; Boolean as 0 or 1; Date as the serial day number
    QString text;       // Text; Error: the error's name, such as "#DIV/0!"
    QDateTime dateTime; // Date, in UTC so that no clock change shifts it

    static CellValue fromNumber(double v) { return {Type::Number, v, {}, {}}; }
    static CellValue fromText(const QString &t);
    static CellValue fromBoolean(bool b) { return {Type::Boolean, b ? 1.0 : 0.0, {}, {}}; }
    // A serial day number of the given date system read as a date.
    static CellValue fromSerialDate(double serial, bool system1904);

    // A formula cell whose file keeps no result reads as a number that is no number
    // (NaN); no file stores NaN as a value.
    static CellValue uncomputedFormula() { return fromNumber(std::numeric_limits<double>::quiet_NaN()); }
    bool isUncomputedFormula() const { return type == Type::Number && std::isnan(number); }
    // A formula whose stored result is an error value. It is no data: a sheet's table
    // reads it as an empty cell, and whoever imports cells asks for it to name it.
    static CellValue fromError(const QString &name);
    bool isError() const { return type == Type::Error; }

    bool isEmpty() const { return type == Type::Empty; }
    bool isNumber() const { return type == Type::Number; }
    bool isText() const { return type == Type::Text; }

    // The value as text: whole numbers without ".0", other numbers with up to 15
    // significant digits, dates as yyyy-MM-dd (with hh:mm:ss when they carry a time),
    // booleans as TRUE/FALSE, an error as its name, empty as "".
    QString toText() const;
    // The value for a database column: null when empty, a whole number as qlonglong,
    // other numbers as double, text, bool, and a date as QDate (QDateTime with a time);
    // null for an error.
    QVariant toVariant() const;

    bool operator==(const CellValue &) const = default;
};

// How a number is shown as text in a general-format cell.
QString numberText(double v);

// The date of a serial day number; the 1900 system counts 1 as 1900-01-01 and keeps
// the phantom 1900-02-29 as day 60, the 1904 system counts 0 as 1904-01-01.
QDateTime serialToDateTime(double serial, bool system1904);
// The serial day number of a date and time (UTC), the inverse of serialToDateTime.
double serialFromDateTime(const QDateTime &dt, bool system1904);

// A rectangle of cells, both corners included. Default-constructed it is empty.
struct CellRange {
    int firstRow = 1;
    int firstColumn = 1;
    int lastRow = 0;
    int lastColumn = 0;

    static CellRange cell(int row, int column) { return {row, column, row, column}; }
    bool isEmpty() const { return lastRow < firstRow || lastColumn < firstColumn; }
    int rowCount() const { return isEmpty() ? 0 : lastRow - firstRow + 1; }
    int columnCount() const { return isEmpty() ? 0 : lastColumn - firstColumn + 1; }
    bool contains(int row, int column) const
    {
        return row >= firstRow && row <= lastRow && column >= firstColumn && column <= lastColumn;
    }
    bool intersects(const CellRange &o) const
    {
        return !isEmpty() && !o.isEmpty() && firstRow <= o.lastRow && o.firstRow <= lastRow
            && firstColumn <= o.lastColumn && o.firstColumn <= lastColumn;
    }
    // The smallest range holding this one and the cell.
    CellRange including(int row, int column) const;

    bool operator==(const CellRange &) const = default;
};

} // namespace platform
