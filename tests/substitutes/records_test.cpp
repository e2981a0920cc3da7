#include "substitutes_fixture.h"

#include "substitutes/leave_records.h"
#include "substitutes/lesson_plan.h"
#include "support/table_rows.h"

using namespace substitutes;

namespace {

// The records as texts, in ID order, without the ID.
std::vector<QStringList> records()
{
    std::vector<QStringList> rows = testsupport::tableRows("调代课表");
    for (QStringList &row : rows)
        row.removeFirst();
    return rows;
}

GridRows substitutionGrid()
{
    return {leaveHeaders(LeaveMode::Substitute),
            {"1", "高一", "1班", "1", "2", "张三", "语文", "2014/3/10", "李四", "2班", "数学", "2"},
            {"2", "高一", "1班", "2", "3", "张三", "语文", "2014/3/11", "", "", "", ""}};
}

GridRows swapGrid()
{
    return {leaveHeaders(LeaveMode::Swap),
            {"1", "高一", "1班", "3", "2", "张三", "语文", "", "2014/3/12", "李四", "数学", "4", "1", "2014-3-13"}};
}

LeavePeriod period(const QDate &start, const QDate &end, const QString &teacher = "张三")
{
    return {teacher, start, end, "因请病假"};
}

// A save against the week as the saved records leave it, as the window makes it.
SaveResult save(LeaveMode mode, const GridRows &rows, const LeavePeriod &period)
{
    const std::optional<LessonPlan> week = LessonPlan::load();
    return week ? saveLeaveRecords(mode, rows, period, *week) : SaveResult{SaveResult::Failed, "week unreadable"};
}

// The lessons the grids below give away or trade.
class Records : public SubstitutesFixture {
protected:
    void SetUp() override
    {
        lesson("1班", 1, 2, "语文", "张三");
        lesson("1班", 2, 3, "语文", "张三");
        lesson("1班", 3, 2, "语文", "张三");
        lesson("1班", 4, 1, "数学", "李四");
        lesson("2班", 1, 2, "体育", "王五");
        lesson("2班", 1, 4, "体育", "王五");
        start();
    }
};

} // namespace

TEST_F(Records, SubstituteAndSwapRowsBecomeRecords)
{
    const LeavePeriod p = period(QDate(2014, 3, 10), QDate(2014, 3, 11));
    ASSERT_EQ(save(LeaveMode::Substitute, substitutionGrid(), p).status, SaveResult::Saved);
    const auto saved = records();
    ASSERT_EQ(saved.size(), 2u);
    EXPECT_EQ(saved[0], (QStringList{"代课", "高一", "1班", "1", "2", "张三", "语文", "2014-03-10", "李四", "数学", "2班",
                                     "1", "2", "2014-03-10", "因请病假", "2014-03-10", "2014-03-11"}));
    // A row without a substitute keeps its substitute fields empty.
    EXPECT_EQ(saved[1].mid(8, 3), (QStringList{"", "", ""}));

    const LeavePeriod later = period(QDate(2014, 3, 12), QDate(2014, 3, 12));
    const SaveResult swapped = save(LeaveMode::Swap, swapGrid(), later);
    ASSERT_EQ(swapped.status, SaveResult::Saved);
    EXPECT_EQ(records()[2], (QStringList{"调课", "高一", "1班", "3", "2", "张三", "语文", "2014-03-12", "李四", "数学",
                                         "1班", "4", "1", "2014-03-13", "因请病假", "2014-03-12", "2014-03-12"}));
    EXPECT_EQ(swapped.lastIdBefore, 2);
    EXPECT_EQ(savedRecords(LeaveMode::Swap, later, swapped.lastIdBefore)->RecordCount(), 1);
    EXPECT_EQ(savedRecords(LeaveMode::Substitute, later, swapped.lastIdBefore)->RecordCount(), 0);
}

