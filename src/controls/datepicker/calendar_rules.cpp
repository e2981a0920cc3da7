/*
 * Turns dates into weekday numbers and text, and parses text back into dates. Both parsers match
 * regular expressions with the named groups y, m and d and hand the match to dateOf, which gives
 * an invalid date for a day the calendar lacks, so callers test isValid() on the result. The one
 * piece of changeable state is fixedToday, which stands in for the clock in Today() while it holds
 * a valid date.
 */
#include "calendar_rules.h"

#include <QLocale>
#include <QRegularExpression>

namespace datepicker {

namespace {
QDate fixedToday;
}

// Qt counts Monday as 1 and Sunday as 7; the remainder turns Sunday into 0, so Sunday gives 1 and
// Saturday 6 % 7 + 1 = 7.
int SundayBasedWeekday(const QDate &date) { return date.dayOfWeek() % 7 + 1; }

int WeekdayFrom(const QDate &date, int firstDayOfWeek)
{
    int first = firstDayOfWeek;
    if (first < 1 || first > 7)
        first = QLocale().firstDayOfWeek() % 7 + 1;
    // Adding 7 keeps the remainder from going negative: a Sunday (1) in a week that starts on
    // Monday (2) gives (1 - 2 + 7) % 7 + 1 = 7.
    return (SundayBasedWeekday(date) - first + 7) % 7 + 1;
}

int DaysInMonth(int month, int year)
{
    switch (month) {
    case 4: case 6: case 9: case 11:
        return 30;
    case 2:
        // 1900 divides by 100 but not by 400 and gets 28; 2000 divides by 400 and gets 29.
        return (year % 400 != 0 && (year % 100 == 0 || year % 4 != 0)) ? 28 : 29;
    default:
        return 31;
    }
}

QString BoxText(const QDate &date, bool withWeekday)
{
    QString text = PaddedDateText(date);
    if (withWeekday) {
        static const QString days = QStringLiteral("一二三四五六日");
        // The characters start at Monday, as dayOfWeek() does. The date must be valid here: an
        // invalid one has weekday 0, which would index -1.
        text += QStringLiteral("  星期") + days.at(date.dayOfWeek() - 1);
    }
    return text;
}

QString PaddedDateText(const QDate &date) { return date.toString(QStringLiteral("yyyy-MM-dd")); }

QString PickedDateText(int year, int month, int day)
{
    return QStringLiteral("%1-%2-%3").arg(year).arg(month).arg(day);
}

namespace {

// Reads the groups y, m and d of a match; a form without a year takes `yearShown`.
QDate dateOf(const QRegularExpressionMatch &match, int yearShown)
{
    const QString yearText = match.captured(QStringLiteral("y"));
    const int year = yearText.isEmpty() ? yearShown : yearText.toInt();
    const int month = match.captured(QStringLiteral("m")).toInt();
    const int day = match.captured(QStringLiteral("d")).toInt();
    return QDate::isValid(year, month, day) ? QDate(year, month, day) : QDate();
}

QRegularExpression form(const char *pattern) { return QRegularExpression(QString::fromUtf8(pattern)); }

} // namespace

QDate ParseStoredDate(const QString &text)
{
    static const QRegularExpression stored = form("^(?<y>[0-9]{1,4})-(?<m>[0-9]{1,2})-(?<d>[0-9]{1,2})$");
    const auto match = stored.match(text);
    return match.hasMatch() ? dateOf(match, 0) : QDate();
}

QDate ParseTypedDate(const QString &text, int yearShown)
{
    // The weekday the box shows after the date is no part of it.
    const QString date = text.trimmed().section(QRegularExpression(QStringLiteral("\\s+")), 0, 0);
    // In the first form \k<sep> demands the same separator twice, so 2026-12/21 does not match.
    static const QRegularExpression forms[] = {
        form("^(?<y>[0-9]{1,4})(?<sep>[-/.])(?<m>[0-9]{1,2})\\k<sep>(?<d>[0-9]{1,2})$"),
        form("^(?<y>[0-9]{1,4})年(?<m>[0-9]{1,2})月(?<d>[0-9]{1,2})日?$"),
        form("^(?<y>[0-9]{4})(?<m>[0-9]{2})(?<d>[0-9]{2})$"),
        form("^(?<m>[0-9]{1,2})[-/.](?<d>[0-9]{1,2})$"),
        form("^(?<m>[0-9]{1,2})月(?<d>[0-9]{1,2})日?$"),
    };
    // The first form that matches settles the result: 2026-02-30 fits the first one and returns an
    // invalid date without trying the rest.
    for (const QRegularExpression &f : forms)
        if (const auto match = f.match(date); match.hasMatch())
            return dateOf(match, yearShown);
    return {};
}

QString TypedDateForms()
{
    return QStringLiteral("无法识别输入的日期，日期已恢复。\n请按以下格式之一输入：2026-12-21、2026/12/21、2026.12.21、"
                          "20261221、2026年12月21日，或只输入月日（如 12-21）表示当前显示的年份。"
                          "年份在 100 到 9999 之间。");
}

int LeadingNumber(const QString &text)
{
    int i = 0;
    while (i < text.size() && text.at(i).isSpace())
        ++i;
    int value = 0;
    // The bound ends the loop long before int can overflow: 1234567 gives 123456.
    for (; i < text.size() && text.at(i).isDigit() && value < 100000; ++i)
        value = value * 10 + text.at(i).digitValue();
    return value;
}

const QStringList &MonthNames()
{
    static const QStringList names = {"一月", "二月", "三月", "四月", "五月", "六月",
                                      "七月", "八月", "九月", "十月", "十一月", "十二月"};
    return names;
}

const QStringList &FooterWeekdayNames()
{
    static const QStringList names = {"星期日", "星期一", "星期二", "星期三", "星期四", "星期五", "星期六"};
    return names;
}

const QStringList &ColumnWeekdayNames()
{
    static const QStringList names = {"周日", "周一", "周二", "周三", "周四", "周五", "周六"};
    return names;
}

QDate Today() { return fixedToday.isValid() ? fixedToday : QDate::currentDate(); }

void SetTodayForTests(const QDate &date) { fixedToday = date; }

} // namespace datepicker
