// The window lists, offers and saves from the week as the saved records leave it.

#include "candidate_text.h"
#include "window_fixture.h"

#include "platform/twips.h"
#include "platform/workbook/workbook_reader.h"
#include "session/timetable_store.h"
#include "substitutes/notices.h"
#include "substitutes/plan_judgement.h"
#include "support/table_rows.h"
#include "support/term_of_covers.h"

#include <QRadioButton>
#include <ctime>
#include <iostream>

using namespace substitutes;
using candidate_text::shown;

namespace {

// 1班: 张三 语文 Mon 1, 李四 数学 Mon 2, 钱七 英语 Tue 1, 姜永刚 体育 Wed 1 (no Monday
// lesson). 2班: 罗嘉怡 数学 Mon 1. 3班: 孙八 英语 Mon 1 and Tue 2, nobody else.
class WeekFaults : public SubstitutesFixture, public WindowDriver {
protected:
    void SetUp() override
    {
        for (const char *s : {"语文", "数学", "英语", "体育"})
            school.subject("高一", s, 4, 0, "主");
        lesson("1班", 1, 1, "语文", "张三");
        lesson("1班", 1, 2, "数学", "李四");
        lesson("1班", 2, 1, "英语", "钱七");
        lesson("1班", 3, 1, "体育", "姜永刚");
        lesson("2班", 1, 1, "数学", "罗嘉怡");
        lesson("3班", 1, 1, "英语", "孙八");
        lesson("3班", 2, 2, "英语", "孙八");
        start();
        open();
    }

    // Lists the teacher's one-day leave, lets the automatic proposal or the hand pick
    // fill it and saves it.
    void saveCover(const QString &teacher, const QDate &day, const QString &pick = {})
    {
        listLeave(w->Option3, teacher, day, day);
        if (pick.isEmpty())
            click(w->Command1);
        else
            editCell(1, col::SubTeacher, pick);
        click(w->Command2);
    }
    void saveSwap(const QString &teacher, const QDate &day, const QString &pick)
    {
        listLeave(w->Option4, teacher, day, day);
        editCell(1, col::Partner, pick);
        click(w->Command5);
    }
    QStringList listedLessons() const
    {
        QStringList out;
        for (int r = 1; r < w->MSFlexGrid2->Rows(); ++r)
            out << gridRow(w->MSFlexGrid2, r).mid(col::Class, 5).join(' ');
        return out;
    }
};

} // namespace

TEST_F(WeekFaults, ABookedSubstituteWhoFallsIllHasTheCoveredLessonListed)
{
    saveCover("张三", monday);
    ASSERT_EQ(gridRow(w->MSFlexGrid2, 1)[col::SubTeacher], "姜永刚");
    ASSERT_EQ(dialogs.messages().last(), "保存资料完成!");

    listLeave(w->Option3, "姜永刚", monday, monday);
    EXPECT_EQ(listedLessons(), QStringList{"1班 1 1 姜永刚 语文"});
    EXPECT_EQ(shown(w->CandidateLists), QStringList{"钱七-1班-英语-0|李四-1班-数学-1"});
    EXPECT_EQ(w->MSFlexGrid1->TextMatrix(1, 1), "1班\r\n语文") << "his week shows the lesson he took over";
    click(w->Command1);
    click(w->Command2);
    EXPECT_EQ(dialogs.messages().last(), "保存资料完成!");
    EXPECT_EQ(recordCount(), 2);
}

TEST_F(WeekFaults, ALessonGivenAwayByASwapIsListedForItsNewTeacherOnly)
{
    saveSwap("张三", monday, "钱七-英语-2-1");
    ASSERT_EQ(dialogs.messages().last(), "保存资料完成!");
    const QDate tuesday = monday.addDays(1);

    listLeave(w->Option3, "钱七", tuesday, tuesday);
    EXPECT_TRUE(listedLessons().isEmpty());
    listLeave(w->Option3, "张三", tuesday, tuesday);
    EXPECT_EQ(listedLessons(), QStringList{"1班 2 1 张三 语文"});
    click(w->Command1);
    click(w->Command2);
    EXPECT_EQ(dialogs.messages().last(), "保存资料完成!");
}

