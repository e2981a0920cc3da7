// Hundreds of random small schools with combined classes, double lessons, days of
// different lengths, days off, and teacher-unavailable and blocked times, each taken
// through a whole run. Every finished run keeps what it can and says what it breaks:
// no class gets more than its weekly count, no lesson stands in a period its day
// lacks, and every lesson in a forbidden time and every clash is counted in the result
// and coloured in the conflict report.

#include "datastore/database.h"
#include "engine/auto_schedule.h"
#include "engine/clashes.h"
#include "engine_fixture.h"
#include "session/school.h"

#include <QHash>
#include <QSet>
#include <random>

namespace {

struct Unavailable {
    QString teacher;
    int dayFrom, dayTo, periodFrom, periodTo;
};
struct Blocked {
    QString grade, cls, subject; // cls may be "全年级"
    int dayFrom, dayTo, periodFrom, periodTo;
};

// One random school, as rows and as the figures the checks compare with.
struct RandomSchool {
    testsupport::SchoolBuilder rows;
    QHash<QString, int> periods;         // "grade_day" → periods of the day
    QHash<QString, int> weekly;          // "grade_subject" → lessons a week
    QHash<QString, QStringList> together; // "grade_subject" → the combined classes
    std::vector<Unavailable> unavailable;
    std::vector<Blocked> blocked;

    explicit RandomSchool(quint32 seed)
    {
        std::mt19937 rng(seed);
        auto pick = [&](int from, int to) { return std::uniform_int_distribution<int>(from, to)(rng); };
        const QStringList subjects = {"语文", "数学", "英语", "物理"};
        const QStringList teachers = {"甲", "乙", "丙", "丁", "戊"};
        const QStringList grades = QStringList({"高一", "高二"}).mid(0, pick(1, 2));
        for (const QString &grade : grades) {
            int room = 0;
            for (int d = 1; d <= 5; ++d) {
                // Now and then a day off, else 4 to 6 periods with a morning of 3 or 4.
                const int n = pick(0, 9) == 0 ? 0 : pick(4, 6);
                const int morning = n == 0 ? 0 : std::min(n, pick(3, 4));
                rows.day(grade, d, n, morning, n - morning);
                periods[grade + "_" + QString::number(d)] = n;
                room += n;
            }
            QStringList classes;
            for (int i = pick(1, 3); i > 0; --i)
                classes.prepend(grade + QString::number(i));
            for (const QString &subject : subjects.mid(0, pick(2, 4))) {
                const int count = std::min(pick(2, 5), room / 4);
                const int doubles = count >= 2 ? pick(0, std::min(2, count / 2)) : 0;
                rows.subject(grade, subject, count, doubles, pick(0, 1) ? "主" : "副");
                weekly[grade + "_" + subject] = count;
                const bool combine = classes.size() >= 2 && pick(0, 3) == 0;
                if (combine) {
                    rows.combined(grade, subject, classes.mid(0, 2).join(';'));
                    together[grade + "_" + subject] = classes.mid(0, 2);
                }
                // A few teachers per subject, shared by classes and grades; combined
                // classes share theirs.
                const QString first = teachers[pick(0, 4)];
                for (int i = 0; i < classes.size(); ++i)
                    rows.teach(grade, classes[i], subject, (combine && i < 2) || pick(0, 2) ? first : teachers[pick(0, 4)]);
            }
            if (pick(0, 2) == 0) {
                const int d = pick(1, 5), p = pick(1, 4);
                const Blocked b{grade, pick(0, 1) ? "全年级" : classes[0], subjects[pick(0, 1)], d, pick(d, 5), p, pick(p, 4)};
                // A block that falls on days off only is refused before the run: keep it out.
                bool onSchoolDay = false;
                for (int day = b.dayFrom; day <= b.dayTo; ++day)
                    onSchoolDay = onSchoolDay || periods.value(grade + "_" + QString::number(day)) > 0;
                if (onSchoolDay) {
                    rows.blocked(b.grade, b.cls, b.subject, b.dayFrom, b.dayTo, b.periodFrom, b.periodTo);
                    blocked.push_back(b);
                }
            }
        }
        for (int i = pick(0, 2); i > 0; --i) {
            const int d = pick(1, 5), p = pick(1, 4); // within the shortest school day
            const Unavailable u{teachers[pick(0, 4)], d, pick(d, 5), p, pick(p, 4)};
            rows.unavailable(u.teacher, u.dayFrom, u.dayTo, u.periodFrom, u.periodTo);
            unavailable.push_back(u);
        }
    }
};

struct Cell {
    QString key, grade, cls, subject, teacher, status;
    int day, period;
};

std::vector<Cell> lessons()
{
    std::vector<Cell> out;
    auto rs = Module1::OpenRecordset("select 年级,班级,星期,节数,科目,教师,状态 from 课表 where 科目<>'' order by ID");
    for (int r = 0; rs && r < rs->RecordCount(); ++r) {
        Cell c{QStringList{rs->TextAt(r, 0), rs->TextAt(r, 1), rs->TextAt(r, 2), rs->TextAt(r, 3)}.join('_'),
               rs->TextAt(r, 0), rs->TextAt(r, 1), rs->TextAt(r, 4), rs->TextAt(r, 5), rs->TextAt(r, 6),
               rs->TextAt(r, 2).toInt(), rs->TextAt(r, 3).toInt()};
        out.push_back(c);
    }
    return out;
}

const QStringList kRuleTables = {"每天课时", "科目课时", "教师课程", "合班科目", "固定不安排", "教师特定安排"};

class RandomSchools : public EngineFixture {};

} // namespace

