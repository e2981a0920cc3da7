// Random rows in the nine rule tables of a tiny school: names with separators and
// blanks, NULLs, repeated keys, numbers out of range, more doubles than lessons,
// lessons after a short day's end, ranges that run backwards, subject groups in
// another spelling. Every scheduling run either finishes with a sound timetable (no
// class gets more lessons of a subject than its 课时, none after its day's last
// period) or stops with one message that names a table, and then leaves the stored
// timetable as it was.

#include "datastore/database.h"
#include "engine/auto_schedule.h"
#include "engine_fixture.h"
#include "session/school.h"

#include <algorithm>
#include <random>

using namespace Module2;

namespace {

// Rows for one run: half of the seeds give sound schools (rows that a careful school
// would enter), the others mix in the mistakes schools make, each value with a
// chance of one in four.
class RandomRows {
public:
    explicit RandomRows(quint32 seed) : rng_(seed), mistakes_(seed % 2 == 0) {}

    // One statement per row, for the nine rule tables.
    QList<std::pair<QString, QVariantList>> school()
    {
        QList<std::pair<QString, QVariantList>> rows;
        auto add = [&](const char *table, int columns, int count, auto makeRow) {
            const QString marks = QStringList(columns, QStringLiteral("?")).join(u',');
            for (int i = 0; i < count; ++i)
                rows.append({QStringLiteral("insert into %1 values (%2)").arg(QString::fromUtf8(table), marks),
                             makeRow(i + 1)});
        };
        add("每天课时", 7, 1 + upTo(3), [&](int id) {
            return QVariantList{id, value({"高一"}, {"高二", " 高一", "高_一", QVariant(), ""}), value({id}, {1, 0, 9, QVariant()}),
                                value({4, 3}, {0, -1, 30, 40000, "abc", QVariant()}), value({2}, {1, QVariant()}),
                                value({2, 1}, {QVariant()}), 0};
        });
        add("科目课时", 6, 1 + upTo(2), [&](int id) {
            static const char *const subjects[] = {"语文", "数学", "体育"};
            const QVariant lessons = value({2, 3, 1}, {0, -1, 99, "abc"});
            // A sound row has at most half its lessons in doubles.
            const QVariant doubles = lessons.toInt() >= 2 ? value({0, 1}, {5, QVariant(), lessons})
                                                          : value({0}, {1, 5, QVariant()});
            return QVariantList{id, grade(), value({subjects[id - 1]}, {"a_b", ""}), // each subject once
                                lessons, doubles, value({"主", "副"}, {QVariant()})};
        });
        add("教师课程", 5, 1 + upTo(5), [&](int id) {
            // Sound rows name each class and subject once: 1班 and 2班 in turn, subject by subject.
            static const char *const classes[] = {"1班", "2班"}, *const subjects[] = {"语文", "数学", "体育"};
            return QVariantList{QVariant(), grade(), value({classes[(id - 1) % 2]}, {"2_班", "1班 ", "", QVariant(), 1}),
                                value({subjects[(id - 1) / 2]}, {"a_b", "x;y", "", QVariant()}), teacher()};
        });
        add("组合科目", 3, upTo(1), [&](int id) {
            return QVariantList{id, value({"理科"}, {"理_科", QVariant()}),
                                value({"语文,数学"}, {"语文;数学", "语文、数学", "", QVariant()})};
        });
        add("合班科目", 5, upTo(2), [&](int id) {
            return QVariantList{id, grade(), subject(), 2,
                                value({"1班;2班", "1班; 2班", "1班，2班", "9班"}, {"2_班;1班", "", QVariant()})};
        });
        add("固定科目", 6, upTo(2), [&](int id) {
            return QVariantList{id, value({"高一", "全校"}, {QVariant()}), value({"1班", "全校"}, {"2_班"}),
                                value({1, 2}, {0, 8, QVariant()}), value({1, 3}, {0, 4, 40, QVariant()}), subject()};
        });
        add("固定不安排", 8, upTo(2), [&](int id) {
            return QVariantList{id, grade(), value({"全年级", "1班"}, {"2_班"})} + range() + range()
                + QVariantList{value({"体育", "理科"}, {QVariant()})};
        });
        add("教师特定安排", 6, upTo(2), [&](int id) { return QVariantList{id, teacher()} + range() + range(); });
        add("教师互斥", 7, upTo(2),
            [&](int id) { return QVariantList{id, teacher(), teacher()} + range() + range(); });
        return rows;
    }

private:
    int upTo(int n) { return std::uniform_int_distribution<int>(0, n)(rng_); }
    QVariant value(std::initializer_list<QVariant> sound, std::initializer_list<QVariant> bad = {})
    {
        const bool mistake = mistakes_ && bad.size() > 0 && upTo(3) == 0;
        const auto &from = mistake ? bad : sound;
        return *(from.begin() + upTo(int(from.size()) - 1));
    }
    QVariant grade() { return value({"高一"}, {"高二", " 高一", "高_一", QVariant(), ""}); }
    QVariant subject() { return value({"语文", "数学", "体育"}, {"a_b", "x;y", "", QVariant()}); }
    QVariant teacher() { return value({"甲", "乙", "丙"}, {"丙;丁", "", QVariant(), "甲 "}); }
    QVariant bound() { return value({1, 2, 3}, {0, 9, -5, QVariant()}); }
    // Two bounds, in order in a sound row; a mistake may also turn them round.
    QVariantList range()
    {
        QVariantList r{bound(), bound()};
        const bool bothSet = !r[0].isNull() && !r[1].isNull();
        if (bothSet && (r[0].toInt() > r[1].toInt()) != (mistakes_ && upTo(3) == 0))
            std::swap(r[0], r[1]);
        return r;
    }

