/*
 * Writes a leave's periods into the ending of its reason text and parses them out again.
 * storedReason runs the parser on the typed text to decide whether a closing character is needed,
 * and readReason looks for that character before it lets the parser see the text.
 */
#include "leave_range.h"

#include <QRegularExpression>
#include <algorithm>

namespace substitutes {

LeaveRange LeaveRange::chosen(int first, int last, int periods)
{
    // For a day of 8 periods, (1, 8) and (0, 0) are both the whole day, while (3, 0) runs on to
    // the last period and gives 3 to 8.
    if (first <= 1 && (last <= 0 || last >= periods))
        return {};
    return {std::max(first, 1), last <= 0 ? periods : last};
}

bool LeaveRange::overlaps(const LeaveRange &other) const
{
    return wholeDay() || other.wholeDay() || (first <= other.last && other.first <= last);
}

QString LeaveRange::text() const
{
    if (wholeDay())
        return {};
    return first == last ? QStringLiteral("第%1节").arg(first) : QStringLiteral("第%1至%2节").arg(first).arg(last);
}

namespace {

// How every record without kReasonEnd reads, those of older versions included.
StoredReason readPeriodEnding(const QString &stored)
{
    static const QRegularExpression ending(QStringLiteral("（第(\\d+)(?:至(\\d+))?节）$"));
    const QRegularExpressionMatch m = ending.match(stored);
    if (!m.hasMatch())
        return {stored, {}};
    const int first = m.captured(1).toInt();
    const int last = m.captured(2).isEmpty() ? first : m.captured(2).toInt();
    // toInt gives 0 for a number too large for int, so such an ending, like a backwards 第5至3节,
    // stays part of the reason.
    if (first < 1 || last < first)
        return {stored, {}};
    return {stored.left(m.capturedStart()), {first, last}};
}

} // namespace

QString storedReason(const QString &reason, const LeaveRange &periods)
{
    QString typed = reason;
    typed.remove(kReasonEnd);
    if (!periods.wholeDay())
        return typed + QStringLiteral("（") + periods.text() + QStringLiteral("）");
    return readPeriodEnding(typed).periods.wholeDay() ? typed : typed + kReasonEnd;
}

StoredReason readReason(const QString &stored)
{
    if (stored.endsWith(kReasonEnd))
        return {stored.chopped(1), {}};
    return readPeriodEnding(stored);
}

QString shownReason(const QString &stored) { return stored.endsWith(kReasonEnd) ? stored.chopped(1) : stored; }

} // namespace substitutes
