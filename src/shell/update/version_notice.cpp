/*
 * Finds the published version in the notice page by plain text search and does the arithmetic on
 * version texts. The text that findNoticeEntry cuts out can be anything, so it has to pass
 * isVersionText before compareVersions or noticeNumber may use it. Numbers stay digit strings
 * throughout, so a long one cannot overflow.
 */
#include "version_notice.h"

#include <QRegularExpression>
#include <QStringList>

namespace shell::update {

NoticeEntry findNoticeEntry(const QString &page)
{
    const QString open = QStringLiteral("<li>"), close = QStringLiteral("</li>");
    const QString marker = QStringLiteral("版本:V"), end = QStringLiteral("</a>");
    NoticeEntry entry;
    qsizetype from = 0;
    while (true) {
        const qsizetype start = page.indexOf(open, from);
        if (start < 0)
            return entry;
        // An item with no closing tag runs to the end of the page; the next search then starts
        // there and ends the loop.
        const qsizetype stop = page.indexOf(close, start + open.size());
        const QString item = page.mid(start, stop < 0 ? -1 : stop - start);
        from = stop < 0 ? page.size() : stop + close.size();
        if (!item.contains(QStringLiteral("岚序排课")))
            continue;
        // The first item naming the program decides the result, even a malformed one; later items
        // are not tried.
        const qsizetype at = item.indexOf(marker);
        if (at < 0) {
            entry.state = NoticeEntry::State::NoMarker;
            return entry;
        }
        const qsizetype versionStart = at + marker.size();
        const qsizetype versionEnd = item.indexOf(end, versionStart);
        if (versionEnd < 0) {
            entry.state = NoticeEntry::State::Unterminated;
            return entry;
        }
        entry.state = NoticeEntry::State::Found;
        entry.version = item.mid(versionStart, versionEnd - versionStart).trimmed();
        return entry;
    }
}

bool isVersionText(const QString &text)
{
    static const QRegularExpression pattern(QStringLiteral("^[0-9]+(\\.[0-9]+)*$"));
    return pattern.match(text).hasMatch();
}

namespace {

// A whole number of any length, without leading zeros.
QString canonical(const QString &digits)
{
    // The last digit is always kept, so "000" becomes "0".
    qsizetype i = 0;
    while (i + 1 < digits.size() && digits[i] == QLatin1Char('0'))
        ++i;
    return digits.mid(i);
}

int compareNumbers(const QString &a, const QString &b)
{
    // Without leading zeros the longer number is the larger, so 10 beats 9; equal lengths compare
    // digit by digit.
    const QString x = canonical(a), y = canonical(b);
    if (x.size() != y.size())
        return x.size() < y.size() ? -1 : 1;
    return x.compare(y);
}

} // namespace

int compareVersions(const QString &a, const QString &b)
{
    const QStringList x = a.split(QLatin1Char('.')), y = b.split(QLatin1Char('.'));
    for (qsizetype i = 0; i < std::max(x.size(), y.size()); ++i) {
        // 3.1 equals 3.1.0, and 3.1.2 comes before 3.1.10.
        const int c = compareNumbers(x.value(i, QStringLiteral("0")), y.value(i, QStringLiteral("0")));
        if (c != 0)
            return c < 0 ? -1 : 1;
    }
    return 0;
}

QString noticeNumber(const QString &online, const QString &local)
{
    QString digits = QString(online).remove(QLatin1Char('.'));
    const qsizetype localLength = QString(local).remove(QLatin1Char('.')).size();
    // Online 3.2 against local 3.1.2 gives "32", padded to 320; a longer online version is not
    // cut.
    if (digits.size() < localLength)
        digits += QString(localLength - digits.size(), QLatin1Char('0'));
    return canonical(digits);
}

} // namespace shell::update