// Another leave of the teacher inside the dates refuses the save; the same leave again
// stores what no record of it arranges yet.
TEST_F(Records, ALeaveAlreadyRecordedInsideThePeriodIsRefusedWhateverItsType)
{
    ASSERT_EQ(save(LeaveMode::Substitute, substitutionGrid(), period(QDate(2014, 3, 3), QDate(2014, 3, 5)))
                  .status,
              SaveResult::Saved);
    struct Case {
        QDate start, end;
        QString teacher;
        SaveResult::Status expected;
    };
    for (const Case &c : std::vector<Case>{{QDate(2014, 3, 1), QDate(2014, 3, 10), "张三", SaveResult::AlreadyRecorded},
                                           {QDate(2014, 3, 1), QDate(2014, 3, 10), "李四", SaveResult::Saved}}) {
        EXPECT_EQ(save(LeaveMode::Swap, swapGrid(), period(c.start, c.end, c.teacher)).status, c.expected)
            << c.start.toString().toStdString();
    }
    // The same leave with the same lessons again: every one has its record.
    EXPECT_EQ(save(LeaveMode::Substitute, substitutionGrid(), period(QDate(2014, 3, 3), QDate(2014, 3, 5))).status,
              SaveResult::AlreadyRecorded);
    // The old leave does not lie inside 4 to 5 March: accepted for a lesson not saved yet.
    GridRows other = substitutionGrid();
    other.erase(other.begin() + 1);
    other[1][col::SubDate] = "2014/3/4";
    EXPECT_EQ(save(LeaveMode::Substitute, other, period(QDate(2014, 3, 4), QDate(2014, 3, 5))).status,
              SaveResult::Saved);
}

TEST_F(Records, ALessonSavedTwiceOrATeacherBookedTwiceIsRefusedNamingTheRecord)
{
    ASSERT_EQ(save(LeaveMode::Substitute, substitutionGrid(), period(QDate(2014, 3, 10), QDate(2014, 3, 11)))
                  .status,
              SaveResult::Saved);
    // An overlapping leave that repeats the lesson of 3/11 (record 2).
    GridRows again = substitutionGrid();
    again.erase(again.begin() + 1);
    SaveResult r = save(LeaveMode::Substitute, again, period(QDate(2014, 3, 11), QDate(2014, 3, 12)));
    EXPECT_EQ(r.status, SaveResult::Conflict);
    EXPECT_TRUE(r.error.contains("编号2")) << r.error.toStdString();

    // 李四 covers 1班 on 3/10 period 2 (record 1): he cannot also cover 2班 then, nor
    // swap into a lesson while 张三 is on leave. 王五's lesson at another period is free.
    GridRows other{leaveHeaders(LeaveMode::Substitute),
                   {"1", "高一", "2班", "1", "2", "王五", "体育", "2014/3/10", "李四", "2班", "数学", "1"}};
    r = save(LeaveMode::Substitute, other, period(QDate(2014, 3, 10), QDate(2014, 3, 10), "王五"));
    EXPECT_EQ(r.status, SaveResult::Conflict);
    EXPECT_TRUE(r.error.contains("李四") && r.error.contains("编号1")) << r.error.toStdString();
    other[1][col::SubTeacher] = "张三";
    other[1][col::Period] = "4";
    r = save(LeaveMode::Substitute, other, period(QDate(2014, 3, 10), QDate(2014, 3, 10), "王五"));
    EXPECT_EQ(r.status, SaveResult::Conflict) << "张三 is on leave that day";
    other[1][col::SubTeacher] = "李四";
    EXPECT_EQ(save(LeaveMode::Substitute, other, period(QDate(2014, 3, 10), QDate(2014, 3, 10), "王五"))
                  .status,
              SaveResult::Saved);
    EXPECT_EQ(records().size(), 3u);

    // A long list: the message names the first rows and how many, its details every one.
    GridRows many{again[0]};
    for (int i = 0; i < 12; ++i)
        many.push_back(again[1]);
    r = save(LeaveMode::Substitute, many, period(QDate(2014, 3, 11), QDate(2014, 3, 12)));
    ASSERT_EQ(r.status, SaveResult::Conflict);
    EXPECT_TRUE(r.error.endsWith("……另有 2 行，全部列在详细信息中。")) << r.error.toStdString();
    ASSERT_EQ(r.details.size(), 12);
    EXPECT_TRUE(r.details.last().startsWith("第12行")) << r.details.last().toStdString();
}

