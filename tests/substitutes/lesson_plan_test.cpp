/*
 * Checks who holds a lesson once saved cover and swap records are laid over the weekly timetable,
 * and how the periods of a leave are kept inside its reason text. Most tests build records in
 * memory with cover() and swap() and pass them one after another to plan.apply(), which returns a
 * list of problems, empty when the record fits what was applied before. The outcome is then read
 * through holder(), absence(), isFree() and classesOf(). Others insert rows into 调代课表 first and
 * load the plan afterwards, so the same judgement runs over stored records. The LeaveReasons tests
 * need no school and work on text and ranges alone.
 */
#include "substitutes_fixture.h"

#include "substitutes/lesson_plan.h"
#include "support/table_rows.h"

using namespace substitutes;

namespace {

// This date really is a Monday, so timetable cells of weekday 1 fall on it, and addDays(1) reaches
// the cells of weekday 2.
const QDate kMonday(2014, 3, 10);

// The leave spans just the lesson's own date and names no periods, so the plan takes the teacher
// as away for that whole day. Callers needing a longer leave change leaveEnd afterwards; an empty
// class with period 0 makes a leave without lessons.
SavedRecord cover(int id, const QString &teacher, const QString &cls, const QDate &date, int period,
                  const QString &substitute)
{
    SavedRecord r;
    r.id = id;
    r.type = "代课";
    r.teacher = teacher;
    r.cls = cls;
    r.date = date;
    r.period = period;
    r.cover = substitute;
    r.leaveStart = r.leaveEnd = date;
    return r;
}

// The partner goes into the cover field and takes the lesson at date and period; in return the
// teacher takes the partner's lesson of the same class at newDate and newPeriod.
SavedRecord swap(int id, const QString &teacher, const QString &cls, const QDate &date, int period,
                 const QString &partner, const QDate &newDate, int newPeriod)
{
    SavedRecord r = cover(id, teacher, cls, date, period, partner);
    r.type = "调课";
    r.newDate = newDate;
    r.newPeriod = newPeriod;
    return r;
}

// Gives "teacher/subject", or "-" where the class has no lesson. A cover changes only the first
// half: 张三/语文 covered by 李四 reads 李四/语文.
QString holder(const LessonPlan &plan, const QString &cls, const QDate &date, int period)
{
    const PlannedLesson *l = plan.lessonAt(cls, date, period);
    return l ? l->teacher + "/" + l->subject : "-";
}

// A failed load becomes an empty plan, so a test fails on its expectations instead of reading an
// empty optional.
LessonPlan loaded() { return LessonPlan::load().value_or(LessonPlan()); }

} // namespace

TEST_F(ExampleSchool, PlanAppliesCoversSwapsAndLeavesInOrder)
{
    LessonPlan plan = loaded();
    EXPECT_EQ(holder(plan, "1班", kMonday, 1), "张三/语文");
    EXPECT_EQ(holder(plan, "1班", kMonday, 4), "钱七/英语");
    EXPECT_EQ(holder(plan, "1班", kMonday.addDays(5), 1), "-");

    // 张三 is away on Monday: 李四 covers 1班, 钱七 swaps with his 3班 lesson.
    EXPECT_TRUE(plan.apply(cover(1, "张三", "1班", kMonday, 1, "李四")).isEmpty());
    // The cover of record 1 holds for 10 March only, so on 17 March 张三 still has 1班 at period 1
    // and cannot take 孙八's 3班 lesson then. Neither end of the swap may move, which the 3班 checks
    // below confirm.
    EXPECT_EQ(plan.apply(swap(2, "张三", "3班", kMonday, 3, "孙八", kMonday.addDays(7), 1)).size(), 1)
        << "张三 teaches 1班 at period 1 of every Monday: said, and the saved swap moves nothing";
    EXPECT_EQ(holder(plan, "1班", kMonday, 1), "李四/语文");
    EXPECT_EQ(holder(plan, "1班", kMonday.addDays(7), 1), "张三/语文") << "the next Monday is untouched";
    EXPECT_EQ(holder(plan, "3班", kMonday, 3), "张三/语文") << "his, unarranged";
    EXPECT_EQ(holder(plan, "3班", kMonday.addDays(7), 1), "孙八/英语");
    // A contradicted record is not dropped: it stays listed here with its own id.
    ASSERT_EQ(plan.untrueRecords().size(), 1u);
    EXPECT_EQ(plan.untrueRecords().front().record.id, 2);
    EXPECT_EQ(plan.classesOf("李四", kMonday, 1), QStringList{"1班"});
    EXPECT_EQ(plan.classesOf("张三", kMonday, 3), QStringList{"3班"});
    // Period 4 is named by no record; the absence comes from the leave dates, which without
    // periods mean the whole day.
    ASSERT_NE(plan.absence("张三", kMonday, 4), nullptr);
    EXPECT_EQ(plan.absence("张三", kMonday.addDays(1), 1), nullptr);
    EXPECT_FALSE(plan.isFree("李四", kMonday, 1));
    EXPECT_TRUE(plan.isFree("李四", kMonday, 3));
    EXPECT_FALSE(plan.isFree("张三", kMonday, 4)) << "away all day, with or without lessons";

    // The lesson 李四 now holds is his to give away when he falls ill.
    EXPECT_TRUE(plan.apply(cover(3, "李四", "1班", kMonday, 1, "王五")).isEmpty());
    EXPECT_EQ(holder(plan, "1班", kMonday, 1), "王五/语文");
}