    std::mt19937 rng_;
    bool mistakes_;
};

QString storedTimetable()
{
    auto rs = Module1::OpenRecordset(QStringLiteral(
        "select group_concat(ID||'|'||年级||'|'||班级||'|'||星期||'|'||节数||'|'||科目||'|'||教师||'|'||状态, ';') "
        "from (select * from 课表 order by ID)"));
    return rs ? rs->TextAt(0, 0) : QStringLiteral("unreadable");
}

// The rule tables as text, for the message of a failed expectation.
std::string schoolText(const QStringList &tables)
{
    QString out;
    for (const QString &table : tables) {
        auto rs = Module1::OpenRecordset(QStringLiteral("select * from %1 order by rowid").arg(table));
        out += table + ":";
        for (int r = 0; rs && r < rs->RecordCount(); ++r) {
            QStringList cells;
            for (int c = 0; c < rs->FieldCount(); ++c)
                cells << rs->TextAt(r, c);
            out += " [" + cells.join('|') + "]";
        }
        out += "\n";
    }
    return out.toStdString();
}

const QStringList kRuleTables = {"每天课时", "科目课时", "教师课程",     "组合科目", "合班科目",
                                 "固定科目", "固定不安排", "教师特定安排", "教师互斥"};

class RandomRules : public EngineFixture {
protected:
    // The runs write often: a test database need not reach the disk each time.
    void SetUp() override
    {
        ASSERT_TRUE(Module1::ExecuteSql("PRAGMA synchronous = OFF"));
        ASSERT_TRUE(Module1::ExecuteSql("PRAGMA journal_mode = MEMORY"));
    }
};

} // namespace

