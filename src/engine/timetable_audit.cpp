/*
 * Judges a timetable against its rule rows, both in memory and as stored. AuditRules::read comes
 * first: it turns the rows into target classes and member lists, which the other steps take as
 * input. correctMarks then puts right the marks of a grid, while readStoredTimetable loads 课表 for
 * auditTimetable to compare with the rows, the weekly counts and the marks. MarkTruth takes the
 * lesson lookup as a parameter, so the grid and the stored lessons are judged by the same code.
 */
#include "timetable_audit.h"

#include "datastore/database.h"
#include "datastore/name_match.h"
#include "datastore/rule_set.h"
#include "datastore/timetable.h"
#include "engine.h"

#include <QSet>
#include <algorithm>

namespace engine {

namespace {

// A control character between the parts keeps keys apart that would otherwise run together, such
// as grade 1 with class 12 and grade 11 with class 2.
const QChar kSep(0x1f);

QString key(std::initializer_list<QString> parts)
{
    QString out;
    for (const QString &p : parts) {
        if (!out.isEmpty())
            out += kSep;
        out += p;
    }
    return out;
}

QString slotKey(const QString &grade, const QString &cls, int day, int period)
{
    return key({grade, cls, QString::number(day), QString::number(period)});
}

// A blank ID drops the bracketed part, and the row is then named by its position alone.
QString rowPlace(int number, const QString &id)
{
    return QStringLiteral("第 %1 行%2")
        .arg(number)
        .arg(id.trimmed().isEmpty() ? QString() : QStringLiteral("（编号 %1）").arg(id.trimmed()));
}

// Day 3, period 2 gives 星期三第2节; a day without a name, such as 9, gives 星期9第2节.
QString periodName(int day, int period)
{
    const QString weekday = Module2::WeekdayName(day);
    return (weekday.isEmpty() ? QStringLiteral("星期%1").arg(day) : weekday) + QStringLiteral("第%1节").arg(period);
}

// The subject and teacher of a class's lesson at a time; a null subject when none.
struct LessonAt {
    QString subject, teacher;
};

// Which lessons the rows make fixed and combined, as the marks must say. `lessonAt`
// answers LessonAt for (grade, class, day, period).
class MarkTruth {
public:
    explicit MarkTruth(const AuditRules &rules)
    {
        // The subject is part of the key, so another subject standing in the same period does not
        // count as fixed.
        for (const AuditRules::FixedRow &row : rules.fixed)
            for (const auto &[grade, cls] : row.targets)
                fixedLessons_.insert(key({slotKey(grade, cls, row.day, row.period), row.subject}));
        // The pointers lead into `rules.combined`, so the rules must outlive this object and that
        // vector must not change meanwhile.
        for (const AuditRules::CombinedRow &row : rules.combined)
            if (row.members.size() >= 2)
                combinedRows_[key({row.grade, row.subject})].push_back(&row);
    }
    bool fixed(const AuditedLesson &l) const
    {
        return fixedLessons_.contains(key({slotKey(l.grade, l.cls, l.day, l.period), l.subject}));
    }
    // Taught at that time, with its subject and teacher, together with another class
    // of a 合班科目 row that names both.
    template <typename LessonLookup> bool combined(const AuditedLesson &l, const LessonLookup &lessonAt) const
    {
        for (const AuditRules::CombinedRow *row : combinedRows_.value(key({l.grade, l.subject}))) {
            if (!row->members.contains(l.cls))
                continue;
            // One partner is enough for the mark to be true. timesTogether is stricter and wants
            // all members present before it counts a time.
            for (const QString &other : row->members) {
                if (other == l.cls)
                    continue;
                const LessonAt partner = lessonAt(l.grade, other, l.day, l.period);
                if (partner.subject == l.subject && partner.teacher == l.teacher)
                    return true;
            }
        }
        return false;
    }
    // The mark a lesson should carry instead of its own, or its own when that is true.
    template <typename LessonLookup> QString trueMark(const AuditedLesson &l, const LessonLookup &lessonAt) const
    {
        // A lesson that has left its fixed period may still stand together with a partner class,
        // so it is tested for 合班课 before the mark is dropped. A fixed mark that is true stays,
        // even if the lesson is combined as well.
        if (l.status == kFixed && !fixed(l))
            return combined(l, lessonAt) ? kCombined : QString();
        // There is no test the other way: a combined mark that fails becomes empty, not 固定科目.
        if (l.status == kCombined && !combined(l, lessonAt))
            return QString();
        return l.status;
    }

private:
    QSet<QString> fixedLessons_;
    QHash<QString, std::vector<const AuditRules::CombinedRow *>> combinedRows_;
};

// The stored lessons by class and time.
class LessonIndex {
public:
    // Holds pointers to the elements of `lessons`, so the vector must outlive the index and must
    // not grow while it is in use.
    explicit LessonIndex(const std::vector<AuditedLesson> &lessons)
    {
        at_.reserve(qsizetype(lessons.size()));
        for (const AuditedLesson &l : lessons)
            at_.insert(slotKey(l.grade, l.cls, l.day, l.period), &l);
    }
    const AuditedLesson *lesson(const QString &grade, const QString &cls, int day, int period) const
    {
        return at_.value(slotKey(grade, cls, day, period));
    }
    // Lets the index serve as the `lessonAt` of MarkTruth; a time without a stored lesson gives
    // null strings, which match no named subject.
    LessonAt operator()(const QString &grade, const QString &cls, int day, int period) const
    {
        const AuditedLesson *l = lesson(grade, cls, day, period);
        return l ? LessonAt{l->subject, l->teacher} : LessonAt{};
    }

private:
    QHash<QString, const AuditedLesson *> at_;
};

// Where a teacher teaches at a time, from 课表: the classes as titles name them.
QStringList classesOfTeacherAt(datastore::Database &db, const QString &teacher, int day, int period)
{
    QStringList out;
    // Asks 课表 itself because the index holds only lessons with a rule subject or a mark, and the
    // teacher may be busy with another one. If the query fails the list is empty and the finding
    // merely lacks this hint.
    auto rs = db.OpenRecordset(QStringLiteral("select 年级,班级 from 课表 where 教师=? and 星期=? and 节数=? order by ID"),
                               {teacher, day, period});
    for (int r = 0; rs && r < rs->RecordCount(); ++r)
        out << classDisplayName(rs->TextAt(r, 0), rs->TextAt(r, 1));
    return out;
}

// Gives one line for the row, or a null string when each target class has the subject at that
// time. A row without targets gives none either.
QString fixedRowFinding(datastore::Database &db, const AuditRules &rules, const AuditRules::FixedRow &row,
                        const LessonIndex &index)
{
    QStringList off;
    int offCount = 0;
    for (const auto &[grade, cls] : row.targets) {
        const AuditedLesson *l = index.lesson(grade, cls, row.day, row.period);
        // Only the subject is compared; neither the teacher nor the mark of the lesson matters
        // here.
        if (l && l->subject == row.subject)
            continue;
        // Three classes are explained and the rest only counted, which also spares their queries.
        // With five classes off, the text holds three reasons and ends in 等 5 个班.
        if (++offCount > 3)
            continue;
        const QString name = classDisplayName(grade, cls);
        QString why = l ? QStringLiteral("%1 这一节是%2").arg(name, l->subject)
                        : QStringLiteral("%1 这一节没有课").arg(name);
        const QString teacher = rules.teacherOf.value(key({grade, cls, row.subject}));
        QStringList elsewhere = teacher.isEmpty() ? QStringList() : classesOfTeacherAt(db, teacher, row.day, row.period);
        // The teacher may be giving this same class another subject at that time, which is not
        // elsewhere.
        elsewhere.removeAll(name);
        if (!elsewhere.isEmpty())
            why += QStringLiteral("（%1老师这时在 %2 上课）").arg(teacher, elsewhere.join(QStringLiteral("、")));
        off << why;
    }
    if (offCount == 0)
        return {};
    QString text = off.join(QStringLiteral("；"));
    if (offCount > 3)
        text += QStringLiteral(" 等 %1 个班").arg(offCount);
    // The texts go in with a single arg call, so a percent sign and digit inside a name is not
    // taken for a place to fill.
    return QStringLiteral("固定科目表%1（%2 %3 %4 %5）：%5没有排在这一节，%6。")
        .arg(row.place, row.grade, row.cls, periodName(row.day, row.period), row.subject, text);
}

// Times at which every member class has the subject with the row's teacher.
int timesTogether(const AuditRules::CombinedRow &row, const std::vector<AuditedLesson> &lessons,
                  const LessonIndex &index)
{
    int times = 0;
    for (const AuditedLesson &l : lessons) {
        // The first member's lessons supply the candidate times, so a shared time counts once and
        // not once per class. The row must have a member; combinedFindings passes only rows with
        // two or more.
        if (l.grade != row.grade || l.cls != row.members[0] || l.subject != row.subject || l.teacher != row.teacher)
            continue;
        bool all = true;
        for (const QString &other : row.members) {
            const AuditedLesson *o = index.lesson(row.grade, other, l.day, l.period);
            all = all && o && o->subject == row.subject && o->teacher == row.teacher;
        }
        times += all ? 1 : 0;
    }
    return times;
}

void combinedFindings(const AuditRules &rules, const std::vector<AuditedLesson> &lessons, const LessonIndex &index,
                      QStringList &out)
{
    // Equal rows ask for as many lessons together as there are rows.
    QStringList order;
    QHash<QString, std::vector<const AuditRules::CombinedRow *>> groups;
    for (const AuditRules::CombinedRow &row : rules.combined) {
        if (row.members.size() < 2) {
            out << QStringLiteral("合班科目表%1（%2 %3）：合班班级中上%3课的本年级班级不足两个，没有合班上课。")
                       .arg(row.place, row.grade, row.subject);
            continue;
        }
        // Sorting a copy puts the lists 1;2 and 2;1 in the same group, while the row keeps its own
        // order for the text.
        QStringList sorted = row.members;
        std::sort(sorted.begin(), sorted.end());
        const QString k = key({row.grade, row.subject, sorted.join(u';'), row.teacher});
        // QHash has no dependable order, so `order` remembers the keys as first met and the
        // findings follow the rows.
        if (!groups.contains(k))
            order << k;
        groups[k].push_back(&row);
    }
    for (const QString &k : order) {
        const std::vector<const AuditRules::CombinedRow *> &rows = groups[k];
        const AuditRules::CombinedRow &first = *rows.front();
        const int need = int(rows.size());
        const int got = timesTogether(first, lessons, index);
        // Two equal rows need two times together: one found is reported as 1 次，应为 2 次, while three
        // found pass, as a surplus is no finding.
        if (got >= need)
            continue;
        QStringList places;
        for (const AuditRules::CombinedRow *row : rows)
            places << row->place;
        QStringList classes;
        for (const QString &cls : first.members)
            classes << classDisplayName(first.grade, cls);
        // The first arg call fills %1 to %5, which leaves %6 and %7 for the two counts in that
        // order.
        out << QStringLiteral("合班科目表%1（%2 %3）：%4 的%3由%5老师一起上课 %6 次，应为 %7 次。")
                   .arg(places.join(QStringLiteral("、")), first.grade, first.subject, classes.join(QStringLiteral("、")),
                        first.teacher)
                   .arg(got)
                   .arg(need);
    }
}

// The subjects the 固定科目 and 合班科目 rows name, as a subquery.
const QString kRuleSubjects = QStringLiteral("(select 科目 from 固定科目 union select 科目 from 合班科目)");

} // namespace

bool AuditRules::read(datastore::Database &db, const datastore::RuleSet &rules)
{
    // Only the teaching rows of the subjects the rows name matter: the run reads them
    // while the user waits.
    auto teaching = db.OpenRecordset(QStringLiteral("select 年级,班级,科目,教师 from 教师课程 where 科目 in ")
                                     + kRuleSubjects + QStringLiteral(" order by rowid"));
    auto fixedRows = db.OpenRecordset(QStringLiteral("select ID,年级,班级,星期,节次,科目 from 固定科目 order by ID, rowid"));
    auto combinedRows = db.OpenRecordset(QStringLiteral("select ID,年级,科目,合班班级 from 合班科目 order by ID, rowid"));
    // The null test matters: in SQL, one null in the list makes `not in` true for no row, and
    // every missing grade would go unnoticed.
    auto unweighted = db.OpenRecordset(QStringLiteral(
        "select distinct 年级 from 教师课程 where 年级 not in (select 年级 from 科目课时 where 年级 is not null)"));
    // Nothing has been cleared yet, so a failure here leaves the earlier contents whole. A failure
    // of the later class query comes after the rows have been replaced.
    if (!teaching || !fixedRows || !combinedRows || !unweighted)
        return false;

    teacherOf.clear();
    QHash<QString, std::vector<std::pair<QString, QString>>> classesTaught; // subject → (grade, class)
    QSet<QString> classNames; // a combined list is read against them: "7.1" stays one class
    for (int r = 0; r < teaching->RecordCount(); ++r) {
        const QString grade = teaching->TextAt(r, 0), cls = teaching->TextAt(r, 1), subject = teaching->TextAt(r, 2);
        const QString k = key({grade, cls, subject});
        // The first row by rowid decides the teacher. Skipping the others also keeps each class
        // once in `classesTaught`, so a fixed row does not get the same target twice.
        if (teacherOf.contains(k))
            continue;
        teacherOf.insert(k, teaching->TextAt(r, 3));
        classesTaught[subject].emplace_back(grade, cls);
        classNames.insert(cls);
    }
    const QString wholeSchool = QStringLiteral("全校");
    fixed.clear();
    for (int r = 0; r < fixedRows->RecordCount(); ++r) {
        FixedRow row;
        row.place = rowPlace(r + 1, fixedRows->TextAt(r, 0));
        row.grade = fixedRows->TextAt(r, 1);
        row.cls = fixedRows->TextAt(r, 2);
        row.subject = fixedRows->TextAt(r, 5);
        bool dayOk = false, periodOk = false;
        row.day = fixedRows->TextAt(r, 3).toInt(&dayOk);
        row.period = fixedRows->TextAt(r, 4).toInt(&periodOk);
        // A class takes part only when it is taught the subject.
        if (dayOk && periodOk) {
            // 全校 in either field makes every class taught the subject a target, in whatever grade.
            if (row.grade == wholeSchool || row.cls == wholeSchool)
                row.targets = classesTaught.value(row.subject);
            else if (teacherOf.contains(key({row.grade, row.cls, row.subject})))
                row.targets.emplace_back(row.grade, row.cls);
        }
        // A row whose day or period is not a number is kept without targets, so it makes no lesson
        // fixed.
        fixed.push_back(row);
    }
    combined.clear();
    for (int r = 0; r < combinedRows->RecordCount(); ++r) {
        CombinedRow row;
        row.place = rowPlace(r + 1, combinedRows->TextAt(r, 0));
        row.grade = combinedRows->TextAt(r, 1);
        row.subject = combinedRows->TextAt(r, 2);
        for (const QString &name : names::readList(combinedRows->TextAt(r, 3), classNames).pieces)
            if (!row.members.contains(name) && teacherOf.contains(key({row.grade, name, row.subject})))
                row.members << name;
        // The first listed member's teacher stands for the whole row, and timesTogether asks for
        // that teacher in every member class.
        if (!row.members.isEmpty())
            row.teacher = teacherOf.value(key({row.grade, row.members[0], row.subject}));
        // Rows with fewer than two members are kept too, since combinedFindings reports them.
        combined.push_back(row);
    }
    classesWithoutWeekly.clear();
    if (unweighted->RecordCount() > 0) {
        // Grouping leaves one row per class, and ordering by grade first puts a grade's classes
        // side by side, which the loop below relies on.
        auto classes = db.OpenRecordset(QStringLiteral(
            "select 年级,班级 from 教师课程 where 年级 not in (select 年级 from 科目课时 where 年级 is not null) "
            "group by 年级,班级 order by 年级 COLLATE ZH, 班级 COLLATE ZH"));
        if (!classes)
            return false;
        // One entry a grade: its classes, the first ten by name.
        for (int r = 0; r < classes->RecordCount();) {
            const QString grade = classes->TextAt(r, 0);
            QStringList names;
            int count = 0;
            // This loop moves `r` on for the outer one, and always by at least one row, since
            // `grade` was read from the current row. Counting goes on after ten names: twelve
            // classes show ten names, 等 and the number 12.
            for (; r < classes->RecordCount() && classes->TextAt(r, 0) == grade; ++r, ++count)
                if (count < 10)
                    names << classes->TextAt(r, 1);
            classesWithoutWeekly << QStringLiteral("年级“%1”的 %2 个班（%3%4）")
                                        .arg(grade)
                                        .arg(count)
                                        .arg(names.join(QStringLiteral("、")), count > 10 ? QStringLiteral(" 等") : QString());
        }
    }
    // Only the address is kept, so the rule set must outlive this object. It is set last: after a
    // failed first read it is still null, and auditTimetable leaves the weekly counts out.
    weekly = &rules;
    return true;
}

bool readStoredTimetable(datastore::Database &db, StoredTimetable &out)
{
    out = {};
    // Counted here rather than grouped by SQLite, which sorts the whole table to group
    // it; read row by row, without a result set, as the run's own cost is budgeted.
    const bool counted = db.ForEachRow(QStringLiteral("select 年级||'_'||班级||'_'||科目 from 课表 where 科目<>''"), {},
                                       [&out](const QStringList &c) { ++out.placed[c[0]]; });
    // The second read runs only if the first succeeded. It takes marked lessons of other subjects
    // as well, because their marks must be judged too. On failure `out` may be partly filled.
    return counted
        && db.ForEachRow(QStringLiteral("select 年级,班级,星期,节数,科目,教师,状态 from 课表 where 科目<>'' and "
                                        "(状态 in (?,?) or 科目 in ")
                             + kRuleSubjects + QStringLiteral(") order by ID"),
                         {kFixed, kCombined}, [&out](const QStringList &c) {
                             // The columns follow the field order of AuditedLesson, so a change to
                             // either the select or the struct needs the other changed.
                             out.lessons.push_back({c[0], c[1], c[2].toInt(), c[3].toInt(), c[4], c[5], c[6]});
                         });
}

AuditFindings auditTimetable(datastore::Database &db, const AuditRules &rules, const StoredTimetable &stored)
{
    AuditFindings f;
    const LessonIndex index(stored.lessons);
    for (const AuditRules::FixedRow &row : rules.fixed)
        if (const QString line = fixedRowFinding(db, rules, row, index); !line.isEmpty())
            f.rowsNotHonoured << line;
    combinedFindings(rules, stored.lessons, index, f.rowsNotHonoured);

    // The weekly counts in their order (grade, class, subject), keyed as 课表's counts are.
    if (rules.weekly) {
        const rules::RemainingTable &weekly = rules.weekly->RemainingTable();
        for (const auto &kv : weekly.map) {
            // A key without an index entry counts as requiring 0 lessons, so any lesson placed for
            // it is a gap.
            auto r = weekly.index.constFind(kv.first);
            const int required = r == weekly.index.constEnd() ? 0 : r->required;
            const int placed = stored.placed.value(kv.first);
            // Too many is a gap as much as too few: with 5 required, both 4 and 6 placed are
            // listed.
            if (placed != required)
                f.gaps.push_back({names::part(kv.first, 0).toString(), names::part(kv.first, 1).toString(),
                                  names::part(kv.first, 2).toString(), required, placed});
        }
    }
    f.classesWithoutWeekly = rules.classesWithoutWeekly;

    // Applies the test of correctMarks to the stored lessons, but only reports and changes
    // nothing.
    const MarkTruth truth(rules);
    for (const AuditedLesson &l : stored.lessons)
        if ((l.status == kFixed || l.status == kCombined) && truth.trueMark(l, index) != l.status)
            f.untrueMarks << QStringLiteral("%1 %2 %3 标为%4，实际不是%4")
                                 .arg(classDisplayName(l.grade, l.cls), periodName(l.day, l.period), l.subject, l.status);
    return f;
}

int correctMarks(const AuditRules &rules, datastore::Timetable &grid)
{
    const MarkTruth truth(rules);
    auto lessonAt = [&grid](const QString &grade, const QString &cls, int day, int period) {
        const int id = grid.classes().find(grade, cls);
        const QString *value = id < 0 ? nullptr : grid.Cell(id, day, period);
        // An unknown class, a period outside the grid and a free cell all answer as no lesson, so
        // none of them can be a partner.
        if (!value || datastore::isFreeCell(*value))
            return LessonAt{};
        return LessonAt{names::part(*value, 0).toString(), names::part(*value, 1).toString()};
    };
    int changed = 0;
    for (int pos = 0; pos < grid.Count(); ++pos) {
        const datastore::Timetable::CellRef &ref = grid.RefAt(pos);
        const QString &value = grid.ItemAt(pos);
        const QStringView status = names::part(value, 2);
        // Cells without a class are passed over before byId is asked for one.
        if (ref.classId < 0 || (status != kFixed && status != kCombined))
            continue;
        const datastore::ClassRef &c = grid.classes().byId(ref.classId);
        // The lesson holds copies of the cell's parts; `value` and `status` still refer to the
        // grid's own text, which SetItemAt replaces below.
        const AuditedLesson l{c.grade, c.cls, ref.day, ref.period, names::part(value, 0).toString(),
                              names::part(value, 1).toString(), status.toString()};
        const QString mark = truth.trueMark(l, lessonAt);
        if (mark == l.status)
            continue;
        // Only the mark changes. MarkTruth compares subjects and teachers, so correcting one cell
        // does not alter the verdict on those visited later.
        grid.SetItemAt(pos, joinCell(l.subject, l.teacher, mark));
        ++changed;
    }
    return changed;
}

} // namespace engine
