/*
 * Gathers the cells of up to seven tables into the lookups of one KnownNames, so that the rest of
 * the checks ask in memory instead of in SQL. query() joins the wanted tables into one result
 * whose first column is a tag, and fromRows() hands each row to the add function of its tag. The
 * tags and the column order of query() and fromRows() must change together. Where several rows
 * answer the same question, such as a weekly count or a teacher, the first row keeps its place.
 */
#include "known_names.h"

#include "datastore/database.h"
#include "platform/recordset.h"

#include <QStringList>

namespace catalogue {

namespace {

// " 3.0 " gives 3; "2.5", a word and empty text fail and leave `out` as it was.
bool wholeNumber(const QString &text, int &out)
{
    bool ok = false;
    const double n = text.trimmed().toDouble(&ok);
    if (!ok || n != double(int(n)))
        return false;
    out = int(n);
    return true;
}

} // namespace

void KnownNames::addTeaching(const QString &grade, const QString &cls, const QString &subject, const QString &teacher)
{
    if (!subject.isEmpty())
        subjects.insert(subject);
    if (!teacher.isEmpty())
        teachers.insert(teacher);
    // Subject and teacher count even without a class; a class without a grade is known by name
    // only and does not make knowsSchool() true.
    if (cls.isEmpty())
        return;
    classes.insert(cls);
    if (grade.isEmpty())
        return;
    classesOfGrade[grade].insert(cls);
    if (!subject.isEmpty()) {
        const QString key = classSubject(grade, cls, subject);
        taught_.insert(key);
        // An empty teacher is kept as well, so a later row of the same class and subject does not
        // fill it in.
        if (!teacherOf_.contains(key))
            teacherOf_.insert(key, teacher);
    }
    if (!teacher.isEmpty()) {
        gradesOfTeacher[teacher].insert(grade);
        gradeSubjectsOfTeacher_[teacher].insert(gradeSubject(grade, subject));
    }
}

void KnownNames::addWeekly(const QString &grade, const QString &subject, const QString &lessons, const QString &doubles)
{
    if (!subject.isEmpty())
        subjects.insert(subject);
    if (!grade.isEmpty())
        hoursGrades.insert(grade);
    int n = 0;
    // A cell without a number does not take the place: rows holding "", "4" and "5" give 4.
    if (wholeNumber(lessons, n) && !weeklyLessons.contains(gradeSubject(grade, subject)))
        weeklyLessons.insert(gradeSubject(grade, subject), n);
    if (wholeNumber(doubles, n) && !weeklyDoubles.contains(gradeSubject(grade, subject)))
        weeklyDoubles.insert(gradeSubject(grade, subject), n);
}

void KnownNames::addFixed(const QString &grade, const QString &cls, const QString &day, const QString &period,
                          const QString &subject)
{
    FixedRow row{grade.trimmed(), cls.trimmed(), subject.trimmed()};
    if (wholeNumber(day, row.day) && wholeNumber(period, row.period))
        fixedRows.push_back(row);
}

void KnownNames::addExclusion(const QStringList &cells)
{
    ExclusionRow row{cells.value(0).trimmed(), cells.value(1).trimmed()};
    // In the order of cells 2 to 5. "2", "", "3", "4" gives days 2 to 7 and periods 3 to 4, as the
    // empty cell keeps its default.
    int *bounds[] = {&row.dayFrom, &row.dayTo, &row.periodFrom, &row.periodTo};
    for (int i = 0; i < 4; ++i)
        if (!cells.value(i + 2).trimmed().isEmpty() && !wholeNumber(cells.value(i + 2), *bounds[i]))
            return; // not a range: the table's own checks name it
    exclusions.push_back(row);
}

QSet<QString> KnownNames::lessonGradesOf(const QString &teacher) const
{
    QSet<QString> out;
    // Counts are looked up here and not while adding, so 科目课时 rows may come after the teaching
    // rows. A missing count reads as 0 and leaves the grade out.
    for (const QString &taught : gradeSubjectsOfTeacher_.value(teacher))
        if (weeklyLessons.value(taught) > 0)
            out.insert(taught.section(QChar(0x1f), 0, 0));
    return out;
}

QString KnownNames::query(unsigned sources)
{
    // A union needs equally many columns in each part, so the shorter ones are padded with '' to
    // seven. "union all" keeps equal rows, which "union" would merge.
    QStringList parts;
    if (sources & SubjectHours)
        parts << QStringLiteral("select 0, 科目, 年级, 课时, 连堂课, '', '' from 科目课时");
    if (sources & Assignments)
        parts << QStringLiteral("select 1, 年级, 班级, 科目, 教师, '', '' from 教师课程");
    parts << QStringLiteral("select 2, 组合名称, 科目, '', '', '', '' from 组合科目");
    if (sources & DayHours)
        parts << QStringLiteral("select 3, 年级, '', '', '', '', '' from 每天课时");
    if (sources & FixedLessons)
        parts << QStringLiteral("select 4, 年级, 班级, 星期, 节次, 科目, '' from 固定科目");
    if (sources & CombinedLessons)
        parts << QStringLiteral("select 5, 年级, 科目, 合班班级, '', '', '' from 合班科目");
    parts << QStringLiteral("select 6, 教师1, 教师2, 星期几, 至星期几, 第几节, 至几节 from 教师互斥");
    return parts.join(QStringLiteral(" union all "));
}

KnownNames KnownNames::fromRows(const platform::Recordset &rows)
{
    KnownNames out;
    for (int r = 0; r < rows.RecordCount(); ++r) {
        const QString kind = rows.TextAt(r, 0), first = rows.TextAt(r, 1);
        auto cell = [&](int c) { return rows.TextAt(r, c); };
        switch (kind.toInt()) {
        case 0:
            // Here the subject comes before the grade, so the cells are swapped for addWeekly.
            if (!first.isEmpty())
                out.addWeekly(cell(2), first, cell(3), cell(4));
            break;
        case 1: out.addTeaching(first, cell(2), cell(3), cell(4)); break;
        case 2:
            if (!first.isEmpty())
                out.groups[first] << cell(2);
            break;
        case 3: out.dayGrades.insert(first); break;
        case 4: out.addFixed(first, cell(2), cell(3), cell(4), cell(5)); break;
        case 5: out.combinedRows.push_back({first.trimmed(), cell(2).trimmed(), cell(3)}); break;
        case 6: out.addExclusion({first, cell(2), cell(3), cell(4), cell(5), cell(6)}); break;
        default: break;
        }
    }
    return out;
}

KnownNames KnownNames::fromDatabase(const QString &path, unsigned sources)
{
    platform::SqlConnection db;
    // A file that does not open and a query that fails both give empty names, for which
    // knowsSchool() is false.
    if (!db.open(path))
        return {};
    const platform::RecordsetPtr rs = db.query(query(sources));
    return rs ? fromRows(*rs) : KnownNames();
}

} // namespace catalogue
