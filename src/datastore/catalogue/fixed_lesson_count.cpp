#include "fixed_lesson_count.h"

#include "row_view.h"

#include <QHash>
#include <QSet>
#include <climits>
#include <map>
#include <vector>

namespace catalogue {

namespace {

QString key(const QString &a, const QString &b, const QString &c = {})
{
    return a + QChar(0x1f) + b + QChar(0x1f) + c;
}

QString className(const QString &grade, const QString &cls)
{
    return cls.startsWith(grade) ? cls : grade + cls;
}

} // namespace

QStringList fixedLessonsOverWeek(const RowsToCheck &fixed, const RowsToCheck &weekly, const RowsToCheck &teaching)
{
    auto number = [](const RowView &v, const char *name, int &out) { return v.number(name, INT_MIN, INT_MAX, out); };
    QSet<QString> taught;
    std::vector<std::pair<QString, QString>> school; // every class once, grade and class
    QSet<QString> seenClasses;
    for (std::size_t r = 0; r < teaching.rows.size(); ++r) {
        const RowView t(teaching, r);
        const QString grade = t.text("年级"), cls = t.text("班级");
        taught.insert(key(grade, cls, t.text("科目")));
        if (!seenClasses.contains(key(grade, cls))) {
            seenClasses.insert(key(grade, cls));
            school.emplace_back(grade, cls);
        }
    }
    QHash<QString, std::size_t> weeklyRow; // grade and subject → the first row with a count
    for (std::size_t r = 0; r < weekly.rows.size(); ++r) {
        const RowView w(weekly, r);
        int lessons = 0;
        const QString k = key(w.text("年级"), w.text("科目"));
        if (number(w, "课时", lessons) && !weeklyRow.contains(k))
            weeklyRow.insert(k, r);
    }

    struct Falling {
        QString grade, cls, subject;
        QSet<int> taken; // two rows on one period give one lesson
        std::vector<std::size_t> rows;
    };
    std::vector<Falling> falls;
    QHash<QString, std::size_t> fallOf;
    const QString wholeSchool = QStringLiteral("全校");
    for (std::size_t r = 0; r < fixed.rows.size(); ++r) {
        const RowView f(fixed, r);
        int day = 0, period = 0;
        if (!number(f, "星期", day) || !number(f, "节次", period))
            continue;
        const QString grade = f.text("年级"), cls = f.text("班级"), subject = f.text("科目");
        const std::vector<std::pair<QString, QString>> targets = grade == wholeSchool || cls == wholeSchool
            ? school
            : std::vector<std::pair<QString, QString>>{{grade, cls}};
        for (const auto &[g, c] : targets) {
            if (!taught.contains(key(g, c, subject)) || !weeklyRow.contains(key(g, subject)))
                continue;
            const QString k = key(g, c, subject);
            if (!fallOf.contains(k)) {
                fallOf.insert(k, falls.size());
                falls.push_back({g, c, subject, {}, {}});
            }
            Falling &fall = falls[fallOf.value(k)];
            fall.taken.insert(day * 100 + period);
            if (fall.rows.empty() || fall.rows.back() != r)
                fall.rows.push_back(r);
        }
    }

    // Classes given too many by the same rows against the same count share one line.
    std::map<std::pair<std::vector<std::size_t>, std::size_t>, QStringList> over;
    std::map<std::pair<std::vector<std::size_t>, std::size_t>, int> lessonsOf;
    for (const Falling &fall : falls) {
        const std::size_t wr = weeklyRow.value(key(fall.grade, fall.subject));
        int lessons = 0;
        number(RowView(weekly, wr), "课时", lessons);
        if (int(fall.taken.size()) <= lessons)
            continue;
        const auto k = std::make_pair(fall.rows, wr);
        over[k] << className(fall.grade, fall.cls);
        lessonsOf[k] = int(fall.taken.size());
    }
    QStringList problems;
    for (const auto &[k, classes] : over) {
        const auto &[rows, wr] = k;
        QStringList places;
        for (std::size_t r : rows)
            places << rowPlace(fixed, r);
        int lessons = 0;
        number(RowView(weekly, wr), "课时", lessons);
        const int shown = 5;
        QString who = classes.mid(0, shown).join(QStringLiteral("、"));
        if (classes.size() > shown)
            who += QStringLiteral(" 等 %1 个班").arg(classes.size());
        problems << QStringLiteral("%1%2“科目”：%3每周有 %4 节固定的“%5”，多于%6%7的每周课时“%8”。请删去多余的固定科目或改正课时。")
                        .arg(fixed.where, places.join(QStringLiteral("、")), who)
                        .arg(lessonsOf[k])
                        .arg(RowView(fixed, rows.front()).text("科目"), weekly.where, rowPlace(weekly, wr))
                        .arg(lessons);
    }
    return problems;
}

} // namespace catalogue
