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
#include "rule_paths.h"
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

// The school every typed row is judged against, read plainly here: 高一 teaches five
// days of 6 periods, 高二 six days (星期五 5 periods, 星期六 4); 化学 is taught in 高二
// only; 体 teaches 体育 in both grades.
struct PlainSchool {
    QMap<QString, std::vector<int>> periods{{"高一", {6, 6, 6, 6, 6}}, {"高二", {6, 6, 6, 6, 5, 4}}};
    QMap<QString, QStringList> classes{{"高一", {"高一1班", "高一2班"}}, {"高二", {"高二1班", "高二2班"}}};
    QMap<QString, QStringList> subjects{{"高一", {"数学", "物理", "体育"}}, {"高二", {"数学", "物理", "体育", "化学"}}};
    static constexpr int kLongestDay = 6;

    QString teacher(const QString &grade, const QString &cls, const QString &subject) const
    {
        if (subject == "数学")
            return "数" + cls;
        return subject == "体育" ? QStringLiteral("体") : subject.left(1) + grade;
    }
    bool teaches(const QString &grade, const QString &cls, const QString &subject) const
    {
        return classes.value(grade).contains(cls) && subjects.value(grade).contains(subject);
    }
    QStringList teachers() const
    {
        QStringList out;
        for (const QString &grade : classes.keys())
            for (const QString &cls : classes[grade])
                for (const QString &subject : subjects[grade])
                    if (!out.contains(teacher(grade, cls, subject)))
                        out << teacher(grade, cls, subject);
        return out;
    }
    QSet<QString> gradesOf(const QString &who) const
    {
        QSet<QString> out;
        for (const QString &grade : classes.keys())
            for (const QString &cls : classes[grade])
                for (const QString &subject : subjects[grade])
                    if (teacher(grade, cls, subject) == who)
                        out.insert(grade);
        return out;
    }
    // The periods a grade has on a weekday; 0 on a day off or past the week.
    int dayLength(const QString &grade, int day) const
    {
        const std::vector<int> &week = periods[grade];
        return day >= 1 && day <= int(week.size()) ? week[size_t(day - 1)] : 0;
    }
    // Whether on some day of the range each set of grades has period `from`.
    bool reachesADay(const std::vector<QSet<QString>> &sides, int dayFrom, int dayTo, int from) const
    {
        for (int day = dayFrom; day <= dayTo; ++day) {
            bool all = true;
            for (const QSet<QString> &grades : sides)
                all = all && std::any_of(grades.begin(), grades.end(),
                                         [&](const QString &g) { return dayLength(g, day) >= from; });
            if (all)
                return true;
        }
        return false;
    }

    testsupport::SchoolBuilder builder() const
    {
        testsupport::SchoolBuilder b;
        for (const QString &grade : classes.keys()) {
            b.week(grade, periods[grade], 4, 2);
            for (const QString &subject : subjects[grade])
                b.subject(grade, subject, subject == "数学" ? 5 : subject == "物理" ? 3 : 2, 0);
            for (const QString &cls : classes[grade])
                for (const QString &subject : subjects[grade])
                    b.teach(grade, cls, subject, teacher(grade, cls, subject));
        }
        return b;
    }
};

// A rule row as typed, what the test expects of it, and how 课表 shows that it acts.
struct RuleRow {
    QString table;
    int number = 0;      // its place in the table (rows are stored in order)
    bool reaches = true; // some lesson of the school lies in its reach
    bool named = false;  // the paths name it: it reaches nothing, or names something the school lacks
    QString violations;  // counts lessons breaking it; empty when it cannot act or is not checked
    QString breachWords; // what the completion text says of a breach it could not avoid
    bool openBound = false; // an empty bound, which the entry grid asks to fill in
};

// Random rule rows with a mistake in any column of any rule table, a chance of one in
// four per column: names of another grade or none of the school, a blank inside a
// name, "全校" where it does not belong, a class named twice, a teacher excluded from
// themself, days past the week and periods past the day.
class TypoSchool {
public:
    explicit TypoSchool(quint32 seed) : rng_(seed) {}

    testsupport::SchoolBuilder build()
    {
        testsupport::SchoolBuilder b = plain.builder();
        groups(b);
        for (int n = upTo(2); n > 0; --n)
            block(b);
        // Distinct slots: two fixed lessons on one period would replace each other.
        QList<int> freeSlots{11, 12, 23, 34, 45};
        std::shuffle(freeSlots.begin(), freeSlots.end(), rng_);
        for (int n = upTo(2); n > 0; --n)
            fixed(b, freeSlots.takeFirst());
        for (int n = upTo(2); n > 0; --n)
            combined(b);
        for (int n = upTo(2); n > 0; --n)
            unavailable(b);
        for (int n = upTo(2); n > 0; --n)
            exclusion(b);
        return b;
    }