TEST_F(WeekFaults, APartnerLessonIsTradedOnce)
{
    saveSwap("张三", monday, "钱七-英语-2-1");
    listLeave(w->Option4, "李四", monday, monday);
    ASSERT_EQ(listedLessons(), QStringList{"1班 1 2 李四 数学"});
    // 钱七's Tuesday lesson is 张三's now; 张三 is away on Monday.
    EXPECT_EQ(shown(w->CandidateLists), QStringList{"姜永刚-体育-3-1"});
    click(w->Command4);
    EXPECT_EQ(gridRow(w->MSFlexGrid2, 1).mid(col::Partner, 4), (QStringList{"姜永刚", "体育", "3", "1"}));
}

TEST_F(WeekFaults, ALeaveWithoutLessonsIsStoredAndKeepsTheTeacherFromCovering)
{
    listLeave(w->Option3, "姜永刚", monday, monday);
    ASSERT_EQ(w->MSFlexGrid2->Rows(), 1);
    click(w->Command2);
    const QString said = dialogs.messages().last();
    EXPECT_TRUE(said.startsWith("保存资料完成!") && said.contains("没有课程") && said.contains("请假记录")
                && said.contains(monday.toString(Qt::ISODate)))
        << said.toStdString();
    const platform::RecordsetPtr rs = Module1::OpenRecordset("select 调代类型,教师,节数,请假起始日期 from 调代课表");
    ASSERT_EQ(rs->RecordCount(), 1);
    EXPECT_EQ(QStringList({rs->TextAt(0, 0), rs->TextAt(0, 1), rs->TextAt(0, 2), rs->TextAt(0, 3).left(10)}),
              (QStringList{"代课", "姜永刚", "0", monday.toString(Qt::ISODate)}));
    EXPECT_TRUE(shell.openedFiles().isEmpty()) << "no notice for a leave without lessons";

    listLeave(w->Option3, "张三", monday, monday);
    EXPECT_EQ(shown(w->CandidateLists), QStringList{"钱七-1班-英语-0|李四-1班-数学-1"});
    // The same leave again is refused as before.
    listLeave(w->Option3, "姜永刚", monday, monday);
    click(w->Command2);
    EXPECT_EQ(dialogs.messages().last(), "此教师在时间段有保存请假资料,无法重复保存!");
}

TEST_F(WeekFaults, ATypedSubstituteWhoTeachesThenOrIsAwayIsRefusedNamingTheLesson)
{
    saveCover("张三", monday);
    ASSERT_EQ(recordCount(), 1);
    struct Case {
        QString typed, because;
    };
    for (const Case &c : {Case{"罗嘉怡", "罗嘉怡 此时在2班上数学(" + monday.toString(Qt::ISODate) + " 第1节,课表)"},
                          Case{"张三", "张三 " + monday.toString(Qt::ISODate) + " 请假(编号1"}}) {
        // 孙八's 3班 lesson has no candidate: the name is typed in.
        listLeave(w->Option3, "孙八", monday, monday);
        ASSERT_TRUE(w->CandidateLists.at(0).empty());
        editCell(1, col::SubTeacher, c.typed);
        ASSERT_EQ(gridRow(w->MSFlexGrid2, 1)[col::SubTeacher], c.typed);
        click(w->Command2);
        const QString said = dialogs.messages().last();
        EXPECT_TRUE(said.contains("第1行 3班 " + monday.toString(Qt::ISODate) + " 第1节") && said.contains(c.because))
            << said.toStdString();
        EXPECT_EQ(recordCount(), 1) << c.typed.toStdString();
    }
}

namespace {

// 3班 on Monday: 孙八 英语 1 and 3, 周九 数学 2 and 4.
class PartDayLeave : public SubstitutesFixture, public WindowDriver {
protected:
    void SetUp() override
    {
        for (const char *s : {"数学", "英语"})
            school.subject("高一", s, 4, 0, "主");
        lesson("3班", 1, 1, "英语", "孙八");
        lesson("3班", 1, 2, "数学", "周九");
        lesson("3班", 1, 3, "英语", "孙八");
        lesson("3班", 1, 4, "数学", "周九");
        start();
        open();
    }

    // Lists the teacher's Monday leave in 代课 mode for periods first to last.
    void listPeriods(const QString &teacher, int first, int last)
    {
        listLeave(w->Option3, teacher, monday, monday);
        choosePeriods(first, last);
    }
    QStringList listedPeriods() const
    {
        QStringList out;
        for (int r = 1; r < w->MSFlexGrid2->Rows(); ++r)
            out << w->MSFlexGrid2->TextMatrix(r, col::Period);
        return out;
    }
};

} // namespace

