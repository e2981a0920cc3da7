/*
 * Judges the rows of 科目顺序 in one pass, reporting a repeated number, a repeated subject or a
 * subject the school lacks. The first row to use a number or subject keeps it, and later ones are
 * reported against it. subjectOrderKept takes its rows through the same judgement, so the order
 * the run reads and the problems shown to the user agree.
 */
#include "subject_order_check.h"

#include "row_view.h"

#include <QSet>

namespace catalogue {

namespace {

// The numbers a row is judged by; beyond them a number is not compared.
constexpr int kLowestNumber = -1000000000, kHighestNumber = 1000000000;

} // namespace

std::vector<RowProblem> subjectOrderProblems(const RowsToCheck &rows)
{
    std::vector<RowProblem> out;
    const bool judgesSchool = rows.known && rows.known->knowsSchool();
    QHash<QString, std::size_t> firstRow;
    QHash<int, std::size_t> firstOfNumber;
    for (std::size_t r = 0; r < rows.rows.size(); ++r) {
        const RowView v(rows, r);
        // The workload lists find a subject by its number: one number, one subject.
        if (int number = 0; v.number("order_no", kLowestNumber, kHighestNumber, number)) {
            // A row reported for its number still goes through the subject checks below. With the
            // rows (1, 语文), (1, 数学), (2, 数学), the second is reported for its number and the third
            // for its subject.
            if (const auto it = firstOfNumber.constFind(number); it != firstOfNumber.constEnd())
                out.push_back({r, v.column("order_no"),
                               QStringLiteral("顺序号“%1”已在第 %2 行，每个顺序号只能给一个科目，请改用别的顺序号")
                                   .arg(number)
                                   .arg(rows.rowNumbers[it.value()]),
                               true});
            else
                firstOfNumber.insert(number, r);
        }
        const int column = v.column("科目");
        const QString subject = v.text("科目");
        if (subject.isEmpty())
            continue;
        if (const auto it = firstRow.constFind(subject); it != firstRow.constEnd()) {
            out.push_back({r, column,
                           QStringLiteral("“%1”已在第 %2 行，每个科目只能排一次顺序，请删去其中一行")
                               .arg(subject)
                               .arg(rows.rowNumbers[it.value()]),
                           true});
            // One problem about the subject is enough: a repeated name is not also looked up in
            // the school's subjects.
            continue;
        }
        firstRow.insert(subject, r);
        if (judgesSchool && !rows.known->subjects.contains(subject))
            out.push_back({r, column,
                           QStringLiteral("“%1”不是科目课时或教师课程中的科目，请改正科目名称或删去这一行").arg(subject),
                           true});
    }
    return out;
}

SubjectOrder subjectOrderKept(const RowsToCheck &rows)
{
    QSet<std::size_t> named;
    for (const RowProblem &p : subjectOrderProblems(rows))
        named.insert(p.row);
    SubjectOrder out;
    for (std::size_t r = 0; r < rows.rows.size(); ++r) {
        const RowView v(rows, r);
        int number = 0;
        // An unreadable number or an empty subject raises no problem above, so both are tested
        // here. Among the rows left, numbers and subjects are unique, so neither insert overwrites
        // an entry.
        if (named.contains(r) || v.text("科目").isEmpty() || !v.number("order_no", kLowestNumber, kHighestNumber, number))
            continue;
        out.numberOf.insert(v.text("科目"), number);
        out.subjectOf.insert(number, v.text("科目"));
    }
    return out;
}

} // namespace catalogue
