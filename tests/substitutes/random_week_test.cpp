// A random school, then a few hundred random leaves (whole days or some periods of
// each day, the reasons typed sometimes ending like a range of periods themselves)
// covered or swapped through the window's own buttons and cells, over two weeks, and
// over a term that already holds a term's records. After every save the weeks are
// worked out again from 课表, 调代课表 and the leaves as they were chosen by a replay
// of its own, and they must hold together: nobody in two places, nobody teaching in a period of their
// leave, no lesson given away by someone who no longer held it (two teachers for it,
// or a lesson lost). The notices of each save must name the teachers the week has at
// their lessons.

#include "window_fixture.h"

#include "candidate_text.h"

#include "substitutes/lesson_plan.h"
#include "substitutes/notices.h"
#include "support/term_of_covers.h"

#include "platform/workbook/workbook_reader.h"

#include <QRegularExpression>
#include <array>
#include <map>
#include <random>
#include <set>

using namespace substitutes;

namespace {

const QStringList kTeachers{"赵一", "钱二", "孙三", "李四", "周五", "吴六", "郑七", "王八",
                            "冯九", "陈十", "褚甲", "卫乙", "蒋丙", "沈丁", "韩戊"};
const QStringList kSubjects{"语文", "数学", "英语", "物理", "化学"};
const QStringList kClasses{"1班", "2班", "3班", "4班", "5班", "6班"};

QDate storedDay(const QString &text) { return QDate::fromString(text.left(10), Qt::ISODate); }

struct Leave {
    QDate first, last;
    int firstPeriod = 1, lastPeriod = 99;
};
using Leaves = std::map<QString, std::vector<Leave>>; // by teacher

// The leave of a record written by the tests themselves, whose reasons end in
// "（第3至4节）" only where the leave narrows the day.
Leave storedLeave(const QString &first, const QString &last, const QString &reason)
{
    static const QRegularExpression periods(R"(（第(\d+)(?:至(\d+))?节）$)");
    Leave leave{storedDay(first), storedDay(last)};
    if (const auto m = periods.match(reason); m.hasMatch()) {
        leave.firstPeriod = m.captured(1).toInt();
        leave.lastPeriod = m.captured(2).isEmpty() ? leave.firstPeriod : m.captured(2).toInt();
    }
    return leave;
}

std::vector<QStringList> timetableCells()
{
    std::vector<QStringList> out;
    const platform::RecordsetPtr rs = Module1::OpenRecordset("select 班级,星期,节数,科目,教师 from 课表 order by ID");
    for (int r = 0; rs && r < rs->RecordCount(); ++r)
        out.push_back({rs->TextAt(r, 0), rs->TextAt(r, 1), rs->TextAt(r, 2), rs->TextAt(r, 3), rs->TextAt(r, 4)});
    return out;
}

// The leaves of the records saved so far, read from their reasons: for records that
// the tests wrote themselves.
Leaves storedLeaves()
{
    Leaves out;
    const platform::RecordsetPtr rs =
        Module1::OpenRecordset("select 教师,请假起始日期,请假结束日期,请假原因 from 调代课表 order by ID");
    for (int r = 0; rs && r < rs->RecordCount(); ++r)
        out[rs->TextAt(r, 0)].push_back(storedLeave(rs->TextAt(r, 1), rs->TextAt(r, 2), rs->TextAt(r, 3)));
    return out;
}

// The week as 课表 and the records say, replayed record by record; who is away when,
// as the leaves were chosen.
class Replay {
public:
    explicit Replay(Leaves leaves) : leaves_(std::move(leaves))
    {
        const std::vector<QStringList> cells = timetableCells();
        for (const QStringList &cell : cells) // 班级,星期,节数,科目,教师
            if (!cell[4].isEmpty())
                base_[{cell[0], cell[1].toInt(), cell[2].toInt()}] = cell[4];
        const platform::RecordsetPtr rs = Module1::OpenRecordset(
            "select 调代类型,教师,班级,原上课日期,节数,调课教师,新上课日期,调课节数 from 调代课表 order by ID");
        for (int r = 0; rs && r < rs->RecordCount(); ++r) {
            auto f = [&](int c) { return rs->TextAt(r, c); };
            if (f(4).toInt() <= 0)
                continue; // a leave without lessons
            const Slot own{f(2), storedDay(f(3)), f(4).toInt()};
            misheld += holder(own) != f(1);
            if (f(0) == "调课") {
                const Slot theirs{f(2), storedDay(f(6)), f(7).toInt()};
                misheld += holder(theirs) != f(5);
                changed_[theirs] = f(1);
            }
            changed_[own] = f(5);
        }
    }

    using Slot = std::tuple<QString, QDate, int>; // class, date, period

