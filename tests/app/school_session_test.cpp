// The loaded school is one object that every window reads: a rule saved in an entry
// form shows in the timetable window's conflict colours at once, and a scheduling run
// that is cancelled leaves the window on the saved timetable.

#include "engine/run_reporter.h"
#include "entry/entry_fixture.h"
#include "entry/rule_forms.h"
#include "session/school.h"
#include "views/timetable_window.h"
#include "views/view_support.h"

#include <QTest>

namespace {

using namespace entrytest;

// Two classes of 高一 over two days of three periods, with a saved timetable in which
// 张英 teaches 1班 on day 2, periods 2 and 3.
class SchoolSession : public EntryTest {
protected:
    void SetUp() override
    {
        testsupport::SchoolBuilder s;
        s.week("高一", {3, 3}, 3, 0).subject("高一", "语文", 3, 0).subject("高一", "英语", 3, 0);
        for (const char *cls : {"1班", "2班"})
            s.teach("高一", cls, "语文", QStringLiteral("王") + cls);
        s.teach("高一", "1班", "英语", "张英").teach("高一", "2班", "英语", "周英");
        ASSERT_TRUE(s.write());
        const char *rows[][3] = {
            {"1班", "语文", "王1班"}, {"1班", "英语", "张英"}, {"1班", "语文", "王1班"},
            {"1班", "英语", "张英"},  {"1班", "英语", "张英"}, {"1班", "语文", "王1班"},
            {"2班", "语文", "王2班"}, {"2班", "英语", "周英"}, {"2班", "语文", "王2班"},
            {"2班", "英语", "周英"},  {"2班", "语文", "王2班"}, {"2班", "英语", "周英"},
        };
        for (int i = 0; i < 12; ++i)
            ASSERT_TRUE(Module1::ExecuteSql("insert into 课表 values (?,?,?,?,?,?,?,?)",
                                            {i + 1, "高一", rows[i][0], i % 6 / 3 + 1, i % 3 + 1, rows[i][1],
                                             rows[i][2], ""}));
    }
    void TearDown() override
    {
        window.reset();
        settle();
    }
    void openTimetable()
    {
        window = std::make_unique<C2课表查询>();
        show(*window);
    }
    // The text colour of 1班's cell at day 2, period 2 in the whole-school view.
    platform::ColorRef zhangYingCell() { return views::foreAt(*window->MSFlexGrid1, 2, 6); }

    std::unique_ptr<C2课表查询> window;
};

} // namespace

TEST_F(SchoolSession, ARuleSavedInAnEntryFormColoursTheOpenTimetableWithoutARun)
{
    openTimetable();
    ASSERT_EQ(window->MSFlexGrid1->TextMatrix(2, 6), "英语");
    EXPECT_NE(zhangYingCell(), views::UnavailableBlue);

    B3教师特定 form;
    show(form);
    if (form.MSFlexGrid1->Rows() < 2)
        click(form.Command1);
    type(form.MSFlexGrid1, 1, 1, "张英");
    const QStringList bounds = {"2", "2", "2", "3"};
    for (int col = 2; col <= 5; ++col)
        type(form.MSFlexGrid1, 1, col, bounds[col - 2]);
    click(form.Command3);
    EXPECT_EQ(dialogs.messages().last(), "数据保存成功！");

    EXPECT_EQ(zhangYingCell(), views::UnavailableBlue);
    EXPECT_EQ(window->wholeSchool().conflicts().Item(datastore::Timetable::makeKey("高一", "1班", 2, 2)).left(2), "3_");
}

