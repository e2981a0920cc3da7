// What a finished run says is judged from 课表 as stored: every 固定科目 row whose
// lesson does not stand at its period and every 合班科目 row whose classes are not
// taught together as often as its rows ask is named, with its table, row and 编号;
// every class off its weekly count is named; no cell is marked 固定科目 or 合班课
// where that is not so; and such a run never ends on a plain "自动排课完成!".

#include "datastore/database.h"
#include "engine/auto_schedule.h"
#include "engine/timetable_audit.h"
#include "engine_fixture.h"
#include "session/school.h"

#include <QHash>
#include <QSet>
#include <functional>
#include <random>

namespace {

struct StoredCell {
    QString subject, teacher, status;
};

// 课表 as stored, by grade, class, weekday and period.
QHash<QString, StoredCell> storedCells()
{
    QHash<QString, StoredCell> cells;
    auto rs = Module1::OpenRecordset("select 年级,班级,星期,节数,科目,教师,状态 from 课表 where 科目<>''");
    for (int r = 0; rs && r < rs->RecordCount(); ++r)
        cells.insert(QStringList{rs->TextAt(r, 0), rs->TextAt(r, 1), rs->TextAt(r, 2), rs->TextAt(r, 3)}.join('|'),
                     {rs->TextAt(r, 4), rs->TextAt(r, 5), rs->TextAt(r, 6)});
    return cells;
}

QString at(const QString &grade, const QString &cls, int day, int period)
{
    return QStringList{grade, cls, QString::number(day), QString::number(period)}.join('|');
}

bool plainFinish(const QString &text) { return text.contains("自动排课完成!\r"); }

class RunAudit : public EngineFixture {
protected:
    // The engine itself, without the check before a user's run: rows that check may
    // come to refuse still meet the audit here.
    engine::RunResult runEngine()
    {
        engine::QuietReporter reporter;
        const auto rules = datastore::RuleSet::Load(Module1::SharedDatabase());
        datastore::Timetable work;
        engine::RunResult result = Module2::AutoSchedule(*rules, work, reporter);
        EXPECT_EQ(result.outcome, engine::RunResult::Outcome::Finished);
        return result;
    }
    // The tiny school: 高二 of two classes, five days of six periods, 语文 6 and 化学 2.
    void tinySchool()
    {
        school.week("高二", {6, 6, 6, 6, 6}, 4, 2)
            .subject("高二", "语文", 6, 0, "主")
            .subject("高二", "化学", 2, 0, "主")
            .teach("高二", "高二1班", "语文", "王语")
            .teach("高二", "高二2班", "语文", "李语")
            .teach("高二", "高二1班", "化学", "张化")
            .teach("高二", "高二2班", "化学", "张化");
    }
};

// Rows that reach lessons yet cannot act as written: each is named, the run does not
// end on a plain 完成, and no moved lesson keeps its 固定科目 mark.
TEST_F(RunAudit, RowsTheTimetableCannotHonourAreNamed)
{
    using Rows = std::function<void(testsupport::SchoolBuilder &)>;
    const struct {
        const char *what;
        Rows rows;
        QStringList named; // pieces of the lines naming the rows
    } cases[] = {
        {"fixed lessons take the combined subject's week",
         [](auto &s) {
             s.fixed("高二", "高二1班", 1, 1, "化学").fixed("高二", "高二1班", 2, 1, "化学").combined("高二", "化学", "高二1班;高二2班");
         },
         {"合班科目表第 1 行（编号 1）（高二 化学）：高二1班、高二2班 的化学由张化老师一起上课 0 次，应为 1 次。"}},
        {"doubles take the combined subject's week",
         [](auto &s) {
             s.subject("高二", "体育", 2, 1)
                 .teach("高二", "高二1班", "体育", "刘体")
                 .teach("高二", "高二2班", "体育", "刘体")
                 .combined("高二", "体育", "高二1班;高二2班");
         },
         {"合班科目表第 1 行（编号 1）（高二 体育）", "一起上课 0 次，应为 1 次"}},
        {"three equal combined rows for a subject of two lessons",
         [](auto &s) {
             for (int i = 0; i < 3; ++i)
                 s.combined("高二", "化学", "高二1班;高二2班");
         },
         {"合班科目表第 1 行（编号 1）、第 2 行（编号 2）、第 3 行（编号 3）（高二 化学）", "一起上课 2 次，应为 3 次"}},
        {"a whole-school fixed row puts one teacher in two classes",
         [](auto &s) { s.fixed("全校", "全校", 1, 1, "化学"); },
         {"固定科目表第 1 行（编号 1）（全校 全校 星期一第1节 化学）", "张化老师这时在"}},
        {"two class rows put one teacher in two classes",
         [](auto &s) { s.fixed("高二", "高二1班", 1, 1, "化学").fixed("高二", "高二2班", 1, 1, "化学"); },
         {"星期一第1节 化学）：化学没有排在这一节", "张化老师这时在"}},
        {"a class row on the period of a whole-school row",
         [](auto &s) { s.fixed("全校", "全校", 1, 1, "语文").fixed("高二", "高二1班", 1, 1, "化学"); },
         {"固定科目表第 1 行（编号 1）（全校 全校 星期一第1节 语文）：语文没有排在这一节，高二1班 这一节是化学"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        for (const char *table : {"每天课时", "科目课时", "教师课程", "固定科目", "合班科目", "教师互斥"})
            Module1::ExecuteSql(QString("delete from %1").arg(table));
        school = testsupport::SchoolBuilder();
        tinySchool();
        c.rows(school);
        ASSERT_TRUE(school.write());
        const engine::RunResult result = runEngine();
        const QString lines = result.rowsNotHonoured.join('\n');
        for (const QString &piece : c.named)
            EXPECT_TRUE(lines.contains(piece)) << lines.toStdString();
        const QString text = engine::statusText(result);
        EXPECT_FALSE(plainFinish(text)) << text.toStdString();
        EXPECT_TRUE(text.contains(result.rowsNotHonoured.value(0))) << text.toStdString();
        EXPECT_TRUE(result.untrueMarks.isEmpty()) << result.untrueMarks.join('\n').toStdString();
        // Every fixed mark stands where a row puts that subject.
        QSet<QString> fixedAt;
        auto fixedRows = Module1::OpenRecordset("select 年级,班级,星期,节次,科目 from 固定科目");
        for (int r = 0; fixedRows && r < fixedRows->RecordCount(); ++r)
            for (const QString cls : {"高二1班", "高二2班"})
                if (fixedRows->TextAt(r, 1) == "全校" || fixedRows->TextAt(r, 1) == cls)
                    fixedAt << at("高二", cls, fixedRows->TextAt(r, 2).toInt(), fixedRows->TextAt(r, 3).toInt()) + '|'
                            + fixedRows->TextAt(r, 4);
        const QHash<QString, StoredCell> cells = storedCells();
        for (auto it = cells.begin(); it != cells.end(); ++it)
            if (it->status == "固定科目")
                EXPECT_TRUE(fixedAt.contains(it.key() + '|' + it->subject)) << it.key().toStdString();
    }
}

// The rows act as written: nothing is named and the run ends on its plain 完成.
TEST_F(RunAudit, HonouredRowsLeaveThePlainFinish)
{
    tinySchool();
    school.fixed("高二", "高二1班", 2, 3, "语文").combined("高二", "化学", "高二1班;高二2班");
    ASSERT_TRUE(school.write());
    const engine::RunResult result = runEngine();
    EXPECT_TRUE(result.rowsNotHonoured.isEmpty()) << result.rowsNotHonoured.join('\n').toStdString();
    EXPECT_TRUE(plainFinish(engine::statusText(result))) << engine::statusText(result).toStdString();
    const QHash<QString, StoredCell> cells = storedCells();
    EXPECT_EQ(cells.value(at("高二", "高二1班", 2, 3)).status, "固定科目");
}

// A grade that 教师课程 spells otherwise than 科目课时 and 每天课时 leaves its classes
// without weekly counts: they are named, and the shortfall of the grade that has no
// day rows is counted from 课表.
TEST_F(RunAudit, ClassesOffTheirWeeklyCountAreNamed)
{
    school.week("高三", {6, 6, 6, 6, 6}, 4, 2)
        .subject("高三", "语文", 5, 0, "主")
        .subject("高一", "语文", 4, 0, "主")
        .teach("高三", "高三1班", "语文", "甲")
        .teach("高3", "1班", "语文", "乙")
        .teach("高3", "2班", "语文", "乙")
        .teach("高一", "高一1班", "语文", "丙");
    ASSERT_TRUE(school.write());
    const engine::RunResult result = runEngine();
    EXPECT_EQ(result.classesWithoutWeekly, QStringList({"年级“高3”的 2 个班（1班、2班）"}));
    ASSERT_EQ(result.gaps.size(), 1u);
    EXPECT_EQ(result.gaps[0].cls, "高一1班");
    EXPECT_EQ(result.gaps[0].missing(), 4);
    const QString text = engine::statusText(result);
    EXPECT_FALSE(plainFinish(text)) << text.toStdString();
    EXPECT_TRUE(text.contains("科目课时表中没有这些班所在的年级，它们的课没有按周课时排：年级“高3”的 2 个班（1班、2班）")) << text.toStdString();
    EXPECT_TRUE(text.contains("未排上 4 节")) << text.toStdString();
}

// Marks of lessons a repair moved: a fixed lesson off its row's period and a combined
// lesson standing apart lose their mark; true marks stay, and a moved fixed lesson
// still taught together keeps the combined mark.
TEST_F(RunAudit, UntrueMarksAreTakenOff)
{
    school.week("高一", {4, 4}, 2, 2)
        .subject("高一", "体育", 2, 0)
        .subject("高一", "语文", 2, 0)
        .teach("高一", "1班", "体育", "P")
        .teach("高一", "2班", "体育", "P")
        .teach("高一", "1班", "语文", "A")
        .teach("高一", "2班", "语文", "B")
        .fixed("高一", "1班", 1, 1, "语文")
        .fixed("高一", "2班", 2, 4, "体育")
        .combined("高一", "体育", "1班;2班");
    start();
    put("1班", 1, 1, "语文_A_固定科目");    // true
    put("2班", 1, 1, "语文_B_固定科目");    // no row fixes 2班 there
    put("1班", 1, 2, "体育_P_合班课");      // together with 2班
    put("2班", 1, 2, "体育_P_合班课");
    put("1班", 2, 3, "体育_P_合班课");      // alone
    put("2班", 2, 3, "语文_B_");
    put("1班", 2, 4, "体育_P_固定科目");    // moved off 2班's row, yet together
    put("2班", 2, 4, "体育_P_固定科目");    // true
    engine::AuditRules audit;
    ASSERT_TRUE(audit.read(Module1::SharedDatabase(), rules()));
    EXPECT_EQ(engine::correctMarks(audit, grid()), 3);
    EXPECT_EQ(cell("1班", 1, 1), "语文_A_固定科目");
    EXPECT_EQ(cell("2班", 1, 1), "语文_B_");
    EXPECT_EQ(cell("1班", 1, 2), "体育_P_合班课");
    EXPECT_EQ(cell("1班", 2, 3), "体育_P_");
    EXPECT_EQ(cell("1班", 2, 4), "体育_P_合班课");
    EXPECT_EQ(cell("2班", 2, 4), "体育_P_固定科目");
    EXPECT_EQ(engine::correctMarks(audit, grid()), 0);
}

} // namespace

namespace {

// A small random school with fixed and combined rows, many of them contradictory:
// fixed rows that put one teacher in two classes at once or two subjects on one
// period, combined rows repeated or left without lessons by fixed ones.
struct AuditedSchool {
    struct Fixed {
        QString grade, cls;
        int day, period;
        QString subject;
    };
    struct Combined {
        QString grade, subject;
        QStringList classes;
    };
    testsupport::SchoolBuilder rows;
    QHash<QString, int> weekly;        // grade|subject
    QHash<QString, QString> teacherOf; // grade|class|subject
    QList<std::pair<QString, QString>> classes;
    std::vector<Fixed> fixed;
    std::vector<Combined> combined;

    explicit AuditedSchool(quint32 seed)
    {
        std::mt19937 rng(seed);
        auto pick = [&](int from, int to) { return std::uniform_int_distribution<int>(from, to)(rng); };
        const QStringList teachers = {"甲", "乙", "丙", "丁"};
        QHash<QString, QStringList> subjectsOf, classesOf;
        QSet<QString> fixedKeys;
        for (const QString grade : QStringList({"高一", "高二"}).mid(0, pick(1, 2))) {
            for (int d = 1; d <= 5; ++d)
                rows.day(grade, d, pick(4, 6), 3, 3);
            for (int i = 1; i <= pick(2, 3); ++i) {
                classesOf[grade] << grade + QString::number(i) + "班";
                classes.append({grade, classesOf[grade].last()});
            }
            for (const QString subject : QStringList({"语文", "数学", "化学", "体育"}).mid(0, pick(2, 4))) {
                const int count = pick(1, 4);
                rows.subject(grade, subject, count, count >= 2 ? pick(0, 1) : 0, pick(0, 1) ? "主" : "副");
                weekly[grade + "|" + subject] = count;
                subjectsOf[grade] << subject;
                const bool shared = pick(0, 1);
                const QString first = teachers[pick(0, 3)];
                for (const QString &cls : classesOf[grade]) {
                    const QString teacher = shared ? first : teachers[pick(0, 3)];
                    rows.teach(grade, cls, subject, teacher);
                    teacherOf[grade + "|" + cls + "|" + subject] = teacher;
                }
            }
        }
        for (int i = pick(0, 3); i > 0; --i) {
            const auto &[grade, cls] = classes[pick(0, int(classes.size()) - 1)];
            const QString subject = subjectsOf[grade][pick(0, int(subjectsOf[grade].size()) - 1)];
            const Fixed f = pick(0, 3) == 0 ? Fixed{"全校", "全校", pick(1, 5), pick(1, 4), subject}
                                            : Fixed{grade, cls, pick(1, 5), pick(1, 4), subject};
            // Two rows of one class and period are refused when the rules load.
            const QString key = QStringList{f.grade, f.cls, QString::number(f.day), QString::number(f.period)}.join('|');
            if (fixedKeys.contains(key))
                continue;
            fixedKeys.insert(key);
            rows.fixed(f.grade, f.cls, f.day, f.period, f.subject);
            fixed.push_back(f);
        }
        for (int i = pick(0, 3); i > 0; --i) {
            Combined c;
            if (!combined.empty() && pick(0, 2) == 0) {
                c = combined.back(); // the same row again
            } else {
                c.grade = classes[pick(0, int(classes.size()) - 1)].first;
                c.subject = subjectsOf[c.grade][pick(0, int(subjectsOf[c.grade].size()) - 1)];
                c.classes = classesOf[c.grade];
                if (c.classes.size() == 3 && pick(0, 1))
                    c.classes.removeAt(pick(0, 2));
            }
            rows.combined(c.grade, c.subject, c.classes.join(';'));
            combined.push_back(c);
        }
        if (pick(0, 3) == 0)
            rows.exclusion(teachers[0], teachers[pick(1, 3)], 1, 5, 1, 4);
    }
};

bool namedLine(const QStringList &lines, const QString &table, int row)
{
    const QString place = QString("第 %1 行（编号 %1）").arg(row);
    for (const QString &line : lines)
        if (line.startsWith(table) && line.section("：", 0, 0).contains(place))
            return true;
    return false;
}

} // namespace

TEST_F(RunAudit, RandomSchoolsNameEveryRowTheirTimetableDoesNotHonour)
{
    ASSERT_TRUE(Module1::ExecuteSql("PRAGMA synchronous = OFF"));
    int fixedOff = 0, combinedOff = 0, withGaps = 0, plain = 0;
    for (quint32 seed = 1; seed <= 300; ++seed) {
        SCOPED_TRACE(seed);
        for (const char *table : {"每天课时", "科目课时", "教师课程", "固定科目", "合班科目", "教师互斥"})
            ASSERT_TRUE(Module1::ExecuteSql(QString("delete from %1").arg(table)));
        const AuditedSchool s(seed);
        ASSERT_TRUE(s.rows.write());
        const engine::RunResult result = runEngine();
        const QString text = engine::statusText(result);
        const QHash<QString, StoredCell> cells = storedCells();
        auto holds = [&](const QString &grade, const QString &cls, int day, int period, const QString &subject,
                         const QString &teacher) {
            const StoredCell c = cells.value(at(grade, cls, day, period));
            return c.subject == subject && (teacher.isNull() || c.teacher == teacher);
        };
        bool anyOff = false;

        // A fixed row is honoured when every class taught its subject has it at the row's period.
        auto targets = [&](const AuditedSchool::Fixed &f) {
            QList<std::pair<QString, QString>> out;
            for (const auto &[grade, cls] : s.classes)
                if ((f.grade == "全校" || (f.grade == grade && f.cls == cls))
                    && s.teacherOf.contains(grade + "|" + cls + "|" + f.subject))
                    out.append({grade, cls});
            return out;
        };
        for (size_t i = 0; i < s.fixed.size(); ++i) {
            const AuditedSchool::Fixed &f = s.fixed[i];
            bool honoured = true;
            for (const auto &[grade, cls] : targets(f))
                honoured = honoured && holds(grade, cls, f.day, f.period, f.subject, QString());
            EXPECT_EQ(namedLine(result.rowsNotHonoured, "固定科目表", int(i) + 1), !honoured)
                << i << "\n" << result.rowsNotHonoured.join('\n').toStdString();
            fixedOff += !honoured;
            anyOff = anyOff || !honoured;
        }
        // Equal combined rows ask for as many lessons of all their classes together, by
        // the first class's teacher.
        for (size_t i = 0; i < s.combined.size(); ++i) {
            const AuditedSchool::Combined &c = s.combined[i];
            QStringList sorted = c.classes;
            sorted.sort();
            int need = 0;
            for (const AuditedSchool::Combined &other : s.combined) {
                QStringList otherSorted = other.classes;
                otherSorted.sort();
                need += other.grade == c.grade && other.subject == c.subject && otherSorted == sorted;
            }
            const QString teacher = s.teacherOf.value(c.grade + "|" + c.classes[0] + "|" + c.subject);
            int got = 0;
            for (int day = 1; day <= 5; ++day)
                for (int period = 1; period <= 6; ++period) {
                    bool all = true;
                    for (const QString &cls : c.classes)
                        all = all && holds(c.grade, cls, day, period, c.subject, teacher);
                    got += all;
                }
            EXPECT_EQ(namedLine(result.rowsNotHonoured, "合班科目表", int(i) + 1), got < need)
                << i << "\n" << result.rowsNotHonoured.join('\n').toStdString();
            combinedOff += got < need;
            anyOff = anyOff || got < need;
        }
        // Marks stand only where they are true.
        for (auto it = cells.cbegin(); it != cells.cend(); ++it) {
            const QStringList k = it.key().split('|');
            const int day = k[2].toInt(), period = k[3].toInt();
            if (it->status == "固定科目") {
                bool fixedHere = false;
                for (const AuditedSchool::Fixed &f : s.fixed)
                    fixedHere = fixedHere
                        || (f.day == day && f.period == period && f.subject == it->subject
                            && targets(f).contains({k[0], k[1]}));
                EXPECT_TRUE(fixedHere) << it.key().toStdString();
            } else if (it->status == "合班课") {
                bool together = false;
                for (const AuditedSchool::Combined &c : s.combined)
                    if (c.grade == k[0] && c.subject == it->subject && c.classes.contains(k[1]))
                        for (const QString &other : c.classes)
                            together = together
                                || (other != k[1] && holds(k[0], other, day, period, it->subject, it->teacher));
                EXPECT_TRUE(together) << it.key().toStdString();
            }
        }
        // Every class off its weekly count is named with its count.
        QHash<QString, int> placed;
        for (auto it = cells.cbegin(); it != cells.cend(); ++it)
            ++placed[it.key().section('|', 0, 1) + "|" + it->subject];
        int off = 0;
        for (const auto &[grade, cls] : s.classes)
            for (auto w = s.weekly.cbegin(); w != s.weekly.cend(); ++w) {
                if (w.key().section('|', 0, 0) != grade)
                    continue;
                const QString subject = w.key().section('|', 1, 1);
                const int n = placed.value(grade + "|" + cls + "|" + subject);
                if (n == w.value())
                    continue;
                ++off;
                bool named = false;
                for (const engine::LessonGap &g : result.gaps)
                    named = named || (g.grade == grade && g.cls == cls && g.subject == subject && g.placed == n
                                      && g.required == w.value());
                EXPECT_TRUE(named) << (cls + " " + subject).toStdString();
            }
        EXPECT_EQ(int(result.gaps.size()), off);
        withGaps += off > 0;
        EXPECT_TRUE(result.untrueMarks.isEmpty());
        // Never a plain 完成 over a row not honoured or a class off its count.
        if (anyOff || off > 0)
            EXPECT_FALSE(plainFinish(text)) << text.toStdString();
        if (!result.rowsNotHonoured.isEmpty())
            EXPECT_TRUE(text.contains(QString("课表没有按下面 %1 处规则排出").arg(result.rowsNotHonoured.size())))
                << text.toStdString();
        plain += plainFinish(text);
        if (HasFailure())
            break;
    }
    // The schools reach the cases the checks are about.
    EXPECT_GT(fixedOff, 20);
    EXPECT_GT(combinedOff, 20);
    EXPECT_GT(withGaps, 10);
    EXPECT_GT(plain, 10);
}
