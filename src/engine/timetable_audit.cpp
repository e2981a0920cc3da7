#include "timetable_audit.h"

#include "datastore/catalogue/known_names.h"
#include "datastore/database.h"
#include "datastore/name_match.h"
#include "datastore/timetable.h"
#include "engine.h"

#include <QSet>
#include <algorithm>

namespace engine {

namespace {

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

QString rowPlace(int number, const QString &id)
{
    return QStringLiteral("第 %1 行%2")
        .arg(number)
        .arg(id.trimmed().isEmpty() ? QString() : QStringLiteral("（编号 %1）").arg(id.trimmed()));
}

QString periodName(int day, int period)
{
    const QString weekday = Module2::WeekdayName(day);
    return (weekday.isEmpty() ? QStringLiteral("星期%1").arg(day) : weekday) + QStringLiteral("第%1节").arg(period);
}

// The lessons by class and time, and each teacher's classes by time.
struct LessonIndex {
    QHash<QString, const AuditedLesson *> at;
    QHash<QString, QStringList> teacherAt; // teacher + time → classes (display names)

    explicit LessonIndex(const std::vector<AuditedLesson> &lessons)
    {
        at.reserve(qsizetype(lessons.size()));
        for (const AuditedLesson &l : lessons) {
            at.insert(slotKey(l.grade, l.cls, l.day, l.period), &l);
            if (!l.teacher.isEmpty())
                teacherAt[key({l.teacher, QString::number(l.day), QString::number(l.period)})]
                    << classDisplayName(l.grade, l.cls);
        }
    }
    const AuditedLesson *lesson(const QString &grade, const QString &cls, int day, int period) const
    {
        return at.value(slotKey(grade, cls, day, period));
    }
};

// Which lessons the rows make fixed and combined, as the marks must say.
class MarkTruth {
public:
    explicit MarkTruth(const AuditRules &rules)
    {
        for (const AuditRules::FixedRow &row : rules.fixed)
            for (const auto &[grade, cls] : row.targets)
                fixedLessons_.insert(key({slotKey(grade, cls, row.day, row.period), row.subject}));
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
    bool combined(const AuditedLesson &l, const LessonIndex &index) const
    {
        for (const AuditRules::CombinedRow *row : combinedRows_.value(key({l.grade, l.subject}))) {
            if (!row->members.contains(l.cls))
                continue;
            for (const QString &other : row->members) {
                if (other == l.cls)
                    continue;
                const AuditedLesson *partner = index.lesson(l.grade, other, l.day, l.period);
                if (partner && partner->subject == l.subject && partner->teacher == l.teacher)
                    return true;
            }
        }
        return false;
    }

private:
    QSet<QString> fixedLessons_;
    QHash<QString, std::vector<const AuditRules::CombinedRow *>> combinedRows_;
};

// The mark a lesson should carry instead of its own, or its own when that is true.
QString trueMark(const AuditedLesson &l, const MarkTruth &truth, const LessonIndex &index)
{
    if (l.status == kFixed && !truth.fixed(l))
        return truth.combined(l, index) ? kCombined : QString();
    if (l.status == kCombined && !truth.combined(l, index))
        return QString();
    return l.status;
}

QString fixedRowFinding(const AuditRules::FixedRow &row, const LessonIndex &index,
                        const QHash<QString, QString> &teacherOf)
{
    QStringList off;
    int offCount = 0;
    for (const auto &[grade, cls] : row.targets) {
        const AuditedLesson *l = index.lesson(grade, cls, row.day, row.period);
        if (l && l->subject == row.subject)
            continue;
        if (++offCount > 3)
            continue;
        const QString name = classDisplayName(grade, cls);
        QString why = l ? QStringLiteral("%1 这一节是%2").arg(name, l->subject)
                        : QStringLiteral("%1 这一节没有课").arg(name);
        const QString teacher = teacherOf.value(key({grade, cls, row.subject}));
        QStringList elsewhere = teacher.isEmpty()
            ? QStringList()
            : index.teacherAt.value(key({teacher, QString::number(row.day), QString::number(row.period)}));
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
    return QStringLiteral("固定科目表%1（%2 %3 %4 %5）：%6没有排在这一节，%7。")
        .arg(row.place, row.grade, row.cls, periodName(row.day, row.period), row.subject, row.subject, text);
}

// Times at which every member class has the subject with the row's teacher.
int timesTogether(const AuditRules::CombinedRow &row, const std::vector<AuditedLesson> &lessons,
                  const LessonIndex &index)
{
    int times = 0;
    for (const AuditedLesson &l : lessons) {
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
        QStringList sorted = row.members;
        std::sort(sorted.begin(), sorted.end());
        const QString k = key({row.grade, row.subject, sorted.join(u';'), row.teacher});
        if (!groups.contains(k))
            order << k;
        groups[k].push_back(&row);
    }
    for (const QString &k : order) {
        const std::vector<const AuditRules::CombinedRow *> &rows = groups[k];
        const AuditRules::CombinedRow &first = *rows.front();
        const int need = int(rows.size());
        const int got = timesTogether(first, lessons, index);
        if (got >= need)
            continue;
        QStringList places;
        for (const AuditRules::CombinedRow *row : rows)
            places << row->place;
        QStringList classes;
        for (const QString &cls : first.members)
            classes << classDisplayName(first.grade, cls);
        out << QStringLiteral("合班科目表%1（%2 %3）：%4 的%3由%5老师一起上课 %6 次，应为 %7 次。")
                   .arg(places.join(QStringLiteral("、")), first.grade, first.subject, classes.join(QStringLiteral("、")),
                        first.teacher)
                   .arg(got)
                   .arg(need);
    }
}

} // namespace

bool AuditRules::read(datastore::Database &db)
{
    auto teaching = db.OpenRecordset(QStringLiteral("select 年级,班级,科目,教师 from 教师课程 order by rowid"));
    auto schoolClasses = db.OpenRecordset(QStringLiteral(
        "select 年级,班级 from 教师课程 group by 年级,班级 order by 年级 COLLATE ZH, 班级 COLLATE ZH"));
    auto fixedRows = db.OpenRecordset(QStringLiteral("select ID,年级,班级,星期,节次,科目 from 固定科目 order by ID, rowid"));
    auto combinedRows = db.OpenRecordset(QStringLiteral("select ID,年级,科目,合班班级 from 合班科目 order by ID, rowid"));
    auto weeklyRows = db.OpenRecordset(QStringLiteral(
        "select a.年级,b.班级,a.科目,a.课时 from 科目课时 as a,(select distinct 年级,班级 from 教师课程) as b "
        "where a.年级=b.年级 order by a.年级 COLLATE ZH,b.班级 COLLATE ZH,a.科目 COLLATE ZH, a.rowid"));
    auto unweighted = db.OpenRecordset(QStringLiteral(
        "select 年级,班级 from 教师课程 as t where not exists (select 1 from 科目课时 as k where k.年级=t.年级) "
        "group by 年级,班级 "
        "order by 年级 COLLATE ZH, 班级 COLLATE ZH"));
    auto knownRows = db.OpenRecordset(catalogue::KnownNames::query());
    if (!teaching || !schoolClasses || !fixedRows || !combinedRows || !weeklyRows || !unweighted || !knownRows)
        return false;

    QHash<QString, QString> teacherOf; // the first teacher of a class and subject
    for (int r = 0; r < teaching->RecordCount(); ++r) {
        const QString k = key({teaching->TextAt(r, 0), teaching->TextAt(r, 1), teaching->TextAt(r, 2)});
        if (!teacherOf.contains(k))
            teacherOf.insert(k, teaching->TextAt(r, 3));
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
        if (dayOk && periodOk) {
            // A class takes part only when it is taught the subject.
            if (row.grade == wholeSchool || row.cls == wholeSchool) {
                for (int c = 0; c < schoolClasses->RecordCount(); ++c)
                    if (teacherOf.contains(key({schoolClasses->TextAt(c, 0), schoolClasses->TextAt(c, 1), row.subject})))
                        row.targets.emplace_back(schoolClasses->TextAt(c, 0), schoolClasses->TextAt(c, 1));
            } else if (teacherOf.contains(key({row.grade, row.cls, row.subject}))) {
                row.targets.emplace_back(row.grade, row.cls);
            }
        }
        fixed.push_back(row);
    }
    const catalogue::KnownNames known = catalogue::KnownNames::fromRows(*knownRows);
    combined.clear();
    for (int r = 0; r < combinedRows->RecordCount(); ++r) {
        CombinedRow row;
        row.place = rowPlace(r + 1, combinedRows->TextAt(r, 0));
        row.grade = combinedRows->TextAt(r, 1);
        row.subject = combinedRows->TextAt(r, 2);
        for (const QString &name : names::readList(combinedRows->TextAt(r, 3), known.classes).pieces)
            if (!row.members.contains(name) && teacherOf.contains(key({row.grade, name, row.subject})))
                row.members << name;
        if (!row.members.isEmpty())
            row.teacher = teacherOf.value(key({row.grade, row.members[0], row.subject}));
        combined.push_back(row);
    }
    weekly.clear();
    QSet<QString> seen;
    for (int r = 0; r < weeklyRows->RecordCount(); ++r) {
        Weekly w{weeklyRows->TextAt(r, 0), weeklyRows->TextAt(r, 1), weeklyRows->TextAt(r, 2),
                 weeklyRows->TextAt(r, 3).toInt()};
        const QString k = key({w.grade, w.cls, w.subject});
        if (!seen.contains(k)) {
            seen.insert(k);
            weekly.push_back(w);
        }
    }
    classesWithoutWeekly.clear();
    for (int r = 0; r < unweighted->RecordCount(); ++r)
        classesWithoutWeekly << classDisplayName(unweighted->TextAt(r, 0), unweighted->TextAt(r, 1));
    teacherOf_ = std::move(teacherOf);
    return true;
}

bool readStoredLessons(datastore::Database &db, std::vector<AuditedLesson> &out)
{
    out.clear();
    auto rs = db.OpenRecordset(
        QStringLiteral("select 年级,班级,星期,节数,科目,教师,状态 from 课表 where 科目<>'' order by ID"));
    if (!rs)
        return false;
    out.reserve(size_t(rs->RecordCount()));
    for (int r = 0; r < rs->RecordCount(); ++r)
        out.push_back({rs->TextAt(r, 0), rs->TextAt(r, 1), rs->TextAt(r, 2).toInt(), rs->TextAt(r, 3).toInt(),
                       rs->TextAt(r, 4), rs->TextAt(r, 5), rs->TextAt(r, 6)});
    return true;
}

std::vector<AuditedLesson> lessonsOf(const datastore::Timetable &grid)
{
    std::vector<AuditedLesson> out;
    out.reserve(size_t(grid.Count()));
    for (int pos = 0; pos < grid.Count(); ++pos) {
        const datastore::Timetable::CellRef &ref = grid.RefAt(pos);
        const QString &value = grid.ItemAt(pos);
        if (ref.classId < 0 || datastore::isFreeCell(value) || names::part(value, 0).isEmpty())
            continue;
        const datastore::ClassRef &c = grid.classes().byId(ref.classId);
        out.push_back({c.grade, c.cls, ref.day, ref.period, names::part(value, 0).toString(),
                       names::part(value, 1).toString(), names::part(value, 2).toString()});
    }
    return out;
}

AuditFindings auditLessons(const AuditRules &rules, const std::vector<AuditedLesson> &lessons)
{
    AuditFindings f;
    const LessonIndex index(lessons);
    for (const AuditRules::FixedRow &row : rules.fixed)
        if (const QString line = fixedRowFinding(row, index, rules.teacherOf()); !line.isEmpty())
            f.rowsNotHonoured << line;
    combinedFindings(rules, lessons, index, f.rowsNotHonoured);

    QHash<QString, int> placed;
    for (const AuditedLesson &l : lessons)
        ++placed[key({l.grade, l.cls, l.subject})];
    for (const AuditRules::Weekly &w : rules.weekly) {
        const LessonGap gap{w.grade, w.cls, w.subject, w.lessons, placed.value(key({w.grade, w.cls, w.subject}))};
        if (gap.missing() != 0)
            f.gaps.push_back(gap);
    }
    f.classesWithoutWeekly = rules.classesWithoutWeekly;

    const MarkTruth truth(rules);
    for (const AuditedLesson &l : lessons)
        if ((l.status == kFixed || l.status == kCombined) && trueMark(l, truth, index) != l.status)
            f.untrueMarks << QStringLiteral("%1 %2 %3 标为%4，实际不是%4")
                                 .arg(classDisplayName(l.grade, l.cls), periodName(l.day, l.period), l.subject, l.status);
    return f;
}

int correctMarks(const AuditRules &rules, datastore::Timetable &grid)
{
    const std::vector<AuditedLesson> lessons = lessonsOf(grid);
    const LessonIndex index(lessons);
    const MarkTruth truth(rules);
    int changed = 0;
    for (const AuditedLesson &l : lessons) {
        if (l.status != kFixed && l.status != kCombined)
            continue;
        const QString mark = trueMark(l, truth, index);
        if (mark == l.status)
            continue;
        grid.SetCell(grid.classes().ref(l.grade, l.cls), l.day, l.period, joinCell(l.subject, l.teacher, mark));
        ++changed;
    }
    return changed;
}

} // namespace engine