TEST_F(ExampleSchool, PlanNamesWhatARecordContradicts)
{
    struct Case {
        const char *what;
        std::vector<SavedRecord> before;
        SavedRecord record;
        QString problem; // a part of the one problem expected
    };
    // 钱七 teaches 1班 英语 at period 1 on this day, the lesson the swaps below trade for 张三's Monday
    // one.
    const QDate tuesday = kMonday.addDays(1);
    // Each case is built to break one rule only, because exactly one problem is expected. In the
    // partner lesson traded twice, record 2 gives away the lesson of the following Monday, which
    // is still 张三's, so the clash can only come from Tuesday period 1, already traded by record 1.
    const std::vector<Case> cases{
        {"a lesson covered twice", {cover(1, "张三", "1班", kMonday, 1, "李四")},
         cover(2, "张三", "1班", kMonday, 1, "钱七"), "这节课已有保存的记录(编号1 代课 张三 1班"},
        {"a lesson given away by a swap", {swap(1, "张三", "1班", kMonday, 1, "钱七", tuesday, 1)},
         cover(2, "钱七", "1班", tuesday, 1, "李四"), "这节课已有保存的记录(编号1 调课"},
        {"a partner lesson traded twice", {swap(1, "张三", "1班", kMonday, 1, "钱七", tuesday, 1)},
         swap(2, "张三", "1班", kMonday.addDays(7), 1, "钱七", tuesday, 1), "这节课已有保存的记录(编号1"},
        {"a cover teaching elsewhere by 课表", {}, cover(1, "张三", "1班", kMonday, 1, "李四四"),
         "李四四 此时在2班上数学(2014-03-10 第1节,课表)"},
        {"a cover booked by a record", {cover(1, "张三", "1班", kMonday, 1, "李四")},
         cover(2, "孙八", "3班", kMonday, 1, "李四"), "李四 在 2014-03-10 第1节已有安排(编号1"},
        {"a cover on leave", {cover(1, "张三", "1班", kMonday, 1, "李四")}, cover(2, "钱七", "1班", kMonday, 4, "张三"),
         "张三 2014-03-10 请假(编号1"},
        {"a lesson of someone else by 课表", {}, cover(1, "李四", "1班", kMonday, 1, "王五"),
         "1班 2014-03-10 第1节 是 张三 的 语文 课(课表),不是 李四 的"},
    };
    for (const Case &c : cases) {
        // Applied records stay in a plan, so each case starts from a newly loaded one.
        LessonPlan plan = loaded();
        // The earlier records must fit without a problem; otherwise the one found below could not
        // be put down to the record under test.
        for (const SavedRecord &r : c.before)
            ASSERT_TRUE(plan.apply(r).isEmpty()) << c.what;
        const QStringList problems = plan.apply(c.record);
        ASSERT_EQ(problems.size(), 1) << c.what << ": " << problems.join(" / ").toStdString();
        EXPECT_TRUE(problems.front().contains(c.problem)) << c.what << ": " << problems.front().toStdString();
    }
}