TEST_F(PartDayLeave, ALeaveForSomePeriodsKeepsTheTeacherForTheOthers)
{
    listPeriods("孙八", 3, 3);
    ASSERT_EQ(listedPeriods(), QStringList{"3"});
    click(w->Command1);
    ASSERT_EQ(gridRow(w->MSFlexGrid2, 1)[col::SubTeacher], "周九");
    click(w->Command2);
    ASSERT_EQ(dialogs.messages().last(), "保存资料完成!");
    const platform::RecordsetPtr rs = Module1::OpenRecordset("select 请假原因 from 调代课表");
    EXPECT_EQ(rs->TextAt(0, 0), "因请事假（第3节）") << "the periods travel with the reason";

    // He is at school in period 2: offered to cover 周九's lesson then.
    listPeriods("周九", 2, 2);
    ASSERT_EQ(listedPeriods(), QStringList{"2"});
    EXPECT_EQ(shown(w->CandidateLists), QStringList{"孙八-3班-英语-1"});

    // His period-1 lesson stayed his and can be recorded now; period 3 cannot be again.
    listPeriods("孙八", 1, 1);
    ASSERT_EQ(listedPeriods(), QStringList{"1"});
    click(w->Command1);
    shell.clear();
    click(w->Command2);
    EXPECT_EQ(dialogs.messages().last(), "保存资料完成!");
    EXPECT_EQ(recordCount(), 2);
    // Its notice is for that lesson alone, the reason as typed.
    ASSERT_EQ(shell.openedFiles().size(), 1);
    platform::WorkbookReader reader;
    ASSERT_TRUE(reader.open(shell.openedFiles().front()));
    EXPECT_EQ(reader.sheetAt(0)->cell(5, 14).toText(), "周九 老师：");
    EXPECT_EQ(reader.sheetAt(0)->cell(9, 14).toText(), "因请事假，请您代上 英语 。");
    EXPECT_EQ(reader.sheetAt(0)->cell(19, 14).toText(), "") << "the period-3 record had its notice already";
    listPeriods("孙八", 3, 4);
    click(w->Command2);
    EXPECT_EQ(dialogs.messages().last(), "此教师在时间段有保存请假资料,无法重复保存!");
    EXPECT_EQ(recordCount(), 2);
}

// A reason typed to end like a range of periods does not narrow a whole-day leave:
// the teacher is away all day, neither offered nor taken as a cover.
TEST_F(PartDayLeave, AWholeDayLeaveWhoseTypedReasonEndsLikePeriodsKeepsTheTeacherAway)
{
    w->Combo2->setEditText("参加培训（第3节）");
    listLeave(w->Option3, "孙八", monday, monday);
    ASSERT_EQ(listedPeriods(), (QStringList{"1", "3"}));
    click(w->Command1);
    click(w->Command2);
    ASSERT_EQ(dialogs.messages().last(), "保存资料完成!");

    // 周九 took over periods 1 and 3; 孙八 is away in periods 2 and 4 too.
    listLeave(w->Option3, "周九", monday, monday);
    ASSERT_EQ(listedPeriods(), (QStringList{"1", "2", "3", "4"}));
    EXPECT_EQ(shown(w->CandidateLists), (QStringList{"", "", "", ""}));
    editCell(2, col::SubTeacher, "孙八");
    click(w->Command2);
    EXPECT_TRUE(dialogs.messages().last().startsWith("与当天的课程或已保存的调代记录冲突,无法保存!"))
        << dialogs.messages().last().toStdString();
    EXPECT_EQ(recordCount(), 2);

    // The records list the reason as it was typed.
    click(w->Option5);
    w->DTPicker4->SetValue(monday.addDays(7));
    click(w->cmdFind);
    ASSERT_EQ(w->MSFlexGrid2->Rows(), 3);
    EXPECT_EQ(w->MSFlexGrid2->TextMatrix(0, 15), "请假原因");
    EXPECT_EQ(w->MSFlexGrid2->TextMatrix(1, 15), "参加培训（第3节）");
}

