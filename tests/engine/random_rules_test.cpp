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

class RandomRules : public EngineFixture {};

} // namespace

TEST_F(RandomRules, AThousandRunsScheduleOrNameTheTableAndNeverCrash)
{
    // The runs write often: a test database need not reach the disk each time.
    ASSERT_TRUE(Module1::ExecuteSql("PRAGMA synchronous = OFF"));
    ASSERT_TRUE(Module1::ExecuteSql("PRAGMA journal_mode = MEMORY"));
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
