#include "names_left_behind.h"

#include "datastore/catalogue/known_names.h"
#include "datastore/catalogue/row_checks.h"
#include "datastore/database.h"
#include "datastore/name_match.h"
#include "datastore/typed_value.h"
#include "platform/dialogs.h"

#include <QSet>
#include <algorithm>
#include <functional>

namespace entry {

namespace {

const QString kWholeSchool = QStringLiteral("全校");

// What a save takes away: names its rows held before and hold no more.
struct Taken {
    QSet<QString> teachers;
    QSet<QString> gradeClasses; // a class gone from its grade (KnownNames::gradeSubject)
    QSet<QString> allClasses;   // of 教师课程 before and after: what a class list is read against
    QSet<QString> groups;
    QSet<QString> gradeSubjects; // a subject gone from one grade (KnownNames::gradeSubject)
    QSet<QString> subjects;      // gone from every grade
    // Gone from the other table of subjects too (科目课时, 教师课程): a group's subject
    // is a subject of the school while one of them names it.
    QSet<QString> schoolSubjects;
    QSet<QString> allSubjects; // of both tables, before and after: what a subject list is read against
    bool assignmentsToo = false; // 教师课程 rows of a subject gone from its grade are left behind too

    bool any() const
    {
        return !teachers.isEmpty() || !gradeClasses.isEmpty() || !groups.isEmpty() || !gradeSubjects.isEmpty();
    }
    bool classGone(const QString &grade, const QString &cls) const
    {
        return gradeClasses.contains(catalogue::KnownNames::gradeSubject(grade, cls));
    }
    // A row of `grade` naming `subject`; "全校" stands for every grade.
    bool subjectGone(const QString &grade, const QString &subject) const
    {
        return grade == kWholeSchool ? subjects.contains(subject)
                                     : gradeSubjects.contains(catalogue::KnownNames::gradeSubject(grade, subject));
    }
};

int columnOf(const std::vector<GridColumn> &columns, const QString &field)
{
    for (std::size_t c = 0; c < columns.size(); ++c)
        if (columns[c].field == field)
            return int(c);
    return -1;
}

// The names of the columns in each row, as stored (the grid's cells are stored without
// the blanks around them), joined by KnownNames::gradeSubject when there are two.
QSet<QString> namesIn(const std::vector<GridRow> &rows, const std::vector<GridColumn> &columns,
                      const QStringList &fields)
{
    std::vector<int> at;
    for (const QString &field : fields)
        at.push_back(columnOf(columns, field));
    QSet<QString> out;
    for (const GridRow &row : rows) {
        QStringList cells;
        for (int c : at)
            cells << typed::readName(row.value(c));
        out.insert(cells.size() == 2 ? catalogue::KnownNames::gradeSubject(cells[0], cells[1]) : cells.value(0));
    }
    return out;
}

Taken takenBy(const QString &table, const std::vector<GridColumn> &columns, const std::vector<GridRow> &asRead,
              const std::vector<GridRow> &rows)
{
    auto gone = [&](const QStringList &fields) {
        return namesIn(asRead, columns, fields) - namesIn(rows, columns, fields);
    };
    Taken t;
    if (table == QStringLiteral("组合科目"))
        t.groups = gone({QStringLiteral("组合名称")});
    if (table == QStringLiteral("教师课程")) {
        t.teachers = gone({QStringLiteral("教师")});
        t.gradeClasses = gone({QStringLiteral("年级"), QStringLiteral("班级")});
        t.allClasses = namesIn(asRead, columns, {QStringLiteral("班级")}) + namesIn(rows, columns, {QStringLiteral("班级")});
    }
    if (table == QStringLiteral("教师课程") || table == QStringLiteral("科目课时")) {
        t.gradeSubjects = gone({QStringLiteral("年级"), QStringLiteral("科目")});
        t.subjects = gone({QStringLiteral("科目")});
        t.allSubjects = namesIn(asRead, columns, {QStringLiteral("科目")}) + namesIn(rows, columns, {QStringLiteral("科目")});
        t.assignmentsToo = table == QStringLiteral("科目课时");
        t.schoolSubjects = t.subjects;
        if (t.subjects.isEmpty())
            return t;
        const platform::RecordsetPtr other = Module1::OpenRecordset(
            QStringLiteral("select distinct 科目 from %1")
                .arg(t.assignmentsToo ? QStringLiteral("教师课程") : QStringLiteral("科目课时")));
        for (int r = 0; other && r < other->RecordCount(); ++r) {
            t.schoolSubjects.remove(other->TextAt(r, 0));
            t.allSubjects.insert(other->TextAt(r, 0));
        }
    }
    return t;
}

// A table whose rows name such names: the columns a line shows, and whether a row's
// cells (in that order) name something taken.
struct Referrer {
    QString table;
    QStringList shown;
    std::function<bool(const QStringList &)> leftBehind;
};

std::vector<Referrer> referrers(const Taken &t)
{
    // 年级, 班级, …, 科目: the row's class or its subject gone from its grade.
    auto classOrSubject = [&t](const QStringList &c) { return t.classGone(c[0], c[1]) || t.subjectGone(c[0], c.back()); };
    std::vector<Referrer> out;
    if (t.assignmentsToo)
        out.push_back({QStringLiteral("教师课程"),
                       {QStringLiteral("年级"), QStringLiteral("班级"), QStringLiteral("科目"), QStringLiteral("教师")},
                       [&t](const QStringList &c) { return t.subjectGone(c[0], c[2]); }});
    out.push_back({QStringLiteral("固定科目"), {QStringLiteral("年级"), QStringLiteral("班级"), QStringLiteral("科目")},
                   classOrSubject});
    out.push_back({QStringLiteral("合班科目"), {QStringLiteral("年级"), QStringLiteral("合班班级"), QStringLiteral("科目")},
                   [&t](const QStringList &c) {
                       const QStringList classes = names::readList(c[1], t.allClasses).pieces;
                       return t.subjectGone(c[0], c[2])
                           || std::any_of(classes.begin(), classes.end(),
                                          [&](const QString &cls) { return t.classGone(c[0], cls); });
                   }});
    out.push_back({QStringLiteral("固定不安排"), {QStringLiteral("年级"), QStringLiteral("班级"), QStringLiteral("科目")},
                   [&t, classOrSubject](const QStringList &c) { return t.groups.contains(c[2]) || classOrSubject(c); }});
    out.push_back({QStringLiteral("组合科目"), {QStringLiteral("组合名称"), QStringLiteral("科目")},
                   [&t](const QStringList &c) {
                       const QStringList pieces = names::readList(c[1], t.allSubjects).pieces;
                       return std::any_of(pieces.begin(), pieces.end(),
                                          [&t](const QString &s) { return t.schoolSubjects.contains(s); });
                   }});
    out.push_back({QStringLiteral("教师特定安排"), {QStringLiteral("教师")},
                   [&t](const QStringList &c) { return t.teachers.contains(c[0]); }});
    out.push_back({QStringLiteral("教师互斥"), {QStringLiteral("教师1"), QStringLiteral("教师2")},
                   [&t](const QStringList &c) { return t.teachers.contains(c[0]) || t.teachers.contains(c[1]); }});
    return out;
}

} // namespace

QStringList rowsLeftBehind(const QString &table, const std::vector<GridColumn> &columns,
                           const std::vector<GridRow> &asRead, const std::vector<GridRow> &rows)
{
    const Taken taken = takenBy(table, columns, asRead, rows);
    QStringList out;
    if (!taken.any())
        return out;
    for (const Referrer &r : referrers(taken)) {
        // Row numbers as the table's own window counts them.
        const platform::RecordsetPtr rs = Module1::OpenRecordset(
            QStringLiteral("select ID, %1 from %2 order by ID, rowid").arg(r.shown.join(QLatin1Char(',')), r.table));
        for (int row = 0; rs && row < rs->RecordCount(); ++row) {
            QStringList cells;
            for (int c = 1; c <= r.shown.size(); ++c)
                cells << rs->TextAt(row, c);
            if (r.leftBehind(cells))
                out << QStringLiteral("%1表第 %2 行（编号 %3）：%4")
                           .arg(r.table)
                           .arg(row + 1)
                           .arg(rs->TextAt(row, 0), cells.join(QLatin1Char(' ')));
        }
    }
    return out;
}

QString leftBehindHeading(const QString &table, const QString &action)
{
    if (table == QStringLiteral("组合科目"))
        return QStringLiteral("以下规则用到了这些组合，%1后它们不再对任何科目起作用：\n").arg(action);
    return QStringLiteral("以下行仍写着原来的名称，%1后它们不再起作用，请一并改正：\n").arg(action);
}

bool confirmLeavingBehind(const QString &table, const std::vector<GridColumn> &columns,
                          const std::vector<GridRow> &asRead, const std::vector<GridRow> &rows)
{
    const QStringList behind = rowsLeftBehind(table, columns, asRead, rows);
    if (behind.isEmpty())
        return true;
    const QString what = table == QStringLiteral("组合科目") ? QStringLiteral("组合")
        : table == QStringLiteral("科目课时")                 ? QStringLiteral("科目")
                                                              : QStringLiteral("教师、班级或科目");
    const platform::LongList listed = catalogue::problemList(behind);
    return platform::dialogs().msgBoxDetails(QStringLiteral("有%1改名或删除了。").arg(what)
                                                 + leftBehindHeading(table, QStringLiteral("保存")) + listed.text
                                                 + QStringLiteral("\n确定要保存吗?"),
                                             listed.details, platform::MsgButtons::YesNo,
                                             platform::MsgIcon::Question, QStringLiteral("保存提示"))
        == platform::MsgAnswer::Yes;
}

} // namespace entry
