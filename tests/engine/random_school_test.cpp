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
#include "session/timetable_store.h"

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
struct Exclusion {
    QString teacher1, teacher2;
    int dayFrom, dayTo, periodFrom, periodTo;
};

// One random school, as rows and as the figures the checks compare with.
struct RandomSchool {
    testsupport::SchoolBuilder rows;
    QHash<QString, int> periods;         // "grade_day" → periods of the day
    QHash<QString, int> weekly;          // "grade_subject" → lessons a week
    QHash<QString, QList<QStringList>> together; // "grade_subject" → the class lists of its 合班 rows
    std::vector<Unavailable> unavailable;
    std::vector<Blocked> blocked;
    std::vector<Exclusion> exclusions;

    // With `overlapping`, combined rows come more often, a grade of three classes may
    // get a second row of a subject sharing classes with the first, and teachers may
    // be excluded from teaching at one time.
    explicit RandomSchool(quint32 seed, bool overlapping = false)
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
                const bool combine = classes.size() >= 2 && pick(0, overlapping ? 1 : 3) == 0;
                int sharing = 0; // the first classes, which share the teacher
                if (combine) {
                    QList<QStringList> lists = {classes.mid(0, 2)};
                    if (overlapping && classes.size() == 3 && pick(0, 1))
                        lists << (pick(0, 1) ? classes : QStringList{classes[0], classes[2]});
                    if (lists.size() == 2 && pick(0, 1))
                        std::swap(lists[0], lists[1]);
                    for (const QStringList &list : lists) {
                        rows.combined(grade, subject, list.join(';'));
                        sharing = std::max(sharing, list.size() == 2 && list[1] == classes[2] ? 3 : int(list.size()));
                    }
                    together[grade + "_" + subject] = lists;
                }
                // A few teachers per subject, shared by classes and grades; combined
                // classes share theirs.
                const QString first = teachers[pick(0, 4)];
                for (int i = 0; i < classes.size(); ++i)
                    rows.teach(grade, classes[i], subject, i < sharing || pick(0, 2) ? first : teachers[pick(0, 4)]);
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
        for (int i = overlapping ? pick(0, 2) : 0; i > 0; --i) {
            const int a = pick(0, 4), b = (a + pick(1, 4)) % 5, d = pick(1, 5), p = pick(1, 4);
            const Exclusion e{teachers[a], teachers[b], d, pick(d, 5), p, pick(p, 4)}; // within the shortest school day
            rows.exclusion(e.teacher1, e.teacher2, e.dayFrom, e.dayTo, e.periodFrom, e.periodTo);
            exclusions.push_back(e);
        }
    }
    // Whether a 合班 row of the grade and subject names both classes.
    bool combined(const QString &grade, const QString &subject, const QString &a, const QString &b) const
    {
        for (const QStringList &list : together.value(grade + "_" + subject))
            if (list.contains(a) && list.contains(b))
                return true;
        return false;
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
            return a.grade == b.grade && a.subject == b.subject && school.combined(a.grade, a.subject, a.cls, b.cls);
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

namespace {

// A lesson of a week as people read it: each part without the blanks around it, so
// that "甲 " is 甲, and a blank teacher is nobody.
struct Read {
    QString key, grade, cls, subject, teacher, status;
    int day, period;
    QString lesson() const { return subject + "_" + teacher + "_" + status; }
    bool isDouble() const { return status == "连堂课"; }
};

QString keyOf(const QString &grade, const QString &cls, int day, int period)
{
    return QStringList{grade, cls, QString::number(day), QString::number(period)}.join('_');
}

std::vector<Read> readWeek(const datastore::Timetable &week)
{
    std::vector<Read> all;
    for (const auto &kv : week) {
        if (kv.second.isEmpty())
            continue;
        const QStringList k = kv.first.split('_'), v = kv.second.split('_');
        all.push_back({kv.first, k[0], k[1], v.value(0).trimmed(), v.value(1).trimmed(), v.value(2).trimmed(),
                       k[2].toInt(), k[3].toInt()});
    }
    return all;
}

// The other half of each double lesson. In a class's day, equal double lessons in
// periods one after the other form a run; the run's first two are one double, its
// next two the next, and the last of a run of odd length has no other half.
QHash<QString, QString> doublePartners(const std::vector<Read> &all)
{
    QHash<QString, const Read *> at;
    for (const Read &l : all)
        at.insert(l.key, &l);
    auto sameAt = [&](const Read &l, int period) {
        const Read *other = at.value(keyOf(l.grade, l.cls, l.day, period));
        return other && other->lesson() == l.lesson() ? other : nullptr;
    };
    QHash<QString, QString> partner;
    for (const Read &first : all) {
        if (!first.isDouble() || sameAt(first, first.period - 1))
            continue; // not the first of a run
        std::vector<const Read *> run{&first};
        while (const Read *next = sameAt(first, run.back()->period + 1))
            run.push_back(next);
        for (size_t i = 0; i + 1 < run.size(); i += 2) {
            partner.insert(run[i]->key, run[i + 1]->key);
            partner.insert(run[i + 1]->key, run[i]->key);
        }
    }
    return partner;
}

// The clash cells of a week counted from the school's own rows: a lesson whose
// teacher (somebody) stands in another class at the same time, unless both are one
// combined lesson of a 合班 row (same grade and subject, a row naming both classes),
// or whose teacher's excluded colleague teaches anywhere at that time. Two double
// lessons that meet are coloured whole: each with its own other half.
QSet<QString> recount(const RandomSchool &school, const datastore::Timetable &week)
{
    const std::vector<Read> all = readWeek(week);
    const QHash<QString, QString> partner = doublePartners(all);
    QSet<QString> out;
    for (const Read &a : all) {
        if (a.teacher.isEmpty())
            continue; // nobody teaches it
        for (const Read &b : all) {
            if (a.teacher != b.teacher || a.day != b.day || a.period != b.period)
                continue;
            if (a.grade == b.grade && a.cls == b.cls)
                continue;
            if (a.grade == b.grade && a.subject == b.subject && school.combined(a.grade, a.subject, a.cls, b.cls))
                continue;
            out.insert(a.key);
            if (a.isDouble() && b.isDouble() && partner.contains(a.key))
                out.insert(partner.value(a.key));
        }
        for (const Exclusion &e : school.exclusions) {
            if (a.day < e.dayFrom || a.day > e.dayTo || a.period < e.periodFrom || a.period > e.periodTo)
                continue;
            const QString colleague = a.teacher == e.teacher1 ? e.teacher2 : a.teacher == e.teacher2 ? e.teacher1 : QString();
            for (const Read &b : all)
                if (!colleague.isEmpty() && b.teacher == colleague && b.day == a.day && b.period == a.period)
                    out.insert(a.key);
        }
    }
    return out;
}

QSet<QString> keySet(const platform::OrderedDict<> &m)
{
    const QStringList keys = m.Keys();
    return QSet<QString>(keys.cbegin(), keys.cend());
}

} // namespace

// Schools with 合班 rows sharing classes and excluded teachers, run and then changed
// by hand as the manual entry stores its rows: lessons typed into classes their
// teachers do not teach, lessons without a teacher, teachers and subjects typed with
// blanks around them, double lessons typed over a day's end and back to back, a
// class's lesson copied into another class. The run's count and the conflict report's
// clash cells are the clash cells recounted from the rows.
TEST_F(RandomSchools, TheReportAndTheCountColourEveryClashAndNothingElse)
{
    ASSERT_TRUE(Module1::ExecuteSql("PRAGMA synchronous = OFF"));
    ASSERT_TRUE(Module1::ExecuteSql("PRAGMA journal_mode = MEMORY"));
    int overlapping = 0, runClashes = 0, typedClashes = 0, breaches = 0;
    int nobodyTogether = 0, typedWithBlanks = 0, doublesBesideAnother = 0;
    for (quint32 seed = 1; seed <= 300; ++seed) {
        SCOPED_TRACE(seed);
        ASSERT_TRUE(Module1::BeginTrans());
        for (const QString &table : kRuleTables + QStringList{"教师互斥"})
            ASSERT_TRUE(Module1::ExecuteSql("delete from " + table));
        ASSERT_TRUE(Module1::CommitTrans());
        const RandomSchool school(seed, true);
        ASSERT_TRUE(school.rows.write());
        for (const auto &lists : school.together)
            overlapping += lists.size() > 1;
        dialogs.clear();
        engine::QuietReporter reporter;
        const engine::RunResult result = session::school().schedule(reporter);
        ASSERT_EQ(result.outcome, engine::RunResult::Outcome::Finished) << dialogs.messages().join(" | ").toStdString();

        // A lesson marked 合班课 stands with another class of one of its rows, taught the
        // same subject by the same teacher: a repair that moved it apart took the mark off.
        const std::vector<Cell> stored = lessons();
        QHash<QString, const Cell *> storedAt;
        for (const Cell &c : stored)
            storedAt.insert(c.key, &c);
        for (const Cell &c : stored) {
            if (c.status != "合班课")
                continue;
            bool together = false;
            for (const QStringList &list : school.together.value(c.grade + "_" + c.subject))
                for (const QString &other : list) {
                    const Cell *o = storedAt.value(keyOf(c.grade, other, c.day, c.period));
                    together = together
                        || (other != c.cls && list.contains(c.cls) && o && o->subject == c.subject && o->teacher == c.teacher);
                }
            EXPECT_TRUE(together) << c.key.toStdString();
        }

        const QSet<QString> afterRun = recount(school, session::school().timetable());
        EXPECT_EQ(keySet(session::school().timetable().Clashes()), afterRun);
        EXPECT_EQ(result.clashCount, afterRun.size());
        runClashes += !afterRun.isEmpty();

        // Changes typed by hand, each stored as the manual entry stores its rows.
        std::mt19937 rng(seed * 7919u);
        auto pick = [&](int from, int to) { return std::uniform_int_distribution<int>(from, to)(rng); };
        const QStringList subjects = {"语文", "数学", "英语", "物理", "自习"}, teachers = {"甲", "乙", "丙", "丁", "戊", "己"};
        const QStringList statuses = {"", "", "连堂课", "合班课"};
        const QStringList nobody = {"", " ", "\u3000"};
        auto typedTeacher = [&]() -> QString {
            switch (pick(0, 7)) {
            case 0:
            case 1: return nobody[pick(0, 2)];
            case 2: return teachers[pick(0, 5)] + " ";
            case 3: return " " + teachers[pick(0, 5)];
            default: return teachers[pick(0, 5)];
            }
        };
        auto typedSubject = [&] { return subjects[pick(0, 4)] + (pick(0, 3) ? "" : " "); };
        QHash<QString, QString> teacherTyped; // key → the teacher last typed there
        auto week = [] { return &session::school().timetable(); };
        // Manual entry puts no lesson at a period the day does not have.
        auto exists = [&](const QString &grade, const QString &cls, int day, int period) {
            return week()->Exists(datastore::Timetable::makeKey(grade, cls, day, period))
                && session::school().rules().DayHasPeriod(grade, day, period);
        };
        for (int edit = pick(2, 10); edit > 0; --edit) {
            const QStringList key = week()->KeyAt(pick(0, week()->Count() - 1)).split('_');
            const QString grade = key[0], cls = key[1];
            const int day = key[2].toInt(), period = key[3].toInt();
            const QString other = week()->KeyAt(pick(0, week()->Count() - 1)).section('_', 1, 1); // maybe of another grade
            const QString subject = typedSubject(), teacher = typedTeacher();
            std::vector<session::StoredLesson> rows;
            auto type = [&](const QString &c, int d, int p, const QString &s, const QString &t, const QString &status) {
                if (!exists(grade, c, d, p))
                    return;
                rows.push_back({grade, c, d, p, s, t, status});
                teacherTyped[keyOf(grade, c, d, p)] = t;
            };
            switch (pick(0, 4)) {
            case 0: // one lesson, now and then the same in another class at that time
                type(cls, day, period, subject, teacher, statuses[pick(0, 3)]);
                if (pick(0, 1))
                    type(other, day, period, subject, teacher, statuses[pick(0, 3)]);
                break;
            case 1: // a double lesson, over the day's end when it starts in its last period
                type(cls, day, period, subject, teacher, "连堂课");
                if (exists(grade, cls, day, period + 1))
                    type(cls, day, period + 1, subject, pick(0, 1) ? teacher : teacher.trimmed(), "连堂课");
                else
                    type(cls, day + 1, 1, subject, teacher, "连堂课");
                break;
            case 2: { // the class's lesson copied into another class of the grade
                const QStringList v = week()->Item(key.join('_')).split('_');
                type(other, day, period, v.value(0), v.value(1), v.value(2));
                break;
            }
            case 3: // two doubles back to back, and now and then one of the teacher's elsewhere beside them
                for (int p = period; p < period + 4; ++p)
                    type(cls, day, p, subject, teacher, "连堂课");
                if (pick(0, 1)) {
                    const int from = period + pick(0, 2);
                    type(other, day, from, subject, teacher, "连堂课");
                    type(other, day, from + 1, subject, teacher, "连堂课");
                }
                break;
            default:
                type(cls, day, period, "", "", "");
            }
            ASSERT_TRUE(session::timetableStore().setLessons(rows));
        }
        const datastore::Timetable &typedWeek = *week();
        const datastore::RuleSet &rules = session::school().rules();
        const QSet<QString> typed = recount(school, typedWeek);
        EXPECT_EQ(keySet(Module2::ClashCells(rules, typedWeek)), typed);
        const auto report = Module2::CheckConflicts(rules, typedWeek);
        for (const QString &key : typed)
            EXPECT_TRUE(report.Exists(key)) << key.toStdString();
        for (const auto &kv : report)
            if (kv.second.startsWith("1_") || kv.second.startsWith("4_")) {
                EXPECT_TRUE(typed.contains(kv.first)) << kv.first.toStdString();
                breaches += kv.second.startsWith("4_");
            }
        typedClashes += !typed.isEmpty();

        // The schools reach the cases typing brings: two lessons without a teacher at
        // one time, a clash of a teacher typed with blanks, a double lesson of a clash
        // beside an equal double that is not its other half.
        const std::vector<Read> all = readWeek(typedWeek);
        const QHash<QString, QString> partner = doublePartners(all);
        QSet<QString> nobodyAt;
        for (const Read &l : all)
            if (l.teacher.isEmpty()) {
                const QString slot = keyOf("", "", l.day, l.period);
                nobodyTogether += nobodyAt.contains(slot);
                nobodyAt.insert(slot);
            }
        for (const Read &l : all) {
            if (!typed.contains(l.key))
                continue;
            typedWithBlanks += teacherTyped.contains(l.key) && teacherTyped.value(l.key) != l.teacher;
            for (const Read &n : all)
                if (l.isDouble() && n.cls == l.cls && n.grade == l.grade && n.day == l.day
                    && std::abs(n.period - l.period) == 1 && n.lesson() == l.lesson() && partner.value(l.key) != n.key)
                    ++doublesBesideAnother;
        }
        if (HasFailure())
            break; // one school's faults are enough to read
    }
    EXPECT_GT(overlapping, 30);
    EXPECT_GT(runClashes, 10);
    EXPECT_GT(typedClashes, 100);
    EXPECT_GT(breaches, 20);
    EXPECT_GT(nobodyTogether, 30);
    EXPECT_GT(typedWithBlanks, 60);
    EXPECT_GT(doublesBesideAnother, 35);
}
