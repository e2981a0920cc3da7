// Period tables of 每天课时 and the remaining periods of every class and subject.

#include "name_match.h"
#include "rule_load.h"
#include "rule_tables.h"

#include <QHash>
#include <algorithm>

namespace {

const QString kPeriodTable = QStringLiteral("每天课时");

int numberOr0(QStringView text)
{
    bool ok = false;
    const int v = text.toInt(&ok);
    return ok ? v : 0;
}

// Splits "grade_day" keys; false for a key whose day is not a whole number.
bool gradeAndDay(const QString &key, QString &grade, int &day)
{
    // Splitting at the last "_" keeps a grade that itself holds one whole: "高_1_3" gives grade
    // "高_1" and day 3.
    const qsizetype sep = key.lastIndexOf(QLatin1Char('_'));
    if (sep < 0)
        return false;
    bool ok = false;
    day = QStringView(key).mid(sep + 1).toInt(&ok);
    grade = key.left(sep);
    return ok;
}

} // namespace

namespace rules {

namespace {

// Derives the lookup index from the four maps. Each loop fills only its own fields of a grade's
// entry and creates the entry when the grade is new, so a grade found in one map alone is still
// indexed.
void rebuildPeriodIndex(PeriodTables &t)
{
    auto &idx = t.index;
    idx.clear();
    for (const auto &kv : t.maxByGrade) {
        PeriodTables::GradeInfo &gi = idx[kv.first];
        gi.maxPeriods = numberOr0(kv.second);
        gi.hasMax = true;
    }
    for (const auto &kv : t.schoolDays) {
        bool ok = false;
        const int v = kv.second.toInt(&ok);
        idx[kv.first].schoolDays = ok ? v : 7;
    }
    QString grade;
    int day = 0;
    for (const auto &kv : t.periodsByDay) {
        // A key whose day is not a number stays in the map but gets no index entry, so
        // periodInfo() does not see it.
        if (!gradeAndDay(kv.first, grade, day))
            continue;
        PeriodTables::DayInfo &di = idx[grade].days[day];
        di.periods = numberOr0(kv.second);
        di.hasPeriods = true;
    }
    for (const auto &kv : t.dayParts) {
        if (!gradeAndDay(kv.first, grade, day))
            continue;
        PeriodTables::DayInfo &di = idx[grade].days[day];
        // A stored "4_3_2" gives parts 4, 3 and 2 for morning, afternoon and evening; an empty or
        // missing part counts as 0.
        for (int i = 0; i < 3; ++i)
            di.parts[i] = numberOr0(names::part(kv.second, i));
        di.hasParts = true;
    }
}

QString remainingKey(const QString &grade, const QString &cls, const QString &subject)
{
    return grade + QLatin1Char('_') + cls + QLatin1Char('_') + subject;
}

// Must run on freshly loaded values: decrement() writes the reduced count back into the map, so a
// rebuild after it would take that reduced number as the required weekly count too.
void rebuildRemainingIndex(RemainingTable &t)
{
    t.index.clear();
    t.subjectsByGrade.clear();
    for (const auto &kv : t.map) {
        const QString &key = kv.first;
        const int count = numberOr0(names::part(kv.second, 0));
        // A value starting "5_1" gives count 5, doubles 1 and required 5; from then on decrement()
        // lowers count and leaves required alone.
        t.index.insert(key, {count, numberOr0(names::part(kv.second, 1)), count});
        const QString grade = names::part(key, 0).toString();
        const QString subject = names::part(key, 2).toString();
        auto &subjects = t.subjectsByGrade[grade];
        // A linear search over a vector keeps the subjects in the order they first occur. Two
        // classes of a grade with 语文 give one entry with keys 2.
        auto it = std::find_if(subjects.begin(), subjects.end(),
                               [&](const SubjectCount &s) { return s.subject == subject; });
        if (it == subjects.end())
            subjects.push_back({subject, 1});
        else
            ++it->keys;
    }
}

} // namespace

void PeriodTables::load(ruleload::Loader &loader)
{
    loader.run([&] {
        auto rs = loader.query(QStringLiteral("SELECT 年级, max(课时) as Max课时 from 每天课时 group by 年级"));
        maxByGrade.RemoveAll();
        // Rows of one grade read alike only when the grade is blank in one and empty in another.
        auto gradeTwice = [&](int r) {
            // Returns a callable, so the message is built only when addNew() meets a duplicate.
            // The inner lambda copies r because the outer call, whose parameter it is, has already
            // returned by then.
            return [&, r] { return ruleload::twoRows(kPeriodTable, QStringLiteral("年级“%1”的写法").arg(rs->TextAt(r, 0))); };
        };
        for (int r = 0; r < rs->RecordCount(); ++r)
            ruleload::addNew(maxByGrade, rs->TextAt(r, 0), rs->TextAt(r, 1), gradeTwice(r));

        // Grouping by 课时 as well merges identical rows, but two different counts for one grade and
        // day remain two rows and end the load with the dayTwice message.
        rs = loader.query(QStringLiteral("SELECT 年级,星期,课时 from 每天课时 group by 年级,星期,课时"));
        periodsByDay.RemoveAll();
        auto dayTwice = [&](int r) {
            return [&, r] {
                return ruleload::twoRows(kPeriodTable,
                                         QStringLiteral("年级“%1”星期%2").arg(rs->TextAt(r, 0), rs->TextAt(r, 1)));
            };
        };
        for (int r = 0; r < rs->RecordCount(); ++r)
            ruleload::addNew(periodsByDay, rs->TextAt(r, 0) + QLatin1Char('_') + rs->TextAt(r, 1),
                             rs->TextAt(r, 2), dayTwice(r));

        // Row order matters here: the first row by rowid alone decides doubleSlots. This query
        // does not group, so even identical rows for one grade and day are reported as duplicates.
        rs = loader.query(QStringLiteral("SELECT 年级,星期,上午,下午,晚上 from 每天课时 order by rowid"));
        if (rs->RecordCount() == 0)
            throw ruleload::Failure{QStringLiteral("每天课时表中没有数据，读不到各年级每天的节数。"
                                                   "请先录入基础数据：在每天课时中填写各年级每天的节数。")};
        const QVariant am = rs->ValueAt(0, 2), pm = rs->ValueAt(0, 3);
        if (am.isNull() || pm.isNull())
            throw ruleload::Failure{QStringLiteral("每天课时表第 1 行（年级“%1”星期%2）的上午节数或下午节数为空。"
                                                   "请在每天课时中填写，没有课的填 0。")
                                        .arg(rs->TextAt(0, 0), rs->TextAt(0, 1))};
        // Each half is rounded down on its own, since a double lesson does not span the noon
        // break: 5 morning and 3 afternoon periods give 2 + 1 = 3, not 4.
        doubleSlots = am.toInt() / 2 + pm.toInt() / 2;
        dayParts.RemoveAll();
        for (int r = 0; r < rs->RecordCount(); ++r)
            ruleload::addNew(dayParts, rs->TextAt(r, 0) + QLatin1Char('_') + rs->TextAt(r, 1),
                             ruleload::joined({rs->TextAt(r, 2), rs->TextAt(r, 3), rs->TextAt(r, 4)}), dayTwice(r));

        // The week runs to the last day with lessons: a day of 0 periods before it is a
        // day off, not the end of the week.
        rs = loader.query(
            QStringLiteral("SELECT 年级,max(星期) from 每天课时 where 课时>0 group by 年级"));
        schoolDays.RemoveAll();
        for (int r = 0; r < rs->RecordCount(); ++r)
            ruleload::addNew(schoolDays, rs->TextAt(r, 0), rs->TextAt(r, 1), gradeTwice(r));
    });
    // Stands outside run() so that the index matches the maps even when the body stopped halfway;
    // maps not yet reached then still hold their earlier content.
    rebuildPeriodIndex(*this);
}

int PeriodTables::periodInfo(const QString &grade, int day, int kind) const
{
    // This bound also protects the array access at the end, where kinds 2 to 4 become parts 0 to
    // 2.
    if (kind < 0 || kind > 5)
        return 0;
    auto git = index.constFind(grade);
    if (git == index.constEnd())
        return kind == 5 ? 7 : 0;
    const GradeInfo &gi = git.value();
    if (kind == 0)
        return gi.maxPeriods;
    if (kind == 5)
        return gi.schoolDays;
    // Only kinds 1 to 4 get this far; the most periods and the school days belong to the grade and
    // are answered whatever the day.
    auto dit = gi.days.constFind(day);
    if (dit == gi.days.constEnd())
        return 0;
    if (kind == 1)
        return dit->hasPeriods ? dit->periods : 0;
    return dit->hasParts ? dit->parts[kind - 2] : 0;
}

void RemainingTable::load(ruleload::Loader &loader)
{
    loader.run([&] {
        // The sort order becomes the insertion order of the map, and through it the order of the
        // subjects listed for each grade.
        auto rs = loader.query(ruleload::kWeeklyCountsOfClasses
                               + QStringLiteral(" order by a.年级 COLLATE ZH,b.班级 COLLATE ZH,a.科目 COLLATE ZH"));
        map.RemoveAll();
        // Two rows of 科目课时 for one grade and subject, or class names of 教师课程 that read alike.
        for (int r = 0; r < rs->RecordCount(); ++r)
            ruleload::addNew(map, remainingKey(rs->TextAt(r, 0), rs->TextAt(r, 1), rs->TextAt(r, 2)),
                             ruleload::joined({rs->TextAt(r, 3), rs->TextAt(r, 4), rs->TextAt(r, 5)}), [&, r] {
                                 return ruleload::twoRows(QStringLiteral("科目课时"),
                                                          QStringLiteral("年级“%1”科目“%2”")
                                                              .arg(rs->TextAt(r, 0), rs->TextAt(r, 2)))
                                     + QStringLiteral("（也请查看教师课程中该年级的班级是否有空白或写法不一）");
                             });
    });
    rebuildRemainingIndex(*this);
}

// Keeps index and map in step; false means the key is unknown and nothing changed. There is no
// floor at 0, and a negative amount gives periods back.
bool RemainingTable::decrement(const QString &grade, const QString &cls, const QString &subject, int amount)
{
    const QString key = remainingKey(grade, cls, subject);
    auto it = index.find(key);
    if (it == index.end())
        return false;
    it->count -= amount;
    const QString value = map.Item(key);
    const qsizetype sep = value.indexOf(QLatin1Char('_'));
    // Only the text before the first "_" is replaced: taking 2 from "5_1_x" stores "3_1_x".
    map.SetItem(key, QString::number(it->count) + (sep < 0 ? QString() : value.mid(sep)));
    return true;
}

// Gives 0 both for a used-up count and for an unknown key; find() tells the two apart.
int RemainingTable::count(const QString &grade, const QString &cls, const QString &subject) const
{
    const Remaining *r = find(grade, cls, subject);
    return r ? r->count : 0;
}

// The pointer leads into the index itself, so it must not be kept across a load(), which clears
// and refills it.
const Remaining *RemainingTable::find(const QString &grade, const QString &cls, const QString &subject) const
{
    auto it = index.constFind(remainingKey(grade, cls, subject));
    return it == index.constEnd() ? nullptr : &it.value();
}

} // namespace rules
