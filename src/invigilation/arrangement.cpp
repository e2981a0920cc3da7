/*
 * Converts fees, allowances and room numbers between text and value, and looks up an arrangement's
 * names by room label, so that differently written numbers find the same room.
 */
#include "arrangement.h"

#include <cmath>

namespace invigilation {

QString feeText(Cents cents)
{
    if (cents % 100 == 0)
        return QString::number(cents / 100);
    // The sign is written apart because integer division loses it: -5 hundredths give 0 whole
    // units and become “-0.05”.
    return QStringLiteral("%1%2.%3")
        .arg(cents < 0 ? QStringLiteral("-") : QString())
        .arg(std::llabs(cents) / 100)
        .arg(std::llabs(cents) % 100, 2, 10, QLatin1Char('0'));
}

bool parseAllowance(const QString &text, Cents &cents)
{
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    // The limit keeps value * 100 within 64 bits; on failure cents stays untouched.
    if (!ok || !std::isfinite(value) || std::fabs(value) > 1e12)
        return false;
    cents = Cents(std::llround(value * 100));
    return true;
}

QString roomLabel(const QString &roomText)
{
    bool ok = false;
    const double n = roomText.trimmed().toDouble(&ok);
    // The range test is negated so that NaN fails it too.
    if (!ok || !(n >= 0 && n < 1e9) || n != std::floor(n))
        return {};
    return QStringLiteral("%1").arg(qint64(n), 2, 10, QLatin1Char('0'));
}

QString Arrangement::names(const QString &room, int exam) const
{
    const QString label = roomLabel(room);
    if (label.isEmpty())
        return {};
    for (const ArrangementEntry &entry : seats) {
        if (entry.exam == exam && roomLabel(entry.room) == label)
            return entry.names;
    }
    return {};
}

} // namespace invigilation