TEST_F(PartDayLeave, ATermOfRecordsCostsAChoiceOfTeacherNoMoreThanAFewRecords)
{
    // The fastest of a few choices of the same teacher, after the first one.
    const auto fastest = [this](int records) {
        EXPECT_TRUE(Module1::ExecuteSql("delete from 调代课表"));
        // Colleagues from other grades help out: enough free teachers for a term of covers.
        QStringList covers{"孙八", "周九"};
        for (int t = 1; t <= 60; ++t)
            covers << QStringLiteral("外%1").arg(t);
        EXPECT_TRUE(testsupport::saveTermOfCovers(records, covers, monday, 20));
        open();
        // The thread's own processor time, so that a busy machine (other builds and
        // tests beside this one) does not pass for work done by the choice.
        const auto cpuMs = [] {
            timespec now{};
            clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
            return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
        };
        double best = 1e9;
        for (int run = 0; run < 6; ++run) {
            const double start = cpuMs();
            listLeave(w->Option3, "孙八", monday, monday.addDays(4));
            if (run > 0)
                best = std::min(best, cpuMs() - start);
        }
        return best;
    };
    const double few = fastest(25);
    const double many = fastest(3000);
    std::cout << "choosing a teacher: " << few << " ms with 25 records, " << many << " ms with 3000" << std::endl;
    EXPECT_LT(many, 3 * few + 5);
}

// A substitute typed by hand is a teacher of the school with the row's class and
// subject, or is refused naming the cell; nothing is taken apart at "-".
TEST_F(WeekFaults, ATypedSubstituteIsLookedUpAsATeacherOrRefusedNamingTheCell)
{
    struct Case {
        QString typed;
        QString said; // a part of the refusal; empty when taken
    };
    const std::vector<Case> cases{
        {"2026-01-05", "第1行 代课人 “2026-01-05”: 不是本校教师"},
        {"李四-1班-数学-1", "第1行 代课人 “李四-1班-数学-1”: 不是本校教师"},
        {"李_数", "第1行 代课人: “李_数”中有“_”"},
        {QString("李四") + QChar(1), "第1行 代课人: “李四<U+0001>”中有控制字符"},
        {" 李四 ", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        // 孙八's 3班 lesson has no candidate: the name is typed in.
        listLeave(w->Option3, "孙八", monday, monday);
        ASSERT_TRUE(w->CandidateLists.at(0).empty());
        dialogs.clear();
        editCell(1, col::SubTeacher, c.typed);
        const QStringList proposal = gridRow(w->MSFlexGrid2, 1).mid(col::SubTeacher);
        if (!c.said.isEmpty()) {
            ASSERT_FALSE(dialogs.messages().isEmpty());
            EXPECT_TRUE(dialogs.messages().last().contains(c.said)) << dialogs.messages().last().toStdString();
            EXPECT_EQ(proposal, QStringList(4, QString()));
            continue;
        }
        EXPECT_TRUE(dialogs.messages().isEmpty());
        EXPECT_EQ(proposal, (QStringList{"李四", "3班", "英语", "1"}));
        click(w->Command2);
        EXPECT_EQ(testsupport::tableRows("调代课表").size(), 1u);
        const platform::RecordsetPtr rs =
            Module1::OpenRecordset("select 调课教师,调课班级,调课科目 from 调代课表 where 教师='孙八'");
        ASSERT_TRUE(rs && rs->RecordCount() == 1);
        EXPECT_EQ((QStringList{rs->TextAt(0, 0), rs->TextAt(0, 1), rs->TextAt(0, 2)}), (QStringList{"李四", "3班", "英语"}));
    }
}

// Opening the substitute's list and leaving it without a pick keeps the proposal's
// record: the candidate's own class and subject, not the missed lesson's.
TEST_F(WeekFaults, LeavingTheSubstituteListWithoutAPickKeepsTheProposal)
{
    listLeave(w->Option3, "张三", monday, monday);
    click(w->Command1);
    const QStringList proposed = gridRow(w->MSFlexGrid2, 1).mid(col::SubTeacher);
    ASSERT_EQ(proposed, (QStringList{"姜永刚", "1班", "体育", "0"}));

    platform::FlexGrid *grid = w->MSFlexGrid2;
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, grid->cellRect(1, col::SubTeacher).center());
    settle();
    ASSERT_NE(grid->findChild<QComboBox *>(), nullptr);
    EXPECT_TRUE(grid->commitEdit());
    settle();
    EXPECT_EQ(gridRow(w->MSFlexGrid2, 1).mid(col::SubTeacher), proposed);

    click(w->Command2);
    const platform::RecordsetPtr rs =
        Module1::OpenRecordset("select 调课教师,调课班级,调课科目 from 调代课表 where 教师='张三'");
    ASSERT_TRUE(rs && rs->RecordCount() == 1);
    EXPECT_EQ((QStringList{rs->TextAt(0, 0), rs->TextAt(0, 1), rs->TextAt(0, 2)}), (QStringList{"姜永刚", "1班", "体育"}));
}