TEST_F(RandomRules, AThousandRunsScheduleOrNameTheTableAndNeverCrash)
{
    int finished = 0, stopped = 0;
    for (quint32 seed = 1; seed <= 1000; ++seed) {
        SCOPED_TRACE(seed);
        ASSERT_TRUE(Module1::BeginTrans());
        for (const QString &table : kRuleTables)
            ASSERT_TRUE(Module1::ExecuteSql(QStringLiteral("delete from ") + table));
        for (const auto &row : RandomRows(seed).school())
            ASSERT_TRUE(Module1::ExecuteSql(row.first, row.second));
        ASSERT_TRUE(Module1::CommitTrans());
        const QString before = storedTimetable();
        dialogs.clear();

        engine::QuietReporter reporter;
        using Outcome = engine::RunResult::Outcome;
        const engine::RunResult result = session::school().schedule(reporter);
        const Outcome outcome = result.outcome;
        ASSERT_TRUE(outcome == Outcome::Finished || outcome == Outcome::Failed);
        // Whatever the run says names the table the user has to look at.
        for (const QString &message : dialogs.messages()) {
            bool named = false;
            for (const QString &table : kRuleTables)
                named = named || message.contains(table);
            EXPECT_TRUE(named) << message.toStdString();
        }
        if (outcome == Outcome::Failed) {
            ++stopped;
            ASSERT_EQ(dialogs.messages().size(), 1) << dialogs.messages().join(" | ").toStdString();
            EXPECT_FALSE(engine::statusText(result).contains("自动排课完成"));
            ASSERT_EQ(storedTimetable(), before);
            continue;
        }
        ++finished;
        // A finished run stores only classes of 教师课程, on weekdays and periods of the week.
        auto bad = Module1::OpenRecordset(QStringLiteral(
            "select count(*) from 课表 where 星期 not between 1 and 7 or 节数 < 1 or "
            "not exists (select 1 from 教师课程 t where t.年级 = 课表.年级 and t.班级 = 课表.班级)"));
        ASSERT_TRUE(bad);
        ASSERT_EQ(bad->TextAt(0, 0), "0");
        // No lesson after its day's last period, and no class with more lessons of a
        // subject than the week holds.
        auto late = Module1::OpenRecordset(QStringLiteral(
            "select count(*) from 课表 k where k.科目 <> '' and not exists (select 1 from 每天课时 d "
            "where d.年级 = k.年级 and d.星期 = k.星期 and k.节数 <= d.课时)"));
        ASSERT_TRUE(late);
        EXPECT_EQ(late->TextAt(0, 0), "0") << "lessons after the day's last period\n" << schoolText(kRuleTables);
        auto tooMany = Module1::OpenRecordset(QStringLiteral(
            "select group_concat(班级 || ' ' || 科目 || ' ' || n, '; ') from (select 年级, 班级, 科目, count(*) n "
            "from 课表 k where 科目 <> '' group by 年级, 班级, 科目 having n > (select max(s.课时) "
            "from 科目课时 s where s.年级 = k.年级 and s.科目 = k.科目))"));
        ASSERT_TRUE(tooMany);
        EXPECT_EQ(tooMany->TextAt(0, 0), "") << "more lessons than 课时\n" << schoolText(kRuleTables);
    }
    // Both ends are reached, so the test says something about each.
    EXPECT_GT(finished, 300);
    EXPECT_GT(stopped, 300);
}

namespace {

// A sound school of two grades (1班 and 2班 each; 高二 has 5 periods on 星期五) with
// rule rows of which some carry the typos schools make: "全校" where a grade or class
// belongs, a grade or class the school lacks, a subject with a blank, a teacher's name
// one character off, a group of separators only or of subjects the school lacks, a
// combined list with a class too many, a block reaching past the day's end. Each row
// knows whether it can act and whether the run must name it.
struct RuleRow {
    QString table;
    int number = 0;          // its place in the table, as the check counts rows
    bool named = false;      // the run must name it
    QString violations;      // counts lessons breaking it when it acts; empty when it cannot act
    QString breachWords;     // what the completion text says of a breach it could not avoid
};

class TypoSchool {
public:
    explicit TypoSchool(quint32 seed) : rng_(seed) {}

