#pragma once
// One reading of what an office types or pastes into a cell, shared by every import
// and every window that stores it: names, numbers, times and dates. A value is read
// as meant or refused; each refusal is a short text that the caller puts after the
// place it names (table or sheet, row, column).

#include <QDate>
#include <QString>
#include <QTime>
#include <QVariant>
#include <optional>

namespace typed {

// Where a name is stored decides which characters it may not hold.
enum class NameUse {
    // Kept as a field of its own (main.db's teachers, exams, rooms, pupils).
    Field,
    // Also joined with "_" into a timetable cell or rule key, and matched in lists
    // split at ";" and ",": none of "_", ";", ",", "；", "，" may stand in it.
    Joined,
};

// The name a typed text means: the text without the blanks around it (spaces,
// full-width spaces, no-break spaces, tabs and line breaks).
QString readName(const QString &typed);

// What is wrong with a name as readName gives it, or nothing: characters no one sees
// (format characters such as U+200B, U+FEFF, U+00AD), control characters (also those
// a workbook writes as "_x0000_"), characters that are no characters (U+FFFF), and,
// for a joined name, the characters that join fields.
QString nameProblem(const QString &name, NameUse use);

// The text with every character no one sees written as <U+200B>, so that a message
// can show where it stands.
QString visible(const QString &text);

// The name without any blank, to find two spellings that read alike ("余 淑珍", "余淑珍").
QString withoutBlanks(const QString &name);
// The name as it reads: without blanks, and with compatibility forms as their plain
// characters (full-width letters and digits, enclosed numbers such as "①" and "⑴" as
// their digits), so that "高一１班", "高一⑴班" and "高一 1班" read as "高一1班".
QString readAlike(const QString &name);

// The text with full-width digits, signs, point and colon as their plain forms, for a
// reader that takes the number a typed text starts with ("６套" as "6套").
QString plainDigits(const QString &text);

// A number as the office types it: a number cell, or a text holding only a number
// (blanks around, full-width digits, "6.0"); nothing for an empty cell, for a text
// with anything else ("103分", "缺考") and for a value that is no number.
std::optional<double> readNumber(const QVariant &cell);
// readNumber when the number is whole and fits 32 bits.
std::optional<qint64> readWhole(const QVariant &cell);

// What is wrong with a number read from `typed` for a column whose values run from
// `least` to `most` (infinity when there is no upper end), or nothing: "“-5”小于 0，
// 请填写 0 或更大的数". `whole` says whether the column takes whole numbers only.
QString rangeProblem(double value, const QString &typed, double least, double most, bool whole);

// A time of day as a cell holds it, whatever its number format: a time or date-time
// cell, a fraction of a day, or a text "8:00", "08:00:00", "8：00" (also a stored
// "1899-12-31T08:00:00.000Z"); nothing for anything else.
std::optional<QTime> readTime(const QVariant &cell);
// A date as a cell holds it: a date or date-time cell, a serial day number, or a text
// "2027-01-10", "2027/1/10", "2027.1.10", "2027年1月10日" (a time after it is left
// out); nothing for anything else.
std::optional<QDate> readDate(const QVariant &cell);

// A date written without its year, as "6月1日": it is kept as written, since no year
// can be made up for it.
bool isMonthAndDay(const QString &typed);

// The one stored and printed form of each: "8:00", "2027-01-10".
QString timeText(const QTime &time);
QString dateText(const QDate &date);
// A stored time or date as a school writes it; a text that is neither stays as it is.
QString shownTime(const QString &stored);
QString shownDate(const QString &stored);

} // namespace typed