// Records without a substitute have nothing to notify: no empty workbook is opened.
TEST_F(WeekFaults, NoticesOfRecordsWithoutCoverSayThereIsNothingToNotify)
{
    listLeave(w->Option3, "孙八", monday, monday);
    ASSERT_TRUE(w->CandidateLists.at(0).empty());
    shell.clear();
    click(w->Command2);
    ASSERT_EQ(recordCount(), 1);
    EXPECT_TRUE(dialogs.messages().last().startsWith("没有代课")) << dialogs.messages().last().toStdString();
    EXPECT_TRUE(shell.openedFiles().isEmpty());

    click(w->Option5);
    w->Combo5->setEditText("代课");
    w->DTPicker3->SetValue(monday);
    w->DTPicker4->SetValue(monday);
    click(w->cmdFind);
    ASSERT_TRUE(w->cmdPrint->isEnabled());
    dialogs.clear();
    click(w->cmdPrint);
    ASSERT_FALSE(dialogs.messages().isEmpty());
    EXPECT_TRUE(dialogs.messages().last().startsWith("没有代课"));
    EXPECT_TRUE(shell.openedFiles().isEmpty());
}

// A cover saved, then its lesson moved by a swap in 课表: the lesson now there is listed
// for its teacher's leave, and the query and the notice mark the record with why; the
// query adds the lesson of the leave that no record arranges now.
TEST_F(WeekFaults, ARecordWhoseLessonMovedIsMarkedAndHidesNothing)
{
    saveCover("张三", monday, "李四-1班-数学-1");
    ASSERT_EQ(recordCount(), 1);
    ASSERT_TRUE(session::timetableStore().swap("高一", "1班", 1, 1, 1, 2));

    listLeave(w->Option3, "李四", monday, monday);
    EXPECT_EQ(listedLessons(), QStringList{"1班 1 1 李四 数学"});

    click(w->Option5);
    w->Combo5->setEditText("代课");
    w->DTPicker3->SetValue(monday);
    w->DTPicker4->SetValue(monday);
    // Narrower than the mark's one line, as a long mark is beside the window's grid.
    w->MSFlexGrid2->resize(400, w->MSFlexGrid2->height());
    click(w->cmdFind);
    const int mark = w->MSFlexGrid2->Cols() - 1;
    EXPECT_EQ(w->MSFlexGrid2->TextMatrix(0, mark), "课表核对");
    const QString why = "1班 " + monday.toString(Qt::ISODate) + " 第1节 是 李四 的 数学 课(课表),不是 张三 的 语文 课";
    EXPECT_EQ(w->MSFlexGrid2->TextMatrix(1, mark),
              why + "; 请假中有课程没有安排: 1班 语文 " + monday.toString(Qt::ISODate) + " 第2节");
    // The grid scrolls by whole columns: the mark stands whole in sight beside the ID,
    // wrapped in a taller row.
    EXPECT_LE(w->MSFlexGrid2->ColWidth(0) + w->MSFlexGrid2->ColWidth(mark),
              platform::pixelsToTwips(w->MSFlexGrid2->viewport()->width()));
    EXPECT_GT(w->MSFlexGrid2->RowHeight(1), w->MSFlexGrid2->RowHeight(0));
    shell.clear();
    click(w->cmdPrint);
    ASSERT_EQ(shell.openedFiles().size(), 1);
    platform::WorkbookReader reader;
    ASSERT_TRUE(reader.open(shell.openedFiles().front()));
    EXPECT_EQ(reader.sheetAt(0)->cell(1, 2).toText(), untrueMark(why));
}

namespace {

// 张三 teaches 1班 and 李四 2班 in periods 1 to 4 of Monday to Wednesday: twelve
// lessons each, at the same times.
class LongConflict : public SubstitutesFixture, public WindowDriver {
protected:
    void SetUp() override
    {
        school.subject("高一", "语文", 4, 0, "主").subject("高一", "数学", 4, 0, "主");
        for (int day = 1; day <= 3; ++day)
            for (int period = 1; period <= 4; ++period) {
                lesson("1班", day, period, "语文", "张三");
                lesson("2班", day, period, "数学", "李四");
            }
        start();
        open();
    }
};

} // namespace