    testsupport::SchoolBuilder build()
    {
        testsupport::SchoolBuilder b;
        for (const char *grade : {"高一", "高二"}) {
            b.week(grade, {6, 6, 6, 6, QString(grade) == "高二" ? 5 : 6}, 4, 2)
                .subject(grade, "数学", 5, 0)
                .subject(grade, "物理", 3, 0)
                .subject(grade, "体育", 2, 0);
            for (const char *cls : {"1班", "2班"})
                b.teach(grade, cls, "数学", QStringLiteral("数%1%2").arg(grade, cls))
                    .teach(grade, cls, "物理", QStringLiteral("物%1").arg(grade))
                    .teach(grade, cls, "体育", "体");
        }
        // 理科 stands for the subjects it names that the school has.
        QStringList science;
        bool scienceGroup = false;
        if (chance(3)) {
            scienceGroup = true;
            const bool typo = chance(2);
            const QString list = typo ? pick({"物理,历史", ",、/"}) : "物理,体育";
            b.group("理科", list);
            add("组合科目", typo, {});
            science = list == "物理,体育" ? QStringList{"物理", "体育"} : list == "物理,历史" ? QStringList{"物理"} : QStringList{};
        }
        if (chance(4)) {
            b.group("文科", "历史"); // used by no block
            add("组合科目", true, {});
        }
        for (int n = upTo(2); n > 0; --n) {
            const bool gradeTypo = chance(6), classTypo = chance(6), subjectTypo = chance(6), late = chance(6);
            const QString grade = gradeTypo ? pick({"全校", "高四", ""}) : pick({"高一", "高二"});
            const QString cls = classTypo ? pick({"全校", "高二1班", "3班"}) : pick({"全年级", "1班", "2班"});
            QString subject = subjectTypo ? pick({"数 学", "化学x"}) : pick({"数学", "物理", "体育"});
            QStringList subjects{subject};
            bool groupActs = true;
            if (!subjectTypo && !science.isEmpty() && chance(3)) {
                subject = "理科";
                subjects = science;
            } else if (!subjectTypo && scienceGroup && science.isEmpty() && chance(2)) {
                subject = "理科"; // a group that names no subject of the school
                groupActs = false;
            }
            const int d1 = 1 + upTo(4), d2 = d1 + upTo(1), p1 = 1 + upTo(4), p2 = late ? 7 : p1 + upTo(1);
            b.blocked(grade, cls, subject, d1, d2, p1, p2);
            const bool acts = !gradeTypo && !classTypo && !subjectTypo && groupActs;
            add("固定不安排", !acts || late,
                acts ? QStringLiteral("select count(*) from 课表 where 年级='%1' and ('%2'='全年级' or 班级='%2') and "
                                      "科目 in ('%3') and 星期 between %4 and %5 and 节数 between %6 and %7")
                           .arg(grade, cls, subjects.join("','"))
                           .arg(d1)
                           .arg(d2)
                           .arg(p1)
                           .arg(p2)
                     : QString(),
                "排在固定不安排的时间");
        }
        for (int n = upTo(2); n > 0; --n) {
            const bool typo = chance(3);
            const QString teacher = typo ? pick({"数高一1斑", "物高三", ""}) : pick({"数高一1班", "物高一", "物高二", "体"});
            const int d1 = 1 + upTo(4), p1 = 1 + upTo(4), p2 = p1 + upTo(1);
            b.unavailable(teacher, d1, d1, p1, p2);
            add("教师特定安排", typo,
                typo ? QString()
                     : QStringLiteral("select count(*) from 课表 where 教师='%1' and 星期=%2 and 节数 between %3 and %4")
                           .arg(teacher)
                           .arg(d1)
                           .arg(p1)
                           .arg(p2),
                "教师不能上课的时间");
        }
        if (chance(3)) {
            const bool typo = chance(2);
            const QString t2 = typo ? pick({"物高三", "数高一1斑"}) : "物高二";
            const int d = 1 + upTo(4);
            b.exclusion("物高一", t2, d, d, 1, 6);
            add("教师互斥", typo,
                typo ? QString()
                     : QStringLiteral("select count(*) from 课表 a join 课表 b on a.星期=b.星期 and a.节数=b.节数 "
                                      "where a.教师='物高一' and b.教师='%1' and a.星期=%2")
                           .arg(t2)
                           .arg(d),
                "您的课表有冲突");
        }
        if (chance(3)) {
            const QString grade = pick({"高一", "高二"});
            const bool typo = chance(2);
            const QString list = typo ? pick({"1班;2班;9班", "1班;9班", "全校"}) : "1班;2班";
            b.combined(grade, "体育", list);
            const bool acts = list.startsWith("1班;2班");
            // Acting, it gives 1班 and 2班 one 体育 lesson at one time.
            add("合班科目", typo,
                acts ? QStringLiteral("select count(*) = 0 from (select 星期, 节数 from 课表 where 年级='%1' and 科目='体育' "
                                      "group by 星期, 节数 having count(*) = 2)")
                           .arg(grade)
                     : QString(),
                "合班");
        }
        return b;
    }