TEST_F(Records, ARowThatDoesNotReadStoresNothing)
{
    GridRows noPartner = swapGrid();
    noPartner.push_back({"2", "高一", "1班", "2", "2", "张三", "语文", "", "2014/3/11", "", "", "", "", ""});
    const SaveResult r = save(LeaveMode::Swap, noPartner, period(QDate(2014, 3, 10), QDate(2014, 3, 11)));
    EXPECT_EQ(r.status, SaveResult::Failed);
    EXPECT_FALSE(r.error.isEmpty());

    GridRows emptyRow{leaveHeaders(LeaveMode::Substitute), QStringList(12, QString())};
    EXPECT_EQ(save(LeaveMode::Substitute, emptyRow, period(QDate(2014, 3, 10), QDate(2014, 3, 11))).status,
              SaveResult::Failed);
    EXPECT_TRUE(records().empty());

    // A grid with its header row only (no lesson in the leave) stores the leave alone,
    // in either mode: a 代课 record without lesson, cover or notice to print.
    for (LeaveMode mode : {LeaveMode::Substitute, LeaveMode::Swap}) {
        const QDate day(2014, 3, mode == LeaveMode::Swap ? 17 : 10);
        EXPECT_EQ(save(mode, {leaveHeaders(mode)}, period(day, day.addDays(1))).status,
                  SaveResult::LeaveOnly);
    }
    const auto stored = records();
    ASSERT_EQ(stored.size(), 2u);
    EXPECT_EQ(stored[0], (QStringList{"代课", "", "", "1", "0", "张三", "", "2014-03-10", "", "", "", "1", "0",
                                      "2014-03-10", "因请病假", "2014-03-10", "2014-03-11"}));
    EXPECT_EQ(stored[1][0], "代课");
    EXPECT_EQ(savedRecords(LeaveMode::Substitute, period(QDate(2014, 3, 10), QDate(2014, 3, 11)), 0)->RecordCount(), 1);
}

// Cells that do not read are named by their columns' headers with what to fill in,
// every one of them in one message, and nothing is stored.
TEST_F(Records, CellsThatDoNotReadAreNamedByTheirHeaders)
{
    const QString pick = "（在“对调人”一列从下拉列表中选对调人，这一格会自动填上）";
    GridRows typedPartner = swapGrid();
    for (int c = col::PartnerSubject; c <= col::NewDate; ++c)
        typedPartner[1][c] = "";
    typedPartner[1][col::Partner] = "王五";
    GridRows typedWeekday = swapGrid();
    typedWeekday[1][col::PartnerWeekday] = "周四";
    GridRows badSubstitution = substitutionGrid();
    badSubstitution[1][col::SubDate] = "3月10日";
    badSubstitution[2][col::Period] = " ";
    struct Case {
        const char *what;
        LeaveMode mode;
        GridRows rows;
        QString error;
    };
    const Case cases[] = {
        {"a partner typed by hand", LeaveMode::Swap, typedPartner,
         "第1行第12列“星期”是空的，请填写星期几（1 至 7 的整数，星期一为 1）" + pick
             + "\n第1行第13列“节数”是空的，请填写第几节（整数）" + pick
             + "\n第1行第14列“新课日期”是空的，请填写“年-月-日”形式的日期" + pick},
        {"a weekday in words", LeaveMode::Swap, typedWeekday,
         "第1行第12列“星期”的“周四”不是整数，请填写星期几（1 至 7 的整数，星期一为 1）" + pick},
        {"a substitution in two rows", LeaveMode::Substitute, badSubstitution,
         "第1行第8列“原日期”的“3月10日”不是日期，请填写“年-月-日”形式的日期\n"
         "第2行第5列“节数”是空的，请填写第几节（整数）"},
    };
    for (const Case &c : cases) {
        const SaveResult r = save(c.mode, c.rows, period(QDate(2014, 3, 10), QDate(2014, 3, 12)));
        EXPECT_EQ(r.status, SaveResult::Failed) << c.what;
        EXPECT_EQ(r.error, c.error) << c.what;
    }
    EXPECT_TRUE(records().empty());
}