TEST_F(SubstitutesFixture, ACombinedLessonGoesToOneCoverAndSavedProblemsAreKept)
{
    // 甲 teaches 1班 and 2班 together on Monday 1.
    lesson("1班", 1, 1, "语文", "甲");
    lesson("2班", 1, 1, "语文", "甲");
    lesson("3班", 1, 1, "数学", "丙");
    lesson("1班", 1, 2, "数学", "乙");
    start();
    LessonPlan plan = loaded();
    EXPECT_TRUE(plan.apply(cover(1, "甲", "1班", kMonday, 1, "乙")).isEmpty());
    // 乙 is already booked at this time by record 1, yet this is accepted, since both classes are
    // the same combined lesson of 甲. The lesson of 丙 in the next record is a different one and is
    // refused.
    EXPECT_TRUE(plan.apply(cover(2, "甲", "2班", kMonday, 1, "乙")).isEmpty());
    EXPECT_EQ(plan.apply(cover(3, "丙", "3班", kMonday, 1, "乙")).size(), 1) << "乙 is taken by 甲's lesson";

    // A leave without lessons: away that day, nothing moves.
    SavedRecord leave = cover(4, "乙", "", kMonday, 0, "");
    leave.leaveEnd = kMonday.addDays(1);
    EXPECT_TRUE(leave.leaveOnly());
    EXPECT_TRUE(plan.apply(leave).isEmpty());
    EXPECT_FALSE(plan.isFree("乙", kMonday.addDays(1), 3));
    EXPECT_EQ(plan.absence("乙", kMonday, 1)->describe(), "编号4 乙 请假 2014-03-10 至 2014-03-11(无课)");
    // 乙 is on leave on this day but keeps the lesson: a leave without lessons marks the absence
    // and reassigns nothing.
    EXPECT_EQ(holder(plan, "1班", kMonday, 2), "乙/数学");

    // What saved records contradict is kept, naming the record.
    ASSERT_TRUE(testsupport::execute(
        "insert into 调代课表 (调代类型,教师,班级,节数,原上课日期,调课教师,请假起始日期,请假结束日期) values "
        "('代课','甲','1班',1,'2014-03-10','乙','2014-03-10','2014-03-10'),"
        "('代课','丙','3班',1,'2014-03-10','乙','2014-03-10','2014-03-10')"));
    // The records applied above lived only in the other plan, so this one sees just the two
    // inserted rows. The second books 乙 again for another teacher's lesson, and loading still
    // yields a plan that carries the problem.
    const LessonPlan saved = loaded();
    ASSERT_EQ(saved.problems().size(), 1);
    EXPECT_TRUE(saved.problems().front().startsWith("编号2 代课 丙 3班")) << saved.problems().front().toStdString();
}

TEST(LeaveReasons, PeriodsTravelAtTheEndOfTheReasonAndOlderReasonsMeanTheWholeDay)
{
    struct Case {
        QString stored, reason;
        int first, last; // 0 and 0: the whole day
    };
    // Periods are read only from full-width brackets at the very end, counting from 1 and with the
    // first not after the last. Anything else, such as （第4至2节）, remains part of the reason and the
    // leave is for the whole day.
    for (const Case &c : std::vector<Case>{
             {"因请病假（第3至4节）", "因请病假", 3, 4},
             {"因请病假（第2节）", "因请病假", 2, 2},
             {"（第1节）", "", 1, 1},
             {"因请病假", "因请病假", 0, 0},
             {"", "", 0, 0},
             {"开会(第3节)", "开会(第3节)", 0, 0}, // typed by the user, not ours
             {"（第3节）开会", "（第3节）开会", 0, 0},
             {"因病（第4至2节）", "因病（第4至2节）", 0, 0},
             {"因病（第0节）", "因病（第0节）", 0, 0},
         }) {
        const StoredReason read = readReason(c.stored);
        EXPECT_EQ(read.reason, c.reason) << c.stored.toStdString();
        EXPECT_EQ(read.periods.first, c.first) << c.stored.toStdString();
        EXPECT_EQ(read.periods.last, c.last) << c.stored.toStdString();
        EXPECT_EQ(storedReason(read.reason, read.periods), c.stored) << "written back the same";
    }

    struct Chosen {
        int first, last, periods;
        int wantFirst, wantLast;
    };
    // A choice spanning every period is stored as 0 and 0, the same as no choice: 1 to 8 of 8
    // becomes the whole day, while 5 to 8 stays as chosen.
    for (const Chosen &c : std::vector<Chosen>{
             {1, 8, 8, 0, 0}, {0, 0, 8, 0, 0}, {3, 3, 8, 3, 3}, {1, 4, 8, 1, 4}, {5, 8, 8, 5, 8}}) {
        const LeaveRange r = LeaveRange::chosen(c.first, c.last, c.periods);
        EXPECT_EQ(std::pair(r.first, r.last), std::pair(c.wantFirst, c.wantLast)) << c.first << "-" << c.last;
    }
    // Both ends belong to a range, so 3 to 4 and 4 to 6 meet in period 4. A default range is the
    // whole day and therefore meets period 1.
    EXPECT_TRUE(LeaveRange({3, 4}).overlaps({4, 6}));
    EXPECT_FALSE(LeaveRange({3, 4}).overlaps({1, 2}));
    EXPECT_TRUE(LeaveRange().overlaps({1, 1}));
}

