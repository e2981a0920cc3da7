/*
 * Converts between texts and numbers for the statistics. Both text readers skip leading blanks,
 * let numberLength find how far a number runs and convert just that stretch. strictNumber then
 * refuses anything but blanks behind it, while leadingNumber ignores the rest. A number too large
 * for a double does not get through: strictNumber gives nothing and leadingNumber gives 0.
 */
#include "score_numbers.h"

#include <cmath>
#include <limits>

namespace scores {

namespace {

// Length of the number at the start of `text` from `pos` (sign, digits, point,
// exponent), 0 when there is none.
int numberLength(const QString &text, int pos)
{
    const int start = pos;
    const int n = int(text.size());
    auto digitAt = [&](int i) { return i < n && text[i] >= QLatin1Char('0') && text[i] <= QLatin1Char('9'); };
    if (pos < n && (text[pos] == QLatin1Char('+') || text[pos] == QLatin1Char('-')))
        ++pos;
    // Counted on both sides of the point, so "5." and ".5" are numbers while "-" and "." alone are
    // not.
    int digits = 0;
    while (digitAt(pos)) {
        ++pos;
        ++digits;
    }
    if (pos < n && text[pos] == QLatin1Char('.')) {
        ++pos;
        while (digitAt(pos)) {
            ++pos;
            ++digits;
        }
    }
    if (digits == 0)
        return 0;
    // The exponent counts only with a digit behind it: "2e3" has length 3, but "2em" stops after
    // the 2 and has length 1.
    if (pos < n && (text[pos] == QLatin1Char('e') || text[pos] == QLatin1Char('E'))) {
        int e = pos + 1;
        if (e < n && (text[e] == QLatin1Char('+') || text[e] == QLatin1Char('-')))
            ++e;
        if (digitAt(e)) {
            while (digitAt(e))
                ++e;
            pos = e;
        }
    }
    return pos - start;
}

int skipBlanks(const QString &text, int pos)
{
    while (pos < text.size() && text[pos].isSpace())
        ++pos;
    return pos;
}

double parse(const QString &text, int pos, int length)
{
    bool ok = false;
    const double v = text.mid(pos, length).toDouble(&ok);
    return ok && std::isfinite(v) ? v : 0;
}

} // namespace

std::optional<double> strictNumber(const QString &text)
{
    const int start = skipBlanks(text, 0);
    const int length = numberLength(text, start);
    if (length == 0 || skipBlanks(text, start + length) != text.size())
        return std::nullopt;
    bool ok = false;
    const double v = text.mid(start, length).toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return v;
}

double leadingNumber(const QString &text)
{
    const int start = skipBlanks(text, 0);
    const int length = numberLength(text, start);
    return length == 0 ? 0 : parse(text, start, length);
}

double roundHalfEven(double value, int decimals)
{
    // With two decimals the scale is 100, so 0.125 becomes 12.5, rounds to 12 and comes back as
    // 0.12.
    const double scale = std::pow(10.0, decimals);
    // nearbyint follows the current rounding mode, which is to-nearest-even.
    return std::nearbyint(value * scale) / scale;
}

std::optional<qint16> toInt16(double value)
{
    const double n = std::nearbyint(value);
    // Written as a negated test so that NaN, which fails both comparisons, is refused too; 32767.5
    // rounds to 32768 and is refused as well.
    if (!(n >= std::numeric_limits<qint16>::min() && n <= std::numeric_limits<qint16>::max()))
        return std::nullopt;
    return qint16(n);
}

QString singleText(float value)
{
    if (value == 0)
        return QStringLiteral("0"); // no "-0"
    return QString::number(double(value), 'g', 7);
}

QString doubleText(double value)
{
    if (value == 0)
        return QStringLiteral("0");
    return QString::number(value, 'g', 15);
}

} // namespace scores