TEST_F(Records, QueryFiltersByTypeTeacherClassAndWholeLeave)
{
    auto add = [](const char *type, const char *teacher, const char *cls, const char *partner, const char *partnerClass,
                  const char *from, const char *to) {
        ASSERT_TRUE(testsupport::execute("insert into 调代课表 (调代类型,教师,班级,调课教师,调课班级,请假起始日期,请假结束日期) "
                               "values (?,?,?,?,?,?,?)",
                               {type, teacher, cls, partner, partnerClass, from, to}));
    };
    add("代课", "张三", "1班", "李四", "2班", "2014-03-10", "2014-03-12"); // 1
    add("调课", "王五", "3班", "张三", "3班", "2014-03-10", "2014-03-10"); // 2
    add("代课", "赵六", "2班", "钱七", "1班", "2014-03-09", "2014-03-11"); // 3
    add("代课", "孙八", "4班", "周九", "4班", "2014-03-12", "2014-03-13"); // 4

    auto ids = [](RecordFilter f) {
        QStringList out;
        const platform::RecordsetPtr rs = selectRecords(f);
        for (int r = 0; rs && r < rs->RecordCount(); ++r)
            out << rs->TextAt(r, 0);
        return out.join(',');
    };
    const QDate from(2014, 3, 10), to(2014, 3, 12);
    struct Case {
        RecordFilter filter;
        QString expected;
    };
    for (const Case &c : std::vector<Case>{
             {{"", "", "", from, to}, "1,2"},
             {{"代课", "", "", from, to}, "1"},
             {{"病假", "", "", from, to}, ""},
             {{"", "张三", "", from, to}, "1,2"},
             {{"", "李四", "", from, to}, "1"},
             {{"", "", "2班", from, to}, "1"},
             {{"", "", "1班", QDate(2014, 3, 9), to}, "1,3"},
             {{"", "", "", from, from}, "2"},
             {{"代课", "", "", QDate(2014, 3, 9), QDate(2014, 3, 13)}, "1,3,4"},
         }) {
        EXPECT_EQ(ids(c.filter), c.expected) << c.filter.type.toStdString() << c.filter.teacher.toStdString()
                                             << c.filter.cls.toStdString();
    }

    EXPECT_TRUE(clearRecords());
    EXPECT_EQ(ids({"", "", "", QDate(2000, 1, 1), QDate(2100, 1, 1)}), "");
}

// A teacher renamed in 教师课程 and 课表 can no longer be picked under her old name: the
// leave saved under the new one replaces the old name's records of the same lessons,
// so no lesson stands arranged twice; a record of a teacher still at the school stays.
TEST_F(Records, ALeaveSavedUnderARenamedTeacherReplacesTheOldNamesRecords)
{
    const LeavePeriod monday = period(QDate(2014, 3, 10), QDate(2014, 3, 10));
    GridRows grid = substitutionGrid();
    grid.pop_back();
    ASSERT_EQ(save(LeaveMode::Substitute, grid, monday).status, SaveResult::Saved);
    GridRows other{leaveHeaders(LeaveMode::Substitute),
                   {"1", "高一", "2班", "1", "4", "王五", "体育", "2014/3/10", "", "", "", ""}};
    ASSERT_EQ(save(LeaveMode::Substitute, other, period(QDate(2014, 3, 10), QDate(2014, 3, 10), "王五")).status,
              SaveResult::Saved);

    for (const char *table : {"教师课程", "课表"})
        ASSERT_TRUE(testsupport::execute(QStringLiteral("update %1 set 教师='张九' where 教师='张三'").arg(table)));
    session::school().reload();
    grid[1][col::Teacher] = "张九";
    const SaveResult again = save(LeaveMode::Substitute, grid, period(QDate(2014, 3, 10), QDate(2014, 3, 10), "张九"));
    ASSERT_EQ(again.status, SaveResult::Saved);
    EXPECT_EQ(again.replaced.size(), 1);

    std::vector<QStringList> kept; // 教师, 班级, 原上课日期, 节数 of each record
    for (const QStringList &r : records())
        kept.push_back({r[5], r[2], r[7], r[4]});
    EXPECT_EQ(kept, (std::vector<QStringList>{{"王五", "2班", "2014-03-10", "4"}, {"张九", "1班", "2014-03-10", "2"}}));
}