// A cover typed for every lesson by a teacher who teaches then: the box names the first
// rows, its details every one, and nothing is stored.
TEST_F(LongConflict, EveryConflictingRowStandsInTheDetails)
{
    listLeave(w->Option3, "张三", monday, monday.addDays(2));
    ASSERT_EQ(w->MSFlexGrid2->Rows(), 13);
    for (int row = 1; row <= 12; ++row)
        editCell(row, col::SubTeacher, "李四");
    dialogs.clear();
    click(w->Command2);
    ASSERT_EQ(dialogs.asked().size(), 1u) << dialogs.messages().join(" | ").toStdString();
    const platform::ScriptedDialogs::Question &said = dialogs.asked()[0];
    EXPECT_TRUE(said.text.startsWith("与当天的课程或已保存的调代记录冲突,无法保存!")
                && said.text.endsWith("……另有 2 行，全部列在详细信息中。"))
        << said.text.toStdString();
    ASSERT_EQ(said.details.size(), 12) << said.details.join('\n').toStdString();
    for (int day = 0; day < 3; ++day)
        for (int period = 1; period <= 4; ++period) {
            const QString lesson = QStringLiteral("李四 此时在2班上数学(%1 第%2节,课表)")
                                       .arg(monday.addDays(day).toString(Qt::ISODate))
                                       .arg(period);
            EXPECT_EQ(said.details.filter(lesson).size(), 1) << lesson.toStdString();
        }
    EXPECT_EQ(recordCount(), 0);
}

// A lesson swapped into a saved leave: the same leave listed again in the window offers
// it, and saving stores it alone, with no refusal and no record twice.
TEST_F(WeekFaults, ALeaveListedAgainAfterASwapSavesWhatNoRecordArranges)
{
    // 孙八's Monday 3班 英语 has nobody to cover it: saved without a substitute.
    saveCover("孙八", monday);
    ASSERT_EQ(recordCount(), 1);
    // His Tuesday 英语 in 3班 trades places with the free Monday period 2.
    ASSERT_TRUE(session::timetableStore().swap("高一", "3班", 2, 2, 1, 2));

    listLeave(w->Option3, "孙八", monday, monday);
    ASSERT_EQ(listedLessons(), QStringList{"3班 1 2 孙八 英语"});
    editCell(1, col::SubTeacher, "姜永刚");
    click(w->Command2);
    EXPECT_EQ(dialogs.messages().last(), "保存资料完成!");
    EXPECT_EQ(testsupport::tableRows("调代课表").size(), 2u);
    const PlanJudgement judged = judgeSavedPlan().value();
    EXPECT_TRUE(judged.untrue.empty() && judged.uncovered.empty());
}

// With the window open, a restore or a run that brings a renamed teacher refreshes the
// teacher and class lists and the chosen teacher's week.
TEST_F(WeekFaults, ThePickersFollowTheSchoolWhileTheWindowIsOpen)
{
    chooseTeacher("李四");
    ASSERT_EQ(w->Combo1->findText("李新"), -1);
    struct Case {
        const char *what;
        std::function<void()> reload;
    };
    const std::vector<Case> cases{{"a restore", [] { session::school().reload(); }},
                                  {"a run", [] { session::school().reloadTimetable(); }}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(testsupport::execute("update 课表 set 教师='李新' where 教师='张三'"));
        ASSERT_TRUE(testsupport::execute("update 课表 set 班级='5班' where 班级='3班'"));
        c.reload();
        settle();
        EXPECT_GE(w->Combo1->findText("李新"), 0);
        EXPECT_EQ(w->Combo1->findText("张三"), -1);
        EXPECT_GE(w->Combo4->findText("5班"), 0);
        EXPECT_EQ(w->Combo1->currentText(), "李四") << "the chosen teacher stays chosen";
        listLeave(w->Option3, "李新", monday, monday);
        EXPECT_EQ(listedLessons(), QStringList{"1班 1 1 李新 语文"});
        ASSERT_TRUE(testsupport::execute("update 课表 set 教师='张三' where 教师='李新'"));
        ASSERT_TRUE(testsupport::execute("update 课表 set 班级='3班' where 班级='5班'"));
        session::school().reload();
        chooseTeacher("李四");
    }
}
