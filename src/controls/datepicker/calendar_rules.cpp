#include "calendar_rules.h"

#include <QLocale>

namespace datepicker {

namespace {
QDate fixedToday;
}

int SundayBasedWeekday(const QDate &date) { return date.dayOfWeek() % 7 + 1; }

int WeekdayFrom(const QDate &date, int firstDayOfWeek)
{
    int first = firstDayOfWeek;
    if (first < 1 || first > 7)
        first = QLocale().firstDayOfWeek() % 7 + 1;
    return (SundayBasedWeekday(date) - first + 7) % 7 + 1;
}

int DaysInMonth(int month, int year)
{
    switch (month) {
    case 4: case 6: case 9: case 11:
        return 30;
    case 2:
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
        text += QStringLiteral("  星期") + days.at(date.dayOfWeek() - 1);
    }
    return text;
}

QString PaddedDateText(const QDate &date) { return date.toString(QStringLiteral("yyyy-MM-dd")); }

QString PickedDateText(int year, int month, int day)
{
    return QStringLiteral("%1-%2-%3").arg(year).arg(month).arg(day);
}

QDate ParseStoredDate(const QString &text) { return QDate::fromString(text, QStringLiteral("yyyy-M-d")); }

int LeadingNumber(const QString &text)
{
    int i = 0;
    while (i < text.size() && text.at(i).isSpace())
        ++i;
    int value = 0;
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
