// Cell and row swaps, and weekday names.

#include "engine.h"

namespace Module2 {

void SwapCells(datastore::Timetable &g, const QString &grade, const QString &cls, int day1, int period1, int day2, int period2)
{
    g.SwapCells(g.classes().find(grade, cls), day1, period1, day2, period2);
}

namespace {
const QStringList &weekdays()
{
    static const QStringList days = {"星期一", "星期二", "星期三", "星期四", "星期五", "星期六", "星期日"};
    return days;
}
} // namespace

// indexOf answers -1 for a name not in the list, so an unknown name gives 0; 星期三 gives 3.
int WeekdayNumber(const QString &name) { return int(weekdays().indexOf(name)) + 1; }

// Any other day gives a null string, which periodName replaces with the number itself.
QString WeekdayName(int day) { return day >= 1 && day <= 7 ? weekdays()[day - 1] : QString(); }

} // namespace Module2
