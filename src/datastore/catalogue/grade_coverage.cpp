/*
 * Compares the grades named in a table with those of its counterparts, so that a misspelt grade is
 * noticed. Rows are first gathered by grade, then each grade is judged once and reported on its
 * first row. The direction depends on the table: 教师课程 is held against the grades of the daily and
 * weekly counts, and those two tables against the grades that have classes. gradesNoClassHas turns
 * only the second kind into lines of text.
 */
#include "grade_coverage.h"

#include "fixed_lesson_count.h"
#include "row_view.h"
#include "rule_row_checks.h"

#include <QHash>
#include <QSet>
#include <cstring>

namespace catalogue {

namespace {

// Rows of one grade, said once on its first row.
struct GradeRows {
    std::size_t first = 0;
    int count = 0;
    QStringList classes;
};

} // namespace

std::vector<RowProblem> gradeCoverageProblems(const RowsToCheck &rows)
{
    std::vector<RowProblem> out;
    if (!rows.known)
        return out;
    const KnownNames &school = *rows.known;
    const QByteArray table(rows.table->name);
    const bool teaching = table == "教师课程";
    if (!teaching && table != "每天课时" && table != "科目课时")
        return out;
    // Without a known school every grade would seem to have no classes. Rows of 教师课程 go on, as
    // they bring their own classes.
    if (!teaching && !school.knowsSchool())
        return out;
    // QHash keeps no order, so this list holds the grades as they first appear and the messages
    // follow the table.
    QStringList order;
    QHash<QString, GradeRows> byGrade;
    for (std::size_t r = 0; r < rows.rows.size(); ++r) {
        const RowView v(rows, r);
        const QString grade = v.text("年级");
        if (grade.isEmpty())
            continue; // the cell checks name it
        if (!byGrade.contains(grade)) {
            order << grade;
            byGrade.insert(grade, {r, 0, {}});
        }
        GradeRows &g = byGrade[grade];
        ++g.count;
        if (teaching && !g.classes.contains(v.text("班级")) && !v.text("班级").isEmpty())
            g.classes << v.text("班级");
    }
    const int gradeColumn = RowView(rows, 0).column("年级");
    for (const QString &grade : order) {
        const GradeRows &g = byGrade.value(grade);
        // The number of rows is told only when the grade has more than one, since just the first
        // is marked.
        const QString rowsOf = g.count > 1 ? QStringLiteral("（“%1”共 %2 行）").arg(grade).arg(g.count) : QString();
        if (!teaching) {
            if (!school.classesOfGrade.contains(grade))
                out.push_back({g.first, gradeColumn,
                               QStringLiteral("教师课程中没有“%1”的班级，这个年级的%2排不到任何一个班%3，"
                                              "请改正年级名称（与教师课程中的写法相同）")
                                   .arg(grade, table == "每天课时" ? QStringLiteral("每天课时") : QStringLiteral("科目课时"),
                                        rowsOf),
                               true});
            continue;
        }
        QStringList missing;
        // An empty set of grades gives nothing to compare with and is passed over; otherwise every
        // grade would be reported while that table has no rows. If both tables lack the grade, one
        // message names both.
        if (!school.dayGrades.isEmpty() && !school.dayGrades.contains(grade))
            missing << QStringLiteral("每天课时");
        if (!school.hoursGrades.isEmpty() && !school.hoursGrades.contains(grade))
            missing << QStringLiteral("科目课时");
        if (!missing.isEmpty())
            out.push_back({g.first, gradeColumn,
                           QStringLiteral("%1中没有“%2”，这个年级的班级（%3）排不了课%4，"
                                          "请在%1中添加“%2”或改正年级名称")
                               .arg(missing.join(QStringLiteral("和")), grade, firstFew(g.classes, QStringLiteral("个班")), rowsOf),
                           true});
    }
    return out;
}

QStringList gradesNoClassHas(const RowsToCheck &rows)
{
    QStringList out;
    // Problems of 教师课程 rows say the opposite, that a grade with classes lacks its counts, so they
    // are kept out of this list.
    if (std::strcmp(rows.table->name, "教师课程") == 0)
        return out;
    for (const RowProblem &p : gradeCoverageProblems(rows))
        out << problemLine(rows, p.row, QString::fromUtf8(rows.table->columns[std::size_t(p.column)].label), p.what);
    return out;
}

} // namespace catalogue
