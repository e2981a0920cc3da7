/*
 * Spreads fixed rows over the classes they fall on, counts the distinct periods per class and
 * subject, and compares that with the weekly count. Classes that exceed the same count through the
 * same rows are merged into one entry, so a row for the whole school does not give a line for
 * every class. The naming and spreading helpers at the top have no state and are shared with the
 * other checks of fixed lessons, so a change in them alters those messages as well.
 */
#include "fixed_lesson_count.h"

#include "row_view.h"

#include <QHash>
#include <QSet>
#include <algorithm>
#include <climits>
#include <map>

namespace catalogue {

QString fullClassName(const QString &grade, const QString &cls) { return cls.startsWith(grade) ? cls : grade + cls; }

QString firstFew(const QStringList &names, const QString &unit)
{
    const int shown = 5;
    QString out = names.mid(0, shown).join(QStringLiteral("、"));
    // Up to five names stand alone; from the sixth on, the number added is the total, not how many
    // were left out.
    if (names.size() > shown)
        out += QStringLiteral(" 等 %1 %2").arg(names.size()).arg(unit);
    return out;
}

QString weekdayName(int day)
{
    static const char *const names[] = {"一", "二", "三", "四", "五", "六", "日"};
    // The range test guards the array. Other numbers are shown as they are, 9 as "星期9", since
    // callers pass weekdays that nobody has range-checked.
    return day >= 1 && day <= 7 ? QStringLiteral("星期") + QString::fromUtf8(names[day - 1])
                                : QStringLiteral("星期%1").arg(day);
}

std::vector<std::pair<QString, QString>> classesOfFixedRow(const QString &grade, const QString &cls,
                                                           const KnownNames &school)
{
    const QString wholeSchool = QStringLiteral("全校");
    // A row naming one class is returned as it is, even if the school has no such class; callers
    // filter with school.teaches. If either cell says 全校, the other one is ignored.
    if (grade != wholeSchool && cls != wholeSchool)
        return {{grade, cls}};
    std::vector<std::pair<QString, QString>> targets;
    // Keys of a QHash and values of a QSet come in no fixed order, hence the two sorts.
    QStringList grades = school.classesOfGrade.keys();
    grades.sort();
    for (const QString &g : grades) {
        QStringList classes = school.classesOfGrade.value(g).values();
        classes.sort();
        for (const QString &c : classes)
            targets.emplace_back(g, c);
    }
    return targets;
}

std::vector<FixedOverWeek> fixedLessonsOverWeek(const RowsToCheck &fixed, const KnownNames &school)
{
    struct Falling {
        QString grade, cls, subject;
        QSet<int> taken; // two rows on one period give one lesson
        std::vector<std::size_t> rows;
    };
    std::vector<Falling> falls;
    QHash<QString, std::size_t> fallOf;
    for (std::size_t r = 0; r < fixed.rows.size(); ++r) {
        const RowView f(fixed, r);
        int day = 0, period = 0;
        // Only cells that are no number drop the row here; the numbers themselves are not
        // range-checked.
        if (!f.number("星期", INT_MIN, INT_MAX, day) || !f.number("节次", INT_MIN, INT_MAX, period))
            continue;
        const QString grade = f.text("年级"), cls = f.text("班级"), subject = f.text("科目");
        for (const auto &[g, c] : classesOfFixedRow(grade, cls, school)) {
            if (!school.teaches(g, c, subject))
                continue;
            const QString k = KnownNames::gradeSubject(g, c) + QChar(0x1f) + subject;
            // Falls are found by index because push_back may move them; the reference below is
            // taken only after the new one is in.
            if (!fallOf.contains(k)) {
                fallOf.insert(k, falls.size());
                falls.push_back({g, c, subject, {}, {}});
            }
            Falling &fall = falls[fallOf.value(k)];
            // Day and period as one number: weekday 2, period 3 is 203. Days stay apart as long as
            // periods are below 100.
            fall.taken.insert(day * 100 + period);
            // Rows are visited in rising order, so comparing with the last one is enough to keep
            // the list sorted and without repeats.
            if (fall.rows.empty() || fall.rows.back() != r)
                fall.rows.push_back(r);
        }
    }

    // Classes given too many by the same rows of the same grade's count share one entry.
    struct Over {
        QStringList classes;
        int lessons = 0;
    };
    std::map<std::pair<std::vector<std::size_t>, QString>, Over> over;
    for (const Falling &fall : falls) {
        const QString count = KnownNames::gradeSubject(fall.grade, fall.subject);
        // A missing count reads as 0, so a single fixed lesson is already too many. With a count
        // of 5, five distinct periods pass and six are reported.
        if (int(fall.taken.size()) <= school.weeklyLessons.value(count))
            continue;
        Over &o = over[{fall.rows, count}];
        o.classes << fullClassName(fall.grade, fall.cls);
        o.lessons = std::max(o.lessons, int(fall.taken.size()));
    }
    std::vector<FixedOverWeek> out;
    for (const auto &[k, o] : over) {
        const auto &[rows, count] = k;
        const QString who = firstFew(o.classes, QStringLiteral("个班"));
        // Takes the key apart again at its separator: grade before it, subject after it.
        const QString grade = count.section(QChar(0x1f), 0, 0), subject = count.section(QChar(0x1f), 1);
        const QString what = school.weeklyLessons.contains(count)
            ? QStringLiteral("%1每周有 %2 节固定的“%3”，多于科目课时中“%4”“%3”的每周课时“%5”。"
                             "请删去多余的固定科目或改正课时")
                  .arg(who)
                  .arg(o.lessons)
                  .arg(subject, grade)
                  .arg(school.weeklyLessons.value(count))
            : QStringLiteral("%1每周有 %2 节固定的“%3”，而科目课时中没有“%4”“%3”的每周课时。"
                             "请删去这些固定科目，或在科目课时中填上课时")
                  .arg(who)
                  .arg(o.lessons)
                  .arg(subject, grade);
        // The last value tells a missing weekly count from one that is there but too small, which
        // both read as 0 or less than the lessons above.
        out.push_back({rows, what, grade, subject, who, o.lessons, !school.weeklyLessons.contains(count)});
    }
    std::sort(out.begin(), out.end(), [](const FixedOverWeek &a, const FixedOverWeek &b) { return a.rows < b.rows; });
    return out;
}

} // namespace catalogue
