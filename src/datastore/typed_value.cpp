/*
 * Reads cell values as numbers, times and dates, checks and compares names, and writes times and
 * dates in one form. The value readers branch on the variant's type; a string is first normalised
 * by cellString and must then match a pattern as a whole, so a text with extra words gives nothing
 * rather than part of a value. readWhole builds on readNumber, while readTime and readDate share
 * dateOfText, one using what follows the date and the other the date itself. Nothing is kept
 * between calls but constant patterns.
 */
#include "typed_value.h"

#include <QDateTime>
#include <QRegularExpression>
#include <cmath>

namespace typed {

namespace {

// The message in nameProblem lists these characters in words and has to change with them.
const QString kJoiners = QStringLiteral("_;,；，\r\n");

// Judges one UTF-16 unit at a time, so a character beyond U+FFFF counts as two surrogates.
bool unseen(QChar ch)
{
    switch (ch.category()) {
    case QChar::Other_Control:
    case QChar::Other_Format:
    case QChar::Other_NotAssigned:
    case QChar::Other_Surrogate: return true;
    default: return false;
    }
}

QString codePoint(QChar ch) { return QStringLiteral("U+%1").arg(ch.unicode(), 4, 16, QLatin1Char('0')).toUpper(); }

// The time of a serial day fraction, to the second.
std::optional<QTime> timeOfFraction(double fraction)
{
    if (!std::isfinite(fraction) || fraction < 0 || fraction >= 1)
        return std::nullopt;
    // Rounded because a stored fraction is seldom exact: 0.333333 * 86400 = 28799.97 becomes
    // 28800, which is 8:00.
    const int seconds = int(std::llround(fraction * 86400.0));
    // Rounding can reach the next midnight: 0.999999 gives 86400, which addSecs would wrap to
    // 0:00.
    if (seconds >= 86400)
        return std::nullopt;
    return QTime(0, 0).addSecs(seconds);
}

// A date-time cell of a time-only number format holds the first day of the serial
// count (1899-12-30 or -31 in the 1900 system, 1904-01-01 in the 1904 one).
bool isTimeOnly(const QDateTime &dt) { return dt.date() <= QDate(1900, 1, 1) || dt.date() == QDate(1904, 1, 1); }

std::optional<QTime> timeOfText(const QString &text)
{
    // The pattern lets 25:00 through; QTime's validity check below turns it down. Fractions of a
    // second are matched but dropped.
    static const QRegularExpression form(QStringLiteral("^(\\d{1,2}):(\\d{2})(?::(\\d{2})(?:\\.\\d+)?)?$"));
    const QRegularExpressionMatch m = form.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    const QTime time(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).isEmpty() ? 0 : m.captured(3).toInt());
    return time.isValid() ? std::optional<QTime>(time) : std::nullopt;
}

// "2027-01-10", "2027/1/10", "2027.1.10", "2027年1月10日", with a time after it or not.
std::optional<QDate> dateOfText(const QString &text, QString *rest)
{
    static const QRegularExpression form(
        QStringLiteral("^(\\d{4})(?:[-/.](\\d{1,2})[-/.](\\d{1,2})|年(\\d{1,2})月(\\d{1,2})[日号]?)(?:[T ](.*))?$"));
    const QRegularExpressionMatch m = form.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    // Groups 2 and 3 belong to the form with separators, 4 and 5 to the 年月 form, so an empty group
    // 2 tells that the latter matched.
    const bool chinese = m.captured(2).isEmpty();
    const QDate date(m.captured(1).toInt(), m.captured(chinese ? 4 : 2).toInt(), m.captured(chinese ? 5 : 3).toInt());
    if (!date.isValid())
        return std::nullopt;
    *rest = m.captured(6);
    return date;
}

QString cellString(const QVariant &cell) { return plainDigits(cell.toString()).trimmed(); }

} // namespace

QString plainDigits(const QString &text)
{
    QString out = text;
    for (QChar &ch : out) {
        const char16_t u = ch.unicode();
        // These full-width forms lie 0xFEE0 above their ASCII twins: ６ is 0xFF16, and 0xFF16 -
        // 0xFEE0 = 0x36, which is 6. Letters and other punctuation stay.
        if ((u >= 0xFF10 && u <= 0xFF19) || u == 0xFF0B || u == 0xFF0D || u == 0xFF0E || u == 0xFF1A || u == 0xFF0F)
            ch = QChar(char16_t(u - 0xFEE0));
        else if (u == 0x3002) // 。 typed for a point
            ch = u'.';
    }
    return out;
}

