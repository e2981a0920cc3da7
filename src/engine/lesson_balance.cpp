/*
 * Compares the lessons standing in the grid with the weekly counts of the rules and words the
 * differences for a status line. The gap list comes first; the totals and the text are derived
 * from it alone, so they describe the grid as it was when the list was built. Neither the grid nor
 * the rules are changed.
 */
#include "lesson_balance.h"

#include "datastore/name_match.h"
#include "datastore/rule_set.h"

#include <QHash>

namespace engine {

std::vector<LessonGap> lessonGaps(const datastore::RuleSet &ruleSet, const datastore::Timetable &g)
{
    // Counted per cell, so a double lesson adds two.
    QHash<std::pair<int, QString>, int> placed;
    for (int pos = 0; pos < g.Count(); ++pos) {
        const int classId = g.RefAt(pos).classId;
        if (classId >= 0 && !datastore::isFreeCell(g.ItemAt(pos)))
            ++placed[{classId, names::part(g.ItemAt(pos), 0).toString()}];
    }
    std::vector<LessonGap> gaps;
    // Only the map's entries are compared: a subject that stands in the grid but not in the map is
    // not reported.
    for (const auto &kv : ruleSet.RemainingPeriods()) {
        LessonGap gap{names::part(kv.first, 0).toString(), names::part(kv.first, 1).toString(),
                      names::part(kv.first, 2).toString()};
        const rules::Remaining *r = ruleSet.RemainingTable().find(gap.grade, gap.cls, gap.subject);
        gap.required = r ? r->required : 0;
        // A class or subject without a counted cell reads as 0, so its whole weekly count is
        // missing.
        gap.placed = placed.value({g.classes().find(gap.grade, gap.cls), gap.subject});
        if (gap.missing() != 0)
            gaps.push_back(gap);
    }
    return gaps;
}

GapTotals totals(const std::vector<LessonGap> &gaps)
{
    // Shortages and surpluses do not cancel out: gaps of 3 and -2 give 3 unplaced and 2
    // overPlaced.
    GapTotals t;
    for (const LessonGap &gap : gaps) {
        if (gap.missing() > 0)
            t.unplaced += gap.missing();
        else
            t.overPlaced -= gap.missing();
    }
    return t;
}

QString classDisplayName(const QString &grade, const QString &cls)
{
    return cls.startsWith(grade) ? cls : grade + cls;
}

QString describeGap(const LessonGap &gap)
{
    const int n = gap.missing();
    return QStringLiteral("%1 %2 %3 %4 节")
        .arg(classDisplayName(gap.grade, gap.cls), gap.subject, n > 0 ? QStringLiteral("少") : QStringLiteral("多"))
        .arg(std::abs(n));
}

QString describeGaps(const std::vector<LessonGap> &gaps, int shown)
{
    if (gaps.empty())
        return {};
    const GapTotals t = totals(gaps);
    QStringList heads;
    if (t.unplaced > 0)
        heads << QStringLiteral("未排上 %1 节").arg(t.unplaced);
    if (t.overPlaced > 0)
        heads << QStringLiteral("多排 %1 节").arg(t.overPlaced);
    QStringList items;
    for (size_t i = 0; i < gaps.size() && int(i) < shown; ++i)
        items << describeGap(gaps[i]);
    QString text = heads.join(QStringLiteral("，")) + QStringLiteral("：") + items.join(QStringLiteral("，"));
    if (int(gaps.size()) > shown)
        text += QStringLiteral(" 等 %1 处").arg(gaps.size());
    return text;
}

QString formatSeconds(qint64 milliseconds)
{
    // Rounding the absolute value sends halves away from zero: -150 gives 2 tenths, "-0.2". At -30
    // the tenths are 0 and the sign is dropped, giving "0.0".
    const qint64 tenths = (std::abs(milliseconds) + 50) / 100;
    return QStringLiteral("%1%2.%3")
        .arg(milliseconds < 0 && tenths > 0 ? QStringLiteral("-") : QString())
        .arg(tenths / 10)
        .arg(tenths % 10);
}

} // namespace engine