    PlainSchool plain;
    std::vector<RuleRow> rows;
    // The subjects each group stands for, of those the school has.
    QMap<QString, QStringList> groupSubjects;

private:
    void groups(testsupport::SchoolBuilder &b)
    {
        if (!chance(2))
            return;
        const QString list = mistake() ? pick({"物理,历史", ",、/", "历史"}) : pick({"物理,化学", "体育"});
        b.group("理科", list);
        QStringList known;
        bool unknown = false;
        for (const QString &piece : list.split(',', Qt::SkipEmptyParts)) {
            if (piece == "物理" || piece == "化学" || piece == "体育")
                known << piece;
            else
                unknown = true;
        }
        groupSubjects.insert("理科", known);
        add("组合科目", true, unknown || known.isEmpty(), {});
    }

    // 固定不安排: grade, class or 全年级, subject or group, days, periods.
    void block(testsupport::SchoolBuilder &b)
    {
        const QString grade = mistake() ? pick({"全校", "高四", ""}) : pick({"高一", "高二"});
        const QString cls = mistake() ? pick({"全校", "高二1班", "3班"}) : pick({"全年级", "高一1班", "高二2班"});
        const QString subject = mistake() ? pick({"数 学", "化学x", ""}) : pick({"数学", "体育", "化学", "理科"});
        const auto [d1, d2] = days();
        const auto [p1, p2] = periods();
        b.blocked(grade, cls, subject, d1, d2, p1, p2);
        // Reach, column by column.
        QStringList classes;
        if (cls == "全年级")
            classes = plain.classes.value(grade);
        else if (plain.classes.value(grade).contains(cls))
            classes = {cls};
        const QStringList subjects = groupSubjects.contains(subject) ? groupSubjects[subject] : QStringList{subject};
        bool taught = false;
        for (const QString &c : classes)
            for (const QString &s : subjects)
                taught = taught || plain.teaches(grade, c, s);
        const bool reaches = taught && plain.reachesADay({{grade}}, d1, d2, p1);
        add("固定不安排", reaches, !reaches || p2 > PlainSchool::kLongestDay,
            QStringLiteral("select count(*) from 课表 where 年级='%1' and ('%2'='全年级' or 班级='%2') and "
                           "科目 in ('%3') and 星期 between %4 and %5 and 节数 between %6 and %7")
                .arg(grade, cls, subjects.join("','"))
                .arg(d1)
                .arg(d2)
                .arg(p1)
                .arg(p2),
            "排在固定不安排的时间");
    }

    // 固定科目: grade or 全校, class or 全校, a slot every grade has, subject.
    void fixed(testsupport::SchoolBuilder &b, int slot)
    {
        QString grade = mistake() ? pick({"高四", ""}) : pick({"高一", "高二", "全校"});
        QString cls = mistake() ? pick({"3班", "高二1班"}) : pick({"高一1班", "高二1班", "全校"});
        // A whole-school row of 物理 would put 物高一 in both 高一 classes at once: whole-school
        // rows fix 数学, which each class has of its own teacher.
        const bool wholeSchool = grade == "全校" || cls == "全校";
        const QString subject = mistake() ? pick({"化 学", "历史", "化学"}) : QString(wholeSchool ? "数学" : "物理");
        if (subject == "化学") {
            // A subject of another grade; 化学 fixed in 高二 could take the lesson a combined row wants.
            grade = "高一";
            cls = "高一1班";
        }
        const int day = slot / 10, period = slot % 10;
        b.fixed(grade, cls, day, period, subject);
        QStringList targets; // grade|class of every class it falls on that is taught the subject
        for (const QString &g : plain.classes.keys())
            for (const QString &c : plain.classes[g])
                if ((grade == "全校" || cls == "全校" || (g == grade && c == cls)) && plain.teaches(g, c, subject))
                    targets << g + "|" + c;
        // Acting, each of those classes holds the subject in that slot.
        add("固定科目", !targets.isEmpty(), targets.isEmpty(),
            QStringLiteral("select %1 - count(*) from 课表 where 年级||'|'||班级 in ('%2') and 星期=%3 and 节数=%4 "
                           "and 科目='%5'")
                .arg(targets.size())
                .arg(targets.join("','"))
                .arg(day)
                .arg(period)
                .arg(subject));
    }