// Whatever the user types as the reason, the periods read back are the ones chosen: a
// whole-day reason that ends like "（第3节）" stays a whole day, and a typed end mark is
// taken out.
TEST(LeaveReasons, NoTypedReasonForgesOrHidesThePeriods)
{
    const QString end(kReasonEnd);
    for (const QString &typed : {QString("参加培训（第3节）"), QString("开会（第1至4节）"), QString("因病（第3节）\n"),
                                 QString("（第2节）"), QString("开会") + end, QString("开会（第3节）") + end,
                                 end + "（第3节）", QString("因请事假"), QString()}) {
        // The text expected back is the typed one with every end mark removed, wherever it stood;
        // brackets typed by the user must survive.
        QString meant = typed;
        meant.remove(kReasonEnd);
        for (const LeaveRange &periods : {LeaveRange(), LeaveRange{3, 3}, LeaveRange{2, 4}}) {
            const QString stored = storedReason(typed, periods);
            const StoredReason read = readReason(stored);
            EXPECT_EQ(read.reason, meant) << stored.toStdString();
            EXPECT_EQ(std::pair(read.periods.first, read.periods.last), std::pair(periods.first, periods.last))
                << stored.toStdString();
            // The shown text carries no end mark and adds brackets only for chosen periods, so a
            // whole-day 参加培训（第3节） is shown exactly as typed.
            EXPECT_EQ(shownReason(stored), meant + (periods.wholeDay() ? QString() : "（" + periods.text() + "）"));
        }
    }
    EXPECT_EQ(storedReason("因请事假", {}), "因请事假") << "a plain reason is stored as typed";
}

TEST_F(ExampleSchool, ASavedLeaveForSomePeriodsKeepsTheTeacherForTheOthers)
{
    // 张三's 3班 lesson in period 3 covered for that period alone; 孙八 away all day
    // by a record written before leaves could name periods.
    ASSERT_TRUE(testsupport::execute(
        "insert into 调代课表 (调代类型,教师,班级,节数,原上课日期,调课教师,请假原因,请假起始日期,请假结束日期) values "
        "('代课','张三','3班',3,'2014-03-10','李四','因请事假（第3节）','2014-03-10','2014-03-10'),"
        "('代课','孙八','3班',1,'2014-03-10','','因请事假','2014-03-10','2014-03-10')"));
    const LessonPlan plan = loaded();
    // The empty 调课教师 in 孙八's record leaves his lesson uncovered, which is not a contradiction.
    EXPECT_EQ(plan.problems(), QStringList());
    EXPECT_EQ(holder(plan, "1班", kMonday, 1), "张三/语文") << "his lesson outside the leave stays his";
    EXPECT_EQ(holder(plan, "3班", kMonday, 3), "李四/语文");
    EXPECT_NE(plan.absence("张三", kMonday, 3), nullptr);
    // The reason ends in （第3节）, so unlike the leaves built by cover() this one leaves 张三 present
    // in period 2.
    EXPECT_EQ(plan.absence("张三", kMonday, 2), nullptr);
    EXPECT_TRUE(plan.isFree("张三", kMonday, 2)) << "free to cover outside his leave";
    for (int p = 1; p <= 4; ++p)
        EXPECT_FALSE(plan.isFree("孙八", kMonday, p)) << "a reason without periods: the whole day, period " << p;
}
