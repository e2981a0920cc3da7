/*
 * Turns fixed rows into the lessons that stand after the run has written them, then looks for
 * contradictions between those lessons. fixedCells resolves rows to one cell per class and period
 * and notes replacements on the way; byTeacherAndSlot then groups the surviving cells, and teacher
 * clashes and exclusions are both judged on that grouping. fixedLessonClashes starts from the
 * fixed rows being checked, with the exclusions the school already has, while
 * exclusionsAgainstFixedLessons goes the other way, from exclusion rows being checked to the
 * school's fixed lessons.
 */
#include "fixed_lesson_clashes.h"

#include "datastore/name_match.h"
#include "row_view.h"

#include <QHash>
#include <algorithm>
#include <climits>
#include <map>

namespace catalogue {

namespace {

QString slotName(int day, int period) { return QStringLiteral("%1第 %2 节").arg(weekdayName(day)).arg(period); }

// A lesson a fixed row writes, and the row (an index of the caller's) that writes it.
struct FixedCell {
    QString grade, cls, subject, teacher;
    int day = 0, period = 0;
    // For fixedLessonClashes this is the row's place in the checked table; for
    // exclusionsAgainstFixedLessons it is the place in school.fixedRows.
    std::size_t row = 0;
};

// One replacement as it happens, between a row and the one whose lesson stood just before it. Rows
// 1, 2 and 3 with subjects A, B and A on one period give the pairs 1 and 2, then 2 and 3, but not
// 1 and 3.
struct Replaced {
    std::size_t earlier, later;
    QString earlierSubject, laterSubject;
    int day, period;
};

// The lessons the rows write, in the order the run writes them: a row falls on the
// classes taught its subject; the later of two rows on one class and period stands.
std::vector<FixedCell> fixedCells(const std::vector<KnownNames::FixedRow> &rows, const std::vector<std::size_t> &rowOf,
                                  const KnownNames &school, std::vector<std::pair<Replaced, QString>> *replaced = nullptr)
{
    std::vector<FixedCell> cells;
    // Maps class and period to an index into cells, not to a pointer, because push_back may move
    // the cells.
    QHash<QString, std::size_t> at;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const KnownNames::FixedRow &f = rows[i];
        for (const auto &[g, c] : classesOfFixedRow(f.grade, f.cls, school)) {
            if (!school.teaches(g, c, f.subject))
                continue;
            const FixedCell cell{g, c, f.subject, school.teacherOf(g, c, f.subject), f.day, f.period, rowOf[i]};
            const QString key = QStringList{g, c, QString::number(f.day), QString::number(f.period)}.join(QChar(0x1f));
            if (const auto it = at.constFind(key); it != at.constEnd()) {
                FixedCell &before = cells[it.value()];
                // Two rows that fix the same subject on the period contradict nothing and are not
                // noted. The check must come before the overwrite below, which loses the earlier
                // subject and row.
                if (replaced && before.subject != f.subject && before.row != cell.row)
                    replaced->push_back({{before.row, cell.row, before.subject, f.subject, f.day, f.period},
                                         fullClassName(g, c)});
                // The replaced lesson is gone from here on, so its teacher takes no part in the
                // teacher and exclusion checks.
                before = cell;
            } else {
                at.insert(key, cells.size());
                cells.push_back(cell);
            }
        }
    }
    return cells;
}

// Whether two lessons of one teacher at one period are one combined lesson of a 合班科目 row.
bool oneCombinedLesson(const FixedCell &a, const FixedCell &b, const KnownNames &school)
{
    // Both classes must stand in the same 合班科目 row; two rows that each name one of them do not
    // join them.
    if (a.grade != b.grade || a.subject != b.subject)
        return false;
    for (const KnownNames::CombinedRow &row : school.combinedRows) {
        if (row.grade != a.grade || row.subject != a.subject)
            continue;
        const QStringList classes = names::readList(row.classes, school.classes).pieces;
        if (classes.contains(a.cls) && classes.contains(b.cls))
            return true;
    }
    return false;
}

bool inRange(const KnownNames::ExclusionRow &e, int day, int period)
{
    // Both ends of the weekdays and of the periods are included.
    return e.dayFrom <= day && day <= e.dayTo && e.periodFrom <= period && period <= e.periodTo;
}

QString joined(const QStringList &names) { return firstFew(names, QStringLiteral("处")); }

// Cells of the same teacher and period, by teacher, day and period.
std::map<std::tuple<QString, int, int>, std::vector<const FixedCell *>> byTeacherAndSlot(const std::vector<FixedCell> &cells)
{
    // The lists point into the vector passed in, so they may be followed only while it lives and
    // does not grow. Lessons without a known teacher are left out; otherwise they would all look
    // like the lessons of one nameless teacher.
    std::map<std::tuple<QString, int, int>, std::vector<const FixedCell *>> out;
    for (const FixedCell &cell : cells)
        if (!cell.teacher.isEmpty())
            out[{cell.teacher, cell.day, cell.period}].push_back(&cell);
    return out;
}

} // namespace

