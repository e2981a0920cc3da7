// Period tables of 每天课时 and the remaining periods of every class and subject.

#include "name_match.h"
#include "rule_index.h"
#include "rule_load.h"
#include "rule_model.h"

#include <QHash>
#include <algorithm>

namespace {

struct DayInfo {
    int periods = 0;
    bool hasPeriods = false;
    int parts[3] = {0, 0, 0}; // morning, afternoon, evening
    bool hasParts = false;
};

struct GradeInfo {
    int maxPeriods = 0;
    bool hasMax = false;
    int schoolDays = 7;
    QHash<int, DayInfo> days;
};

struct PeriodTables {
    platform::OrderedDict<> maxByGrade, periodsByDay, dayParts, schoolDays;
    int doubleSlots = 0;
    bool loaded = false;
    QHash<QString, GradeInfo> index;
} g_periods;

struct RemainingTable {
    platform::OrderedDict<> map;
    QHash<QString, rules::Remaining> index;
    QHash<QString, std::vector<rules::SubjectCount>> subjectsByGrade;
} g_remaining;

int numberOr0(QStringView text)
{
    bool ok = false;
    const int v = text.toInt(&ok);
    return ok ? v : 0;
}

// Splits "grade_day" keys; false for a key whose day is not a whole number.
bool gradeAndDay(const QString &key, QString &grade, int &day)
{
    const qsizetype sep = key.lastIndexOf(QLatin1Char('_'));
    if (sep < 0)
        return false;
    bool ok = false;
    day = QStringView(key).mid(sep + 1).toInt(&ok);
    grade = key.left(sep);
    return ok;
}

void rebuildPeriodIndex()
{
    auto &idx = g_periods.index;
    idx.clear();
    for (const auto &kv : g_periods.maxByGrade) {
        GradeInfo &gi = idx[kv.first];
        gi.maxPeriods = numberOr0(kv.second);
        gi.hasMax = true;
    }
    for (const auto &kv : g_periods.schoolDays) {
        bool ok = false;
        const int v = kv.second.toInt(&ok);
        idx[kv.first].schoolDays = ok ? v : 7;
    }
    QString grade;
    int day = 0;
    for (const auto &kv : g_periods.periodsByDay) {
        if (!gradeAndDay(kv.first, grade, day))
            continue;
        DayInfo &di = idx[grade].days[day];
        di.periods = numberOr0(kv.second);
        di.hasPeriods = true;
    }
    for (const auto &kv : g_periods.dayParts) {
        if (!gradeAndDay(kv.first, grade, day))
            continue;
        DayInfo &di = idx[grade].days[day];
        for (int i = 0; i < 3; ++i)
            di.parts[i] = numberOr0(names::part(kv.second, i));
        di.hasParts = true;
    }
}

QString remainingKey(const QString &grade, const QString &cls, const QString &subject)
{
    return grade + QLatin1Char('_') + cls + QLatin1Char('_') + subject;
}

void rebuildRemainingIndex()
{
    g_remaining.index.clear();
    g_remaining.subjectsByGrade.clear();
    for (const auto &kv : g_remaining.map) {
        const QString &key = kv.first;
        const int count = numberOr0(names::part(kv.second, 0));
        g_remaining.index.insert(key, {count, numberOr0(names::part(kv.second, 1)), count});
        const QString grade = names::part(key, 0).toString();
        const QString subject = names::part(key, 2).toString();
        auto &subjects = g_remaining.subjectsByGrade[grade];
        auto it = std::find_if(subjects.begin(), subjects.end(),
                               [&](const rules::SubjectCount &s) { return s.subject == subject; });
        if (it == subjects.end())
            subjects.push_back({subject, 1});
        else
            ++it->keys;
    }
}

} // namespace