TEST_F(RandomSchools, FinishedRunsKeepTheRulesOrNameWhatTheyBreak)
{
    ASSERT_TRUE(Module1::ExecuteSql("PRAGMA synchronous = OFF"));
    ASSERT_TRUE(Module1::ExecuteSql("PRAGMA journal_mode = MEMORY"));
    int finished = 0, withBreaches = 0, withClashes = 0;
    for (quint32 seed = 1; seed <= 300; ++seed) {
        SCOPED_TRACE(seed);
        ASSERT_TRUE(Module1::BeginTrans());
        for (const QString &table : kRuleTables)
            ASSERT_TRUE(Module1::ExecuteSql("delete from " + table));
        ASSERT_TRUE(Module1::CommitTrans());
        const RandomSchool school(seed);
        ASSERT_TRUE(school.rows.write());
        dialogs.clear();
        engine::QuietReporter reporter;
        const engine::RunResult result = session::school().schedule(reporter);
        ASSERT_EQ(result.outcome, engine::RunResult::Outcome::Finished) << dialogs.messages().join(" | ").toStdString();
        ++finished;
        const QString status = engine::statusText(result);
        const std::vector<Cell> cells = lessons();
        const auto report = Module2::CheckConflicts(session::school().rules(), session::school().timetable());
        const platform::OrderedDict<> &clashes = session::school().timetable().Clashes();

        QHash<QString, int> placed;
        int unavailable = 0, blocked = 0;
        QHash<QString, std::vector<const Cell *>> bySlot; // teacher, day, period
        for (const Cell &c : cells) {
            EXPECT_LE(c.period, school.periods.value(c.grade + "_" + QString::number(c.day))) << c.key.toStdString();
            ++placed[c.grade + "_" + c.cls + "_" + c.subject];
            bool forbidden = false;
            for (const Unavailable &u : school.unavailable)
                if (u.teacher == c.teacher && u.dayFrom <= c.day && c.day <= u.dayTo && u.periodFrom <= c.period
                    && c.period <= u.periodTo) {
                    ++unavailable;
                    forbidden = true;
                    break;
                }
            for (const Blocked &b : school.blocked)
                if (b.grade == c.grade && (b.cls == c.cls || b.cls == "全年级") && b.subject == c.subject
                    && b.dayFrom <= c.day && c.day <= b.dayTo && b.periodFrom <= c.period && c.period <= b.periodTo) {
                    ++blocked;
                    forbidden = true;
                    break;
                }
            EXPECT_TRUE(!forbidden || report.Exists(c.key)) << c.key.toStdString();
            bySlot[c.teacher + "_" + QString::number(c.day) + "_" + QString::number(c.period)].push_back(&c);
        }
        for (auto it = placed.cbegin(); it != placed.cend(); ++it)
            EXPECT_LE(it.value(), school.weekly.value(it.key().section('_', 0, 0) + "_" + it.key().section('_', 2, 2)))
                << it.key().toStdString();
        EXPECT_EQ(result.lessonsOverPlaced, 0);
        EXPECT_EQ(result.lessonsInUnavailableTime, unavailable);
        EXPECT_EQ(result.lessonsInBlockedTime, blocked);
        EXPECT_EQ(status.contains("节课排在教师不能上课的时间"), unavailable > 0) << status.toStdString();
        EXPECT_EQ(status.contains("节课排在固定不安排的时间"), blocked > 0) << status.toStdString();

        // A clash: one teacher in two classes at once, unless they are combined for the subject.
        auto combined = [&](const Cell &a, const Cell &b) {
            const QStringList list = school.together.value(a.grade + "_" + a.subject);
            return a.grade == b.grade && a.subject == b.subject && list.contains(a.cls) && list.contains(b.cls);
        };
        // The run's clash list names each clash by one cell of each lesson: a double by
        // either of its halves.
        auto listed = [&](const Cell &c) {
            if (clashes.Exists(c.key))
                return true;
            const QString base = c.grade + "_" + c.cls + "_" + QString::number(c.day) + "_";
            const QString value = c.subject + "_" + c.teacher + "_" + c.status;
            for (const int p : {c.period - 1, c.period + 1})
                if (c.status == "连堂课" && clashes.Exists(base + QString::number(p))
                    && session::school().timetable().Item(base + QString::number(p)) == value)
                    return true;
            return false;
        };
        bool clash = false;
        for (const auto &slot : bySlot)
            for (size_t i = 0; i < slot.size(); ++i)
                for (size_t j = i + 1; j < slot.size(); ++j) {
                    const Cell &a = *slot[i], &b = *slot[j];
                    if (combined(a, b)) {
                        // A combined lesson is marked, so that the windows ask before splitting it.
                        EXPECT_FALSE(a.status.isEmpty() || b.status.isEmpty()) << a.key.toStdString() << " "
                                                                               << b.key.toStdString();
                        continue;
                    }
                    if (a.grade == b.grade && a.cls == b.cls)
                        continue;
                    clash = true;
                    EXPECT_TRUE(report.Exists(a.key) && report.Exists(b.key)) << a.key.toStdString() << " " << b.key.toStdString();
                    EXPECT_TRUE(listed(a) || listed(b)) << a.key.toStdString() << " " << b.key.toStdString();
                }
        EXPECT_EQ(result.clashCount, clashes.Count());
        // The run counts the clash cells the conflict report colours, no more, no fewer.
        for (const auto &kv : report)
            if (kv.second.startsWith("1_") || kv.second.startsWith("4_"))
                EXPECT_TRUE(clashes.Exists(kv.first)) << kv.first.toStdString();
        for (const auto &kv : clashes)
            EXPECT_TRUE(report.Exists(kv.first)) << kv.first.toStdString();
        EXPECT_EQ(clash, result.clashCount > 0);
        EXPECT_EQ(status.contains("有冲突"), clash || unavailable + blocked > 0) << status.toStdString();
        withBreaches += unavailable + blocked > 0;
        withClashes += clash;
        if (HasFailure())
            break; // one school's faults are enough to read
    }
    // The schools reach the cases the checks are about.
    EXPECT_EQ(finished, 300);
    EXPECT_GT(withBreaches, 10);
    EXPECT_GT(withClashes, 10);
}