std::vector<FixedOverWeek> fixedLessonClashes(const RowsToCheck &fixed, const KnownNames &school)
{
    std::vector<KnownNames::FixedRow> rows;
    std::vector<std::size_t> rowOf;
    for (std::size_t r = 0; r < fixed.rows.size(); ++r) {
        const RowView f(fixed, r);
        KnownNames::FixedRow row{f.text("年级"), f.text("班级"), f.text("科目")};
        // Any whole number is taken, even a weekday outside 1 to 7; only cells that are no number
        // drop the row. Dropped rows make the two lists shorter than the table, so rowOf leads
        // back: if table row 1 is dropped, rows[1] is table row 2 and rowOf[1] is 2.
        if (!f.number("星期", INT_MIN, INT_MAX, row.day) || !f.number("节次", INT_MIN, INT_MAX, row.period))
            continue;
        rows.push_back(row);
        rowOf.push_back(r);
    }
    std::vector<std::pair<Replaced, QString>> replaced;
    const std::vector<FixedCell> cells = fixedCells(rows, rowOf, school, &replaced);

    // Each contradiction is said once over the rows that give it.
    std::map<std::pair<std::vector<std::size_t>, QString>, QStringList> lines;
    // Gathers the classes for which the same two rows collide on the same period with the same
    // subjects, so two rows for the whole school give one line with many classes instead of one
    // line for each.
    std::map<std::tuple<std::size_t, std::size_t, QString, QString, int, int>, QStringList> replacedClasses;
    for (const auto &[r, cls] : replaced)
        replacedClasses[{r.earlier, r.later, r.earlierSubject, r.laterSubject, r.day, r.period}] << cls;
    for (const auto &[k, classes] : replacedClasses) {
        const auto &[earlier, later, first, second, day, period] = k;
        std::vector<std::size_t> together{std::min(earlier, later), std::max(earlier, later)};
        // Only the key matters: the subscript creates the entry, and the map drops repeats and
        // sorts by rows and then by text.
        lines[{together, QStringLiteral("%1的%2固定了两门课（“%3”和“%4”），排课时后一行会替换前一行。"
                                        "一个班级的一节课只能固定一门课，请删去或改正其中一行")
                             .arg(joined(classes), slotName(day, period), first, second)}];
    }

    const auto atSlot = byTeacherAndSlot(cells);
    // Teachers who clash through the same rows at the same period share one line.
    std::map<std::tuple<std::vector<std::size_t>, int, int>, QStringList> teachersAt;
    for (const auto &[k, here] : atSlot) {
        const auto &[teacher, day, period] = k;
        QStringList classes;
        std::vector<std::size_t> together;
        // A cell is listed as soon as one other cell is not combined with it. If A and B are one
        // combined lesson and C is another, A and B each clash with C, so all three are named; A
        // and B alone give nothing.
        for (std::size_t i = 0; i < here.size(); ++i)
            for (std::size_t j = 0; j < here.size(); ++j)
                if (i != j && !oneCombinedLesson(*here[i], *here[j], school)) {
                    classes << fullClassName(here[i]->grade, here[i]->cls);
                    together.push_back(here[i]->row);
                    break;
                }
        if (classes.isEmpty())
            continue;
        // Several cells may come from one row. Sorting comes first because unique drops only
        // neighbours, and because the same set of rows must give the same map key.
        std::sort(together.begin(), together.end());
        together.erase(std::unique(together.begin(), together.end()), together.end());
        teachersAt[{together, day, period}] << QStringLiteral("“%1”（%2）").arg(teacher, classes.join(QStringLiteral("、")));
    }
    for (const auto &[k, teachers] : teachersAt) {
        const auto &[together, day, period] = k;
        lines[{together, QStringLiteral("%1%2在%3被固定在不止一个班上课，一位教师一节课只能在一个班上课"
                                        "（同一行合班科目的班级除外），请改正固定科目或教师课程")
                             .arg(teachers.size() > 1 ? QStringLiteral("教师") : QString(), joined(teachers),
                                  slotName(day, period))}];
    }

    for (const KnownNames::ExclusionRow &e : school.exclusions) {
        // A teacher excluded from himself would otherwise clash with each of his own fixed lessons
        // in the range.
        if (e.one == e.other)
            continue;
        // The exclusion gives a range, so the slots of the first teacher are walked and the second
        // is looked up at exactly the same day and period.
        for (const auto &[k, mine] : atSlot) {
            const auto &[teacher, day, period] = k;
            if (teacher != e.one || !inRange(e, day, period))
                continue;
            const auto theirs = atSlot.find({e.other, day, period});
            if (theirs == atSlot.end())
                continue;
            std::vector<std::size_t> together;
            for (const auto *group : {&mine, &theirs->second})
                for (const FixedCell *cell : *group)
                    together.push_back(cell->row);
            std::sort(together.begin(), together.end());
            together.erase(std::unique(together.begin(), together.end()), together.end());
            // Two exclusion rows with the teachers in the same order merge into one line for a
            // period; with the names swapped the text differs and both lines stay.
            lines[{together, QStringLiteral("“%1”和“%2”在%3都有固定的课，而教师互斥中两人在这一节不能同时上课，"
                                            "请改正固定科目或教师互斥")
                                 .arg(e.one, e.other, slotName(day, period))}];
        }
    }

    std::vector<FixedOverWeek> out;
    // Only the rows and the text are set; the grade, subject, classes and count of FixedOverWeek
    // keep their defaults here.
    for (const auto &[k, unused] : lines)
        out.push_back({k.first, k.second});
    return out;
}