namespace Module2 {

const platform::OrderedDict<> &MaxPeriodsByGrade() { return g_periods.maxByGrade; }
const platform::OrderedDict<> &PeriodsByDay() { return g_periods.periodsByDay; }
const platform::OrderedDict<> &DayPartPeriods() { return g_periods.dayParts; }
const platform::OrderedDict<> &SchoolDaysByGrade() { return g_periods.schoolDays; }
const platform::OrderedDict<> &RemainingPeriods() { return g_remaining.map; }
int DoubleSlotsPerDay() { return g_periods.doubleSlots; }

void LoadPeriodsPerDay()
{
    g_periods.loaded = true;
    ruleload::run([] {
        auto rs = ruleload::query(QStringLiteral("SELECT 年级, max(课时) as Max课时 from 每天课时 group by 年级"));
        g_periods.maxByGrade.RemoveAll();
        for (int r = 0; r < rs->RecordCount(); ++r)
            ruleload::addNew(g_periods.maxByGrade, rs->TextAt(r, 0), rs->TextAt(r, 1));

        rs = ruleload::query(QStringLiteral("SELECT 年级,星期,课时 from 每天课时 group by 年级,星期,课时"));
        g_periods.periodsByDay.RemoveAll();
        for (int r = 0; r < rs->RecordCount(); ++r)
            ruleload::addNew(g_periods.periodsByDay, rs->TextAt(r, 0) + QLatin1Char('_') + rs->TextAt(r, 1),
                             rs->TextAt(r, 2));

        rs = ruleload::query(QStringLiteral("SELECT 年级,星期,上午,下午,晚上 from 每天课时 order by rowid"));
        if (rs->RecordCount() == 0)
            throw ruleload::Failure{QStringLiteral("BOF 或 EOF 中有一个是“真”，或者当前的记录已被删除")};
        const QVariant am = rs->ValueAt(0, 2), pm = rs->ValueAt(0, 3);
        if (am.isNull() || pm.isNull())
            throw ruleload::Failure{QStringLiteral("无效使用 Null")};
        g_periods.doubleSlots = am.toInt() / 2 + pm.toInt() / 2;
        g_periods.dayParts.RemoveAll();
        for (int r = 0; r < rs->RecordCount(); ++r)
            ruleload::addNew(g_periods.dayParts, rs->TextAt(r, 0) + QLatin1Char('_') + rs->TextAt(r, 1),
                             ruleload::joined({rs->TextAt(r, 2), rs->TextAt(r, 3), rs->TextAt(r, 4)}));

        rs = ruleload::query(
            QStringLiteral("SELECT 年级,count(星期) from 每天课时 where 课时>0 group by 年级"));
        g_periods.schoolDays.RemoveAll();
        for (int r = 0; r < rs->RecordCount(); ++r)
            ruleload::addNew(g_periods.schoolDays, rs->TextAt(r, 0), rs->TextAt(r, 1));
    });
    rebuildPeriodIndex();
}

int GetPeriodInfo(const QString &grade, int day, int kind)
{
    if (!g_periods.loaded)
        LoadPeriodsPerDay();
    if (kind < 0 || kind > 5)
        return 0;
    auto git = g_periods.index.constFind(grade);
    if (git == g_periods.index.constEnd())
        return kind == 5 ? 7 : 0;
    const GradeInfo &gi = git.value();
    if (kind == 0)
        return gi.maxPeriods;
    if (kind == 5)
        return gi.schoolDays;
    auto dit = gi.days.constFind(day);
    if (dit == gi.days.constEnd())
        return 0;
    if (kind == 1)
        return dit->hasPeriods ? dit->periods : 0;
    return dit->hasParts ? dit->parts[kind - 2] : 0;
}

void LoadRemainingPeriods()
{
    ruleload::run([] {
        auto rs = ruleload::query(ruleload::kWeeklyCountsOfClasses
                                  + QStringLiteral(" order by a.年级 COLLATE ZH,b.班级 COLLATE ZH,a.科目 COLLATE ZH"));
        g_remaining.map.RemoveAll();
        for (int r = 0; r < rs->RecordCount(); ++r)
            ruleload::addNew(g_remaining.map, remainingKey(rs->TextAt(r, 0), rs->TextAt(r, 1), rs->TextAt(r, 2)),
                             ruleload::joined({rs->TextAt(r, 3), rs->TextAt(r, 4), rs->TextAt(r, 5)}));
    });
    rebuildRemainingIndex();
}

bool DecrementRemaining(const QString &grade, const QString &cls, const QString &subject, int amount)
{
    const QString key = remainingKey(grade, cls, subject);
    auto it = g_remaining.index.find(key);
    if (it == g_remaining.index.end())
        return false;
    it->count -= amount;
    const QString value = g_remaining.map.Item(key);
    const qsizetype sep = value.indexOf(QLatin1Char('_'));
    g_remaining.map.SetItem(key, QString::number(it->count) + (sep < 0 ? QString() : value.mid(sep)));
    return true;
}

int GetRemainingPeriods(const QString &grade, const QString &cls, const QString &subject)
{
    const rules::Remaining *r = rules::remaining(grade, cls, subject);
    return r ? r->count : 0;
}

} // namespace Module2

namespace rules {

const Remaining *remaining(const QString &grade, const QString &cls, const QString &subject)
{
    auto it = g_remaining.index.constFind(remainingKey(grade, cls, subject));
    return it == g_remaining.index.constEnd() ? nullptr : &it.value();
}

const std::vector<SubjectCount> &subjectsOfGrade(const QString &grade)
{
    static const std::vector<SubjectCount> none;
    auto it = g_remaining.subjectsByGrade.constFind(grade);
    return it == g_remaining.subjectsByGrade.constEnd() ? none : it.value();
}

} // namespace rules