QString readName(const QString &typed) { return typed.trimmed(); }

QString nameProblem(const QString &name, NameUse use)
{
    if (use == NameUse::Joined)
        for (QChar ch : name)
            if (kJoiners.contains(ch)) {
                const QString shown = ch == u'\r' || ch == u'\n' ? QStringLiteral("换行") : QString(ch);
                // One arg call fills both places, so a name that itself contains %2 is not filled
                // in again.
                return QStringLiteral("“%1”中有“%2”。名称中不能有“_”、“;”、“,”、“；”、“，”或换行，请改用其他写法")
                    .arg(visible(name), shown);
            }
    for (QChar ch : name)
        if (unseen(ch)) {
            const QString kind = ch.category() == QChar::Other_Control ? QStringLiteral("控制字符")
                : ch.category() == QChar::Other_Format               ? QStringLiteral("看不见的格式字符")
                                                                     : QStringLiteral("无效字符");
            return QStringLiteral("“%1”中有%2 %3，请删去后重新输入（从别处粘贴的名称常带有这样的字符）")
                .arg(visible(name), kind, codePoint(ch));
        }
    return {};
}

QString visible(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (QChar ch : text)
        out += unseen(ch) ? QLatin1Char('<') + codePoint(ch) + QLatin1Char('>') : QString(ch);
    return out;
}

QString withoutBlanks(const QString &name)
{
    QString out;
    for (QChar ch : name)
        if (!ch.isSpace())
            out += ch;
    return out;
}

QString readAlike(const QString &name)
{
    // An enclosed number or letter ("⑴", "⒈", "🄂") is the digit it encloses, not the
    // brackets or point its compatibility form spells around it.
    static const QRegularExpression around(QStringLiteral("[().,]"));
    QString unwrapped;
    unwrapped.reserve(name.size());
    for (qsizetype i = 0; i < name.size();) {
        // A surrogate pair is taken as one piece, since the range test and the normalisation need
        // the whole character.
        const qsizetype length = name[i].isHighSurrogate() && i + 1 < name.size() ? 2 : 1;
        const QStringView one = QStringView(name).mid(i, length);
        const char32_t code = length == 2 ? QChar::surrogateToUcs4(one[0], one[1]) : one[0].unicode();
        const bool enclosed = (code >= 0x2460 && code <= 0x24FF) || (code >= 0x3200 && code <= 0x32FF)
            || (code >= 0x1F100 && code <= 0x1F1FF);
        // Normalised alone, so that only brackets the normalisation spells out are removed: ⑴
        // becomes (1) and then 1, while brackets typed around a digit stay.
        if (enclosed)
            unwrapped += one.toString().normalized(QString::NormalizationForm_KC).remove(around);
        else
            unwrapped += one;
        i += length;
    }
    return withoutBlanks(unwrapped.normalized(QString::NormalizationForm_KC));
}

std::optional<double> readNumber(const QVariant &cell)
{
    if (cell.isNull())
        return std::nullopt;
    switch (cell.typeId()) {
    case QMetaType::LongLong:
    case QMetaType::Int: return double(cell.toLongLong());
    case QMetaType::Double: {
        const double v = cell.toDouble();
        return std::isfinite(v) ? std::optional<double>(v) : std::nullopt;
    }
    case QMetaType::QString: {
        static const QRegularExpression form(QStringLiteral("^[+-]?(\\d+(\\.\\d*)?|\\.\\d+)$"));
        const QString text = cellString(cell);
        if (!form.match(text).hasMatch())
            return std::nullopt;
        bool ok = false;
        const double v = text.toDouble(&ok);
        return ok && std::isfinite(v) ? std::optional<double>(v) : std::nullopt;
    }
    default: return std::nullopt;
    }
}

std::optional<qint64> readWhole(const QVariant &cell)
{
    const std::optional<double> v = readNumber(cell);
    // 6.0 passes and 6.5 does not. The size limit, the same for both signs, also keeps the cast
    // below in range.
    if (!v || *v != std::trunc(*v) || std::fabs(*v) > 2147483647.0)
        return std::nullopt;
    return qint64(*v);
}