TEST_F(SchoolSession, ACancelledRunLeavesTheWindowOnTheSavedTimetable)
{
    openTimetable();
    const auto shownBefore = gridRows(*window->MSFlexGrid1);
    const QStringList heldBefore = session::school().timetable().Items();

    // The user cancels as soon as the progress shows, and confirms.
    struct CancelAtOnce : engine::QuietReporter {
        void setProgressValue(int) override { cancel = true; }
        bool cancelRequested() const override { return cancel; }
        void setCancelRequested(bool requested) override { cancel = requested; }
        bool confirmCancel(const QString &, const QString &) override { return true; }
        bool cancel = false;
    } reporter;
    ASSERT_EQ(session::school().schedule(reporter).outcome, engine::RunResult::Outcome::Cancelled);
    settle();

    EXPECT_EQ(session::school().timetable().Items(), heldBefore);
    EXPECT_EQ(gridRows(*window->MSFlexGrid1), shownBefore);
    EXPECT_EQ(window->MSFlexGrid1->TextMatrix(2, 6), "英语");

    // A run that finishes is what the window shows next.
    engine::QuietReporter finishing;
    ASSERT_EQ(session::school().schedule(finishing).outcome, engine::RunResult::Outcome::Finished);
    settle();
    EXPECT_NE(session::school().timetable().Items(), heldBefore);
    QStringList shown;
    for (int col = 2; col < window->MSFlexGrid1->Cols(); ++col)
        shown << window->MSFlexGrid1->TextMatrix(2, col);
    QStringList held;
    for (int d = 1; d <= 2; ++d)
        for (int p = 1; p <= 3; ++p)
            held << session::school().timetable().Item(datastore::Timetable::makeKey("高一", "1班", d, p)).section('_', 0, 0);
    EXPECT_EQ(shown, held);
}

// A window closed by its close mark while a run waits in the event loop leaves the run
// its connection, and the connection stays open for the others after the run.
TEST_F(SchoolSession, AWindowClosedDuringARunLeavesTheRunItsConnection)
{
    // 张英 may teach at no time: every period tried for 1班's 英语 fails, and the run
    // yields between the tries.
    auto form = std::make_unique<B3教师特定>();
    show(*form);
    if (form->MSFlexGrid1->Rows() < 2)
        click(form->Command1);
    type(form->MSFlexGrid1, 1, 1, "张英");
    const QStringList bounds = {"1", "2", "1", "3"};
    for (int col = 2; col <= 5; ++col)
        type(form->MSFlexGrid1, 1, col, bounds[col - 2]);
    click(form->Command3);
    ASSERT_EQ(dialogs.messages().last(), "数据保存成功！");
    dialogs.clear();
    struct CloseFormAtFirstYield : engine::QuietReporter {
        void yieldToEventLoop() override
        {
            if (!form)
                return;
            QTest::mouseClick(form->L5, Qt::LeftButton);
            form = nullptr;
            stateAfterClose = Module1::State();
        }
        B3教师特定 *form = nullptr;
        Module1::ConnectionState stateAfterClose = Module1::ConnectionState::NoObject;
    } reporter;
    reporter.form = form.get();

    ASSERT_EQ(session::school().schedule(reporter).outcome, engine::RunResult::Outcome::Finished);
    ASSERT_EQ(reporter.form, nullptr) << "the run never yielded";
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(reporter.stateAfterClose, Module1::ConnectionState::Open);
    EXPECT_EQ(Module1::State(), Module1::ConnectionState::Open);

    // What the run saved is what 课表 holds.
    auto saved = Module1::OpenRecordset("select 科目 from 课表 where 班级='1班' order by 星期, 节数");
    ASSERT_TRUE(saved);
    QStringList stored;
    for (int i = 0; i < saved->RecordCount(); ++i)
        stored << saved->TextAt(i, 0);
    QStringList held;
    for (int d = 1; d <= 2; ++d)
        for (int p = 1; p <= 3; ++p)
            held << session::school().timetable().Item(datastore::Timetable::makeKey("高一", "1班", d, p)).section('_', 0, 0);
    EXPECT_EQ(stored, held);
    EXPECT_TRUE(dialogs.messages().isEmpty()) << dialogs.messages().join('\n').toStdString();
}