    // 合班科目: grade, subject, list of classes.
    void combined(testsupport::SchoolBuilder &b)
    {
        const QString grade = mistake() ? pick({"全校", "高四"}) : pick({"高一", "高二"});
        const QString subject = mistake() ? pick({"化 学", "化学"}) : pick({"体育", "数学"});
        const QString list = (mistake() ? pick({"G1班;G1班", "G1班;G2班;G1班", "G1班;9班", "G1班", ""}) : QString("G1班;G2班"))
                                 .replace("G", grade);
        b.combined(grade, subject, list);
        QStringList members;
        bool stray = false;
        for (const QString &piece : list.split(';', Qt::SkipEmptyParts)) {
            if (members.contains(piece) || !plain.classes.value(grade).contains(piece))
                stray = true;
            else if (plain.teaches(grade, piece, subject))
                members << piece;
            else
                stray = true;
        }
        const bool reaches = members.size() >= 2;
        // Acting, its classes share one lesson of the subject in one slot.
        add("合班科目", reaches, !reaches || stray,
            QStringLiteral("select count(*) = 0 from (select 星期, 节数 from 课表 where 年级='%1' and 科目='%2' and "
                           "状态='合班课' and 班级 in ('%3') group by 星期, 节数 having count(*) = %4)")
                .arg(grade, subject, members.join("','"))
                .arg(members.size()),
            "合班");
    }

    // 教师特定安排: teacher, days, periods (open bounds allowed).
    void unavailable(testsupport::SchoolBuilder &b)
    {
        const QString teacher = mistake() ? pick({"数高一1斑", "物高三", ""}) : pick({"数高一1班", "物高一", "化高二", "体"});
        auto [d1, d2] = days();
        auto [p1, p2] = periods();
        const QVariant from = chance(6) ? QVariant() : QVariant(d1);
        b.unavailable(teacher, from, d2, p1, p2);
        if (from.isNull())
            d1 = 1;
        const bool reaches = plain.gradesOf(teacher).size() > 0 && plain.reachesADay({plain.gradesOf(teacher)}, d1, d2, p1);
        openBound = from.isNull();
        add("教师特定安排", reaches, !reaches || p2 > PlainSchool::kLongestDay,
            QStringLiteral("select count(*) from 课表 where 教师='%1' and 星期 between %2 and %3 and 节数 between %4 and %5")
                .arg(teacher)
                .arg(d1)
                .arg(d2)
                .arg(p1)
                .arg(p2),
            "教师不能上课的时间");
    }

    // 教师互斥: two teachers, days, periods.
    void exclusion(testsupport::SchoolBuilder &b)
    {
        const QString t1 = mistake() ? pick({"物高三", ""}) : pick({"物高一", "化高二", "体"});
        const QString t2 = mistake() ? (chance(2) ? t1 : pick({"数高一1斑", ""})) : pick({"物高二", "数高一2班"});
        const auto [d1, d2] = days();
        const auto [p1, p2] = periods();
        b.exclusion(t1, t2, d1, d2, p1, p2);
        const QSet<QString> g1 = plain.gradesOf(t1), g2 = plain.gradesOf(t2);
        const bool reaches = t1 != t2 && !g1.isEmpty() && !g2.isEmpty() && plain.reachesADay({g1, g2}, d1, d2, p1);
        add("教师互斥", reaches, !reaches || p2 > PlainSchool::kLongestDay,
            QStringLiteral("select count(*) from 课表 a join 课表 b on a.星期=b.星期 and a.节数=b.节数 where a.教师='%1' "
                           "and b.教师='%2' and a.星期 between %3 and %4 and a.节数 between %5 and %6")
                .arg(t1, t2)
                .arg(d1)
                .arg(d2)
                .arg(p1)
                .arg(p2),
            "您的课表有冲突");
    }

    void add(const QString &table, bool reaches, bool named, const QString &violations, const QString &breachWords = {})
    {
        int number = 1;
        for (const RuleRow &r : rows)
            number += r.table == table;
        rows.push_back({table, number, reaches, named, reaches ? violations : QString(), breachWords, openBound});
        openBound = false;
    }
    // Days within the week most often, now and then past it; periods likewise.
    std::pair<int, int> days()
    {
        const int from = mistake() ? 5 + upTo(2) : 1 + upTo(4);
        return {from, std::min(7, from + upTo(1))};
    }
    std::pair<int, int> periods()
    {
        const int from = mistake() ? 4 + upTo(3) : 1 + upTo(4);
        return {from, std::min(8, from + upTo(1))};
    }
    int upTo(int n) { return std::uniform_int_distribution<int>(0, n)(rng_); }
    bool chance(int oneIn) { return upTo(oneIn - 1) == 0; }
    bool mistake() { return chance(4); }
    QString pick(std::initializer_list<const char *> from) { return QString::fromUtf8(*(from.begin() + upTo(int(from.size()) - 1))); }

    std::mt19937 rng_;
    bool openBound = false;
};

} // namespace

