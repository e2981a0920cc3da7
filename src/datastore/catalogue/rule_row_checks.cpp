#include "rule_row_checks.h"

#include "platform/recordset.h"
#include "row_view.h"

#include <QStringList>
#include <algorithm>

namespace catalogue {

namespace {

QString weekdayName(int day)
{
    static const char *const names[] = {"一", "二", "三", "四", "五", "六", "日"};
    return QStringLiteral("星期") + QString::fromUtf8(names[day - 1]);
}

QString gradeName(const QString &grade)
{
    return grade == QStringLiteral("全校") ? QStringLiteral("有的年级") : QStringLiteral("“%1”").arg(grade);
}

class RuleChecker {
public:
    RuleChecker(const RowsToCheck &rows, const PeriodLimits &limits) : rows_(rows), limits_(limits) {}

    void row(std::size_t r)
    {
        const RowView v(rows_, r);
        const QByteArray table(rows_.table->name);
        if (table == "科目课时")
            doubles(r, v);
        else if (table == "固定科目")
            fixedLesson(r, v);
        else if (table == "固定不安排" || table == "教师特定安排" || table == "教师互斥")
            weekBlock(r, v);
    }

    std::vector<RowProblem> problems;

private:
    void add(std::size_t r, const RowView &v, const char *column, const QString &what)
    {
        problems.push_back({r, v.column(column), what});
    }

    // Each double takes two of the week's lessons.
    void doubles(std::size_t r, const RowView &v)
    {
        int lessons = 0, doubles = 0;
        if (!v.number("课时", 0, 1 << 20, lessons) || !v.number("连堂课", 0, 1 << 20, doubles))
            return;
        if (2 * doubles > lessons)
            add(r, v, "连堂课",
                QStringLiteral("%1 次连堂要上 %2 节课，多于每周课时“%3”。连堂次数最多为 %4，请改正")
                    .arg(doubles)
                    .arg(2 * doubles)
                    .arg(lessons)
                    .arg(lessons / 2));
    }

    // The grade-wide limit of the period cells has been checked; this is the day's own.
    void fixedLesson(std::size_t r, const RowView &v)
    {
        int day = 0, period = 0;
        if (!v.number("星期", 1, 7, day) || !v.number("节次", 1, kMostPeriodsOfADay, period))
            return;
        const QString grade = v.text("班级") == QStringLiteral("全校") ? QStringLiteral("全校") : v.text("年级");
        const int last = limits_.dayLimit(grade, day);
        if (last < 0 || period <= last || period > limits_.limit(grade))
            return;
        if (last == 0)
            add(r, v, "星期", QStringLiteral("每天课时中%1%2没有课，请改用有课的星期").arg(gradeName(grade), weekdayName(day)));
        else
            add(r, v, "节次",
                QStringLiteral("每天课时中%1%2只有 %3 节，第 %4 节在当天最后一节之后，请改为 1 到 %3")
                    .arg(gradeName(grade), weekdayName(day))
                    .arg(last)
                    .arg(period));
    }

    // A range may reach past a short day's last period: it blocks the periods that day has.
    void weekBlock(std::size_t r, const RowView &v)
    {
        int fromDay = 0, toDay = 0, fromPeriod = 0, toPeriod = 0;
        const bool days = v.number("星期几", 1, 7, fromDay) && v.number("至星期几", 1, 7, toDay);
        const bool periods = v.number("第几节", 1, kMostPeriodsOfADay, fromPeriod)
            && v.number("至几节", 1, kMostPeriodsOfADay, toPeriod);
        if (days && fromDay > toDay)
            add(r, v, "至星期几",
                QStringLiteral("“%1”在星期几“%2”之前，这个范围里没有一天。请把两者对调或改正").arg(toDay).arg(fromDay));
        if (periods && fromPeriod > toPeriod)
            add(r, v, "至几节",
                QStringLiteral("“%1”在第几节“%2”之前，这个范围里没有一节。请把两者对调或改正")
                    .arg(toPeriod)
                    .arg(fromPeriod));
    }

    const RowsToCheck &rows_;
    const PeriodLimits &limits_;
};

} // namespace

std::vector<RowProblem> ruleRowProblems(const RowsToCheck &rows, const PeriodLimits &limits)
{
    RuleChecker checker(rows, limits);
    for (std::size_t r = 0; r < rows.rows.size(); ++r)
        checker.row(r);
    return std::move(checker.problems);
}

} // namespace catalogue