    QString holder(const Slot &s) const
    {
        if (const auto it = changed_.find(s); it != changed_.end())
            return it->second;
        const auto it = base_.find({std::get<0>(s), std::get<1>(s).dayOfWeek(), std::get<2>(s)});
        return it == base_.end() ? QString() : it->second;
    }
    bool absent(const QString &teacher, const QDate &day, int period) const
    {
        const auto it = leaves_.find(teacher);
        if (it == leaves_.end())
            return false;
        return std::any_of(it->second.begin(), it->second.end(), [&](const Leave &leave) {
            return leave.first <= day && day <= leave.last && leave.firstPeriod <= period
                   && period <= leave.lastPeriod;
        });
    }

    // Teachers in two classes at once, and absent teachers teaching, over the days.
    void check(const QDate &first, const QDate &last)
    {
        for (QDate day = first; day <= last; day = day.addDays(1)) {
            for (int p = 1; p <= 4; ++p) {
                std::set<QString> seen;
                for (const QString &cls : kClasses) {
                    const QString t = holder({cls, day, p});
                    if (t.isEmpty())
                        continue;
                    twoPlaces += !seen.insert(t).second;
                    absentTeaching += absent(t, day, p);
                }
            }
        }
    }
    int total() const { return misheld + twoPlaces + absentTeaching; }

    int misheld = 0; // a record gave away a lesson its teacher did not hold
    int twoPlaces = 0;
    int absentTeaching = 0;

private:
    std::map<std::tuple<QString, int, int>, QString> base_;
    std::map<Slot, QString> changed_;
    Leaves leaves_;
};

// Reasons as users type them, some ending like a range of periods.
const QStringList kReasons{"因请事假", "因请病假", "参加培训（第3节）", "开会（第1至2节）", "因病（第4节）"};

class RandomWeeks : public SubstitutesFixture, public WindowDriver {
protected:
    void SetUp() override
    {
        for (const QString &s : kSubjects)
            school.subject("高一", s, 4, 0, "主");
        // Each subject has three teachers; each class gets one of them, and its cells
        // are filled where that teacher is still free.
        std::map<std::tuple<QString, int, int>, bool> busy;
        for (const QString &cls : kClasses) {
            std::map<QString, QString> teacherOf;
            for (int s = 0; s < kSubjects.size(); ++s)
                teacherOf[kSubjects[s]] = kTeachers[3 * s + int(rng() % 3)];
            for (int d = 1; d <= 5; ++d) {
                for (int p = 1; p <= 4; ++p) {
                    if (rng() % 10 == 0)
                        continue;
                    for (int tries = 0; tries < 5; ++tries) {
                        const QString subject = kSubjects[int(rng() % kSubjects.size())];
                        const QString teacher = teacherOf[subject];
                        if (!busy[{teacher, d, p}]) {
                            busy[{teacher, d, p}] = true;
                            lesson(cls, d, p, subject, teacher);
                            break;
                        }
                    }
                }
            }
        }
        start(kClasses);
        open();
    }

    int pick(int n) { return int(rng() % unsigned(std::max(n, 1))); }

    // One random leave of up to three days within `days` days from `from`, for the
    // whole day or some periods of each day, with a random reason, listed and covered
    // or swapped in the window, then saved. The teacher and the leave as chosen.
    std::pair<QString, Leave> randomLeave(const QDate &from, int days)
    {
        const QString teacher = w->Combo1->itemText(pick(w->Combo1->count()));
        Leave leave;
        leave.first = from.addDays(pick(days));
        leave.last = std::min(leave.first.addDays(pick(3)), from.addDays(days - 1));
        const bool swap = rng() % 5 < 2;
        const QString reason = kReasons[pick(int(kReasons.size()))];
        typedEndings += reason.endsWith("节）");
        w->Combo2->setEditText(reason);
        listLeave(swap ? static_cast<QAbstractButton *>(w->Option4) : w->Option3, teacher, leave.first, leave.last);
        if (rng() % 3 == 0) {
            leave.firstPeriod = 1 + pick(4);
            leave.lastPeriod = leave.firstPeriod + pick(5 - leave.firstPeriod);
            choosePeriods(leave.firstPeriod, leave.lastPeriod);
        }
        const int rows = w->MSFlexGrid2->Rows();
        if (rows > 1 && rng() % 3 != 0)
            click(swap ? w->Command4 : w->Command1);
        // Rows left open get a hand pick from the list, or a typed substitute when the list is empty.
        for (int r = 1; r < rows; ++r) {
            const int column = swap ? col::Partner : col::SubTeacher;
            if (!w->MSFlexGrid2->TextMatrix(r, column).isEmpty() || rng() % 4 == 0)
                continue;
            const QStringList offered = candidate_text::shown(w->CandidateLists).value(r - 1).split('|', Qt::SkipEmptyParts);
            if (!offered.isEmpty())
                editCell(r, column, offered[pick(int(offered.size()))]);
            else if (swap || rng() % 3 != 0)
                continue; // a partner lesson is only ever picked
            else
                editCell(r, column, kTeachers[pick(int(kTeachers.size()))]);
        }
        shell.clear();
        click(swap ? w->Command5 : w->Command2);
        return {teacher, leave};
    }