std::vector<std::pair<std::size_t, QString>> exclusionsAgainstFixedLessons(const RowsToCheck &exclusions,
                                                                          const KnownNames &school)
{
    std::vector<std::pair<std::size_t, QString>> out;
    if (school.fixedRows.empty())
        return out;
    // The school's rows have no checked table behind them, so each one stands for its own index.
    std::vector<std::size_t> rowOf(school.fixedRows.size());
    for (std::size_t i = 0; i < rowOf.size(); ++i)
        rowOf[i] = i;
    // Only the keys of this map may be read below: its lists point into the vector fixedCells
    // returns, which ends with this statement.
    const auto atSlot = byTeacherAndSlot(fixedCells(school.fixedRows, rowOf, school));
    for (std::size_t r = 0; r < exclusions.rows.size(); ++r) {
        const RowView v(exclusions, r);
        // The row goes through the school's own addExclusion into an empty KnownNames, so its
        // cells are read just as stored exclusions are. A row that yields no exclusion is passed
        // over.
        KnownNames scratch;
        scratch.addExclusion({v.text("教师1"), v.text("教师2"), v.text("星期几"), v.text("至星期几"), v.text("第几节"),
                              v.text("至几节")});
        if (scratch.exclusions.empty() || scratch.exclusions[0].one == scratch.exclusions[0].other)
            continue;
        const KnownNames::ExclusionRow &e = scratch.exclusions[0];
        QStringList both;
        // The map is ordered by teacher, day and period, so the slots of one teacher are named in
        // the order of the week.
        for (const auto &[k, mine] : atSlot) {
            const auto &[teacher, day, period] = k;
            if (teacher == e.one && inRange(e, day, period) && atSlot.count({e.other, day, period}))
                both << slotName(day, period);
        }
        if (!both.isEmpty())
            out.emplace_back(r, QStringLiteral("固定科目中“%1”和“%2”在%3都有固定的课，这一行却要两人在这时不同时上课，"
                                               "请改正这一行或固定科目")
                                    .arg(e.one, e.other, joined(both)));
    }
    return out;
}

} // namespace catalogue