// Every rule row whose reach (worked out above from all its columns) is empty is named
// by the entry save, 检查数据, the import and the run's completion text; every row with
// a reach acts (counted from 课表 itself) or its breach is named, and is named by no path
// unless it reaches past a day's end or names something the school lacks.
TEST_F(RandomRules, EveryRuleRowActsOrIsNamed)
{
    int acted = 0, named = 0, unreached = 0, namedInWorkbooks = 0;
    for (quint32 seed = 1; seed <= 300; ++seed) {
        SCOPED_TRACE(seed);
        for (const QString &table : kRuleTables)
            ASSERT_TRUE(Module1::ExecuteSql(QStringLiteral("delete from ") + table));
        TypoSchool school(seed);
        ASSERT_TRUE(school.build().write());
        const std::string tables = schoolText(kRuleTables);
        dialogs.clear();

        // The entry save.
        const QMap<QString, QString> refusals = rulepaths::entryRefusals();
        for (const RuleRow &row : school.rows) {
            const QString place = QStringLiteral("%1表第 %2 行").arg(row.table).arg(row.number);
            if (row.named || !row.openBound)
                EXPECT_EQ(refusals.value(row.table).contains(place), row.named)
                << "entry save: " << place.toStdString() << "\n" << refusals.value(row.table).toStdString() << "\n" << tables;
        }

        // 检查数据 and the import, on every twentieth school: each reads a workbook in a
        // child process, which takes far longer than the rest.
        if (seed % 20 == 0) {
            const rulepaths::WorkbookPaths paths =
                rulepaths::checkAndImport(data.file(QStringLiteral("school%1.xlsx").arg(seed)));
            const QString &checked = paths.checked;
            for (const RuleRow &row : school.rows) {
                if (!row.named || !rulepaths::kImportedSheets.contains(row.table))
                    continue;
                const QString sheetRow = QStringLiteral("第 %1 行").arg(row.number + 1);
                ++namedInWorkbooks;
                EXPECT_TRUE(checked.contains(row.table + " 中: " + sheetRow))
                    << "check: " << row.table.toStdString() << sheetRow.toStdString() << "\n" << checked.toStdString() << tables;
                const exchange::SheetImport &result = paths.imported.value(row.table);
                EXPECT_EQ(result.outcome, exchange::SheetImport::Outcome::Failed) << row.table.toStdString() << tables;
                EXPECT_TRUE(result.error.contains(QStringLiteral("《%1》工作表%2").arg(row.table, sheetRow)))
                    << "import: " << result.error.toStdString() << "\n" << tables;
            }
        }

        // The run.
        engine::QuietReporter reporter;
        const engine::RunResult result = session::school().schedule(reporter);
        ASSERT_EQ(result.outcome, engine::RunResult::Outcome::Finished) << dialogs.messages().join('\n').toStdString();
        const QString status = engine::statusText(result);
        const std::string context = status.toStdString() + "\n" + tables;
        const QStringList &leftOut = result.rulesLeftOut;
        for (const RuleRow &row : school.rows) {
            const QString place = QStringLiteral("%1表第 %2 行").arg(row.table).arg(row.number);
            const bool isNamed = std::any_of(leftOut.begin(), leftOut.end(),
                                             [&](const QString &line) { return line.startsWith(place); });
            EXPECT_EQ(isNamed, row.named) << "run: " << place.toStdString() << "\n" << context;
            named += isNamed;
            unreached += !row.reaches;
            if (row.violations.isEmpty())
                continue;
            auto rs = Module1::OpenRecordset(row.violations);
            ASSERT_TRUE(rs) << row.violations.toStdString();
            if (rs->TextAt(0, 0) != "0")
                EXPECT_TRUE(status.contains(row.breachWords)) << place.toStdString() << " is broken\n" << context;
            else
                ++acted;
        }
        // A combined lesson always joins two classes or more.
        auto lonely = Module1::OpenRecordset(QStringLiteral(
            "select count(*) from (select 1 from 课表 where 状态='合班课' group by 年级, 星期, 节数, 科目 having count(*) < 2)"));
        ASSERT_TRUE(lonely);
        EXPECT_EQ(lonely->TextAt(0, 0), "0") << context;
        // The completion text carries the check's lines, never a plain "完成!" over them.
        if (!leftOut.isEmpty()) {
            EXPECT_TRUE(status.contains(QStringLiteral("排课时略过了下面 %1 处").arg(leftOut.size()))) << context;
            for (const QString &line : leftOut.mid(0, 10))
                EXPECT_TRUE(status.contains(line)) << context;
        }
    }
    EXPECT_GT(acted, 300);
    EXPECT_GT(named, 150);
    EXPECT_GT(unreached, 100);
    EXPECT_GT(namedInWorkbooks, 15);
}