    std::vector<RuleRow> rows;

private:
    void add(const QString &table, bool named, const QString &violations, const QString &breachWords = {})
    {
        int number = 1;
        for (const RuleRow &r : rows)
            number += r.table == table;
        rows.push_back({table, number, named, violations, breachWords});
    }
    int upTo(int n) { return std::uniform_int_distribution<int>(0, n)(rng_); }
    bool chance(int oneIn) { return upTo(oneIn - 1) == 0; }
    QString pick(std::initializer_list<const char *> from) { return QString::fromUtf8(*(from.begin() + upTo(int(from.size()) - 1))); }

    std::mt19937 rng_;
};

} // namespace

// Every rule row either constrains the timetable (counted from 课表 itself) or is named
// by the check and in the completion text; a row that can act is never named, save a
// block past the day's end, which acts and is named.
TEST_F(RandomRules, EveryRuleRowActsOrIsNamed)
{
    int acted = 0, named = 0;
    for (quint32 seed = 1; seed <= 300; ++seed) {
        SCOPED_TRACE(seed);
        for (const QString &table : kRuleTables)
            ASSERT_TRUE(Module1::ExecuteSql(QStringLiteral("delete from ") + table));
        TypoSchool school(seed);
        ASSERT_TRUE(school.build().write());
        dialogs.clear();
        engine::QuietReporter reporter;
        const engine::RunResult result = session::school().schedule(reporter);
        ASSERT_EQ(result.outcome, engine::RunResult::Outcome::Finished) << dialogs.messages().join('\n').toStdString();
        const QString status = engine::statusText(result);
        const std::string context = status.toStdString() + "\n" + schoolText(kRuleTables);
        const QStringList &leftOut = result.rulesLeftOut;
        for (const RuleRow &row : school.rows) {
            const QString place = QStringLiteral("%1表第 %2 行").arg(row.table).arg(row.number);
            const bool isNamed = std::any_of(leftOut.begin(), leftOut.end(),
                                             [&](const QString &line) { return line.startsWith(place); });
            EXPECT_EQ(isNamed, row.named) << place.toStdString() << "\n" << context;
            named += isNamed;
            if (row.violations.isEmpty())
                continue;
            auto rs = Module1::OpenRecordset(row.violations);
            ASSERT_TRUE(rs);
            if (rs->TextAt(0, 0) != "0")
                EXPECT_TRUE(status.contains(row.breachWords)) << place.toStdString() << " is broken\n" << context;
            else
                ++acted;
        }
        // The completion text carries the check's lines, never a plain "完成!" over them.
        if (!leftOut.isEmpty()) {
            EXPECT_TRUE(status.contains(QStringLiteral("排课时略过了下面 %1 处").arg(leftOut.size()))) << context;
            for (const QString &line : leftOut.mid(0, 10))
                EXPECT_TRUE(status.contains(line)) << context;
        }
    }
    EXPECT_GT(acted, 100);
    EXPECT_GT(named, 100);
}