QString rangeProblem(double value, const QString &typed, double least, double most, bool whole)
{
    if (value >= least && value <= most)
        return {};
    const QString kind = whole ? QStringLiteral("整数") : QStringLiteral("数");
    const QString shown = QStringLiteral("“%1”").arg(visible(readName(typed)));
    // Without an upper end only `least` can have been missed, so the message names it alone.
    if (std::isinf(most))
        return shown + QStringLiteral("小于 %1，请填写 %1 或更大的%2").arg(least).arg(kind);
    return shown + QStringLiteral("不在 %1 到 %2 之间，请填写 %1 到 %2 的%3").arg(least).arg(most).arg(kind);
}

std::optional<QTime> readTime(const QVariant &cell)
{
    if (cell.isNull())
        return std::nullopt;
    switch (cell.typeId()) {
    case QMetaType::QTime: return cell.toTime().isValid() ? std::optional<QTime>(cell.toTime()) : std::nullopt;
    case QMetaType::QDateTime: return cell.toDateTime().time();
    case QMetaType::LongLong:
    case QMetaType::Int:
    // Only a fraction from 0 up to but not including 1 is a time: 0.5 gives 12:00, while 45000.5
    // gives nothing.
    case QMetaType::Double: return timeOfFraction(cell.toDouble());
    case QMetaType::QString: {
        const QString text = cellString(cell);
        QString rest;
        if (dateOfText(text, &rest)) {
            // A stored date-time, as "1899-12-31T08:00:00.000Z" or "1899-12-31 09:00:00".
            if (rest.endsWith(u'Z'))
                rest.chop(1);
            // A date with no time after it leaves `rest` empty, which is no time. A trailing Z is
            // dropped without any zone shift.
            return timeOfText(rest);
        }
        return timeOfText(text);
    }
    default: return std::nullopt;
    }
}

std::optional<QDate> readDate(const QVariant &cell)
{
    if (cell.isNull())
        return std::nullopt;
    switch (cell.typeId()) {
    case QMetaType::QDate: return cell.toDate().isValid() ? std::optional<QDate>(cell.toDate()) : std::nullopt;
    case QMetaType::QDateTime: {
        const QDateTime dt = cell.toDateTime();
        return dt.isValid() && !isTimeOnly(dt) ? std::optional<QDate>(dt.date()) : std::nullopt;
    }
    case QMetaType::LongLong:
    case QMetaType::Int:
    case QMetaType::Double: {
        // A date cell in a general number format shows its serial day number.
        const double serial = cell.toDouble();
        // The lowest serial, 367, gives 1901-01-01 and the highest 9999-12-31, so a small number
        // such as 85 is not taken for a date.
        if (!std::isfinite(serial) || serial < 367 || serial > 2958465)
            return std::nullopt;
        // The floor drops the time of day: 45000.5 becomes 44999 days after 1899-12-31, which is
        // 2023-03-15.
        const qint64 days = qint64(std::floor(serial)) - 1; // day 1 is 1900-01-01; past the phantom 1900-02-29
        return QDate(1899, 12, 31).addDays(days);
    }
    case QMetaType::QString: {
        QString rest;
        const std::optional<QDate> date = dateOfText(cellString(cell), &rest);
        // Keeps a time stored as "1899-12-31T08:00:00.000Z" from being read as a date, in line
        // with the serial limit above.
        if (!date || date->year() <= 1900)
            return std::nullopt;
        return date;
    }
    default: return std::nullopt;
    }
}

bool isMonthAndDay(const QString &typed)
{
    static const QRegularExpression form(QStringLiteral("^(\\d{1,2})月(\\d{1,2})[日号]?$"));
    const QRegularExpressionMatch m = form.match(plainDigits(typed).trimmed());
    // 2000 is a leap year, so 2月29日 passes and 2月30日 does not.
    return m.hasMatch() && QDate(2000, m.captured(1).toInt(), m.captured(2).toInt()).isValid();
}

QString timeText(const QTime &time)
{
    // Seconds are written only when there are some, and readTime reads both forms back.
    return time.second() == 0 ? time.toString(QStringLiteral("H:mm")) : time.toString(QStringLiteral("H:mm:ss"));
}

QString dateText(const QDate &date) { return date.toString(QStringLiteral("yyyy-MM-dd")); }

QString shownTime(const QString &stored)
{
    const std::optional<QTime> time = readTime(QVariant(stored));
    return time ? timeText(*time) : stored;
}

QString shownDate(const QString &stored)
{
    // 6月1日 has no year, so readDate gives nothing and the text is shown as stored; 2027/1/10 is
    // shown as 2027-01-10.
    const std::optional<QDate> date = readDate(QVariant(stored));
    return date ? dateText(*date) : stored;
}

} // namespace typed