    // Notices of the save just made whose teachers are not where the week has them.
    int noticesAgainst(const Replay &week)
    {
        if (shell.openedFiles().isEmpty())
            return 0;
        platform::WorkbookReader reader;
        if (!reader.open(shell.openedFiles().last()) || !reader.sheetAt(0))
            return 1;
        const platform::WorkbookSheet &sheet = *reader.sheetAt(0);
        const bool swap = sheet.cell(3, 3).toText() == "调  课  通  知  单";
        // "   1班,星期 3 第 2 节(2014-03-12) 张三 语文"
        static const QRegularExpression lessonLine(R"(^\s*(\S+),星期 (\d) 第 (\d+) 节\((\S+)\) (\S+))");
        static const QRegularExpression swapLine(R"(与您的:\S+, \((\S+)\))");
        static const QRegularExpression periodLine(R"(^星期(\d) 第(\d+) 节)");
        int wrong = 0;
        for (int n = 0;; ++n) {
            const int r = noticeFirstRow(n, swap ? 4 : 3) - 1;
            const QString addressed = sheet.cell(r + 5, 14).toText();
            if (addressed.isEmpty())
                break;
            ++noticesRead;
            const QString to = addressed.section(' ', 0, 0);
            const auto lesson = lessonLine.match(sheet.cell(r + 7, 14).toText());
            if (!lesson.hasMatch()) {
                ++wrong;
                continue;
            }
            const QString cls = lesson.captured(1); // the classes are named with 班, so the notice adds none
            const QDate day = QDate::fromString(lesson.captured(4), Qt::ISODate);
            wrong += week.holder({cls, day, lesson.captured(3).toInt()}) != to;
            if (swap) {
                const auto when = swapLine.match(sheet.cell(r + 9, 14).toText());
                const auto at = periodLine.match(sheet.cell(r + 11, 14).toText());
                wrong += !when.hasMatch() || !at.hasMatch()
                         || week.holder({cls, storedDay(when.captured(1)), at.captured(2).toInt()})
                                != lesson.captured(5);
            }
        }
        return wrong;
    }

    // Saves `leaves` random leaves and checks the weeks after each save.
    void saveLeaves(int leaves, const QDate &from, int days);

    std::mt19937 rng{20261217};
    int noticesRead = 0;
    int typedEndings = 0; // reasons typed ending like a range of periods
};

} // namespace

void RandomWeeks::saveLeaves(int leaves, const QDate &from, int days)
{
    int saved = 0, refused = 0, inconsistent = 0, wrongNotices = 0;
    std::array<int, 3> lastWeek{};
    Leaves chosen = storedLeaves();
    for (int i = 0; i < leaves && !HasFatalFailure(); ++i) {
        const int before = recordCount();
        const auto [teacher, leave] = randomLeave(from, days);
        if (recordCount() == before) {
            ++refused;
            continue;
        }
        ++saved;
        chosen[teacher].push_back(leave);
        Replay week(chosen);
        week.check(from, from.addDays(days + 13));
        EXPECT_EQ(week.total(), 0) << "after leave " << i << ": " << week.misheld << " misheld, " << week.twoPlaces
                                   << " in two places, " << week.absentTeaching << " absent but teaching";
        // The window's own answer finds nothing to object to in the saved records either.
        const std::optional<LessonPlan> plan = LessonPlan::load();
        ASSERT_TRUE(plan);
        EXPECT_EQ(plan->problems(), QStringList()) << "after leave " << i;
        inconsistent = week.total();
        lastWeek = {week.misheld, week.twoPlaces, week.absentTeaching};
        // Reading a workbook back costs a process start: every second save is read.
        if (saved % 2 == 1)
            wrongNotices += noticesAgainst(week);
    }
    const platform::RecordsetPtr partDay =
        Module1::OpenRecordset("select count(*) from 调代课表 where 请假原因 like '%节）'");
    std::cout << "leaves " << leaves << " over " << days << " days, saved " << saved << ", refused " << refused
              << ", records " << recordCount() << " (" << (partDay ? partDay->TextAt(0, 0).toStdString() : "?")
              << " for some periods of the day), reasons typed ending like periods " << typedEndings << ", notices read " << noticesRead << ", inconsistencies "
              << inconsistent << " (" << lastWeek[0] << " lessons given away by a teacher not holding them, "
              << lastWeek[1] << " teachers in two places, " << lastWeek[2] << " absent teachers teaching)"
              << ", notices against the week " << wrongNotices << std::endl;
    EXPECT_EQ(wrongNotices, 0);
    EXPECT_GT(saved, leaves / 3);
    EXPECT_GT(noticesRead, leaves / 6);
}

TEST_F(RandomWeeks, EverySaveLeavesAWeekThatHoldsTogether) { saveLeaves(200, monday, 14); }

TEST_F(RandomWeeks, EverySaveLeavesATermOfRecordsThatHoldsTogether)
{
    // A term's records saved before, then leaves anywhere in the term.
    constexpr int kWeeks = 20;
    ASSERT_TRUE(testsupport::saveTermOfCovers(600, kTeachers, monday, kWeeks));
    saveLeaves(200, monday, 7 * kWeeks);
}
