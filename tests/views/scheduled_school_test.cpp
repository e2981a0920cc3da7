// The timetable windows on the benchmark school after a run: every cell's text of the
// class, teacher and whole-school views, the workload distribution and the free/busy
// grid is drawn inside its cell at the designed row heights; a later run whose save
// fails leaves the window on the stored timetable.

#include "controls/image_button.h"
#include "engine/auto_schedule.h"
#include "platform/dialogs.h"
#include "platform/widgets/window_registry.h"
#include "session/school.h"
#include "support/school_builder.h"
#include "support/temp_data_dir.h"
#include "views/free_busy_window.h"
#include "views/readable_text.h"
#include "views/timetable_window.h"

#include "datastore/database.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace {

class ScheduledSchoolTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(testsupport::benchmarkSchool().write());
        engine::QuietReporter run;
        ASSERT_EQ(session::school().schedule(run).outcome, engine::RunResult::Outcome::Finished);
        Windows::clearRegistry();
    }
    void TearDown() override
    {
        window.reset();
        if (QWidget *w = Windows::find("D10某天某节"))
            delete w;
        Windows::clearRegistry();
    }

    // The cells below the header rows whose text leaves the cell, as "row,col text".
    static QStringList overflowing(const platform::FlexGrid &g, int minimumLines)
    {
        QStringList out;
        int multiLine = 0;
        for (int r = g.FixedRows(); r < g.Rows(); ++r)
            for (int c = 0; c < g.Cols(); ++c) {
                if (g.TextMatrix(r, c).isEmpty() || g.RowHeight(r) == 0 || g.ColWidth(c) == 0)
                    continue;
                const QRect cell = g.cellRect(r, c), text = g.cellTextRect(r, c);
                if (!cell.contains(text))
                    out << QString("%1,%2 %3 (%4 px in %5 px)")
                               .arg(r)
                               .arg(c)
                               .arg(g.TextMatrix(r, c).replace("\r\n", "|"))
                               .arg(text.height())
                               .arg(cell.height());
                if (g.TextMatrix(r, c).count('\n') + 1 >= minimumLines)
                    ++multiLine;
            }
        if (multiLine == 0)
            out << "no cell of the expected line count was checked";
        return out;
    }

    // The free/busy query listing the teachers busy at any time of the week.
    static D10某天某节 *busyAllWeek()
    {
        views::registerWindows();
        auto *query = static_cast<D10某天某节 *>(Windows::show("D10某天某节"));
        if (!query)
            return nullptr;
        QCoreApplication::processEvents();
        for (auto [box, text] : {std::pair{query->Combo1, "1"}, {query->Combo2, "5"}, {query->Combo3, "1"}, {query->Combo4, "8"}})
            box->setCurrentIndex(box->findText(text));
        QTest::mouseClick(query->Command1, Qt::LeftButton);
        return query;
    }

    // The cells whose text is drawn below the readable size, as "row,col text (px)";
    // fails when no cell of the expected line count was looked at.
    static QStringList unreadable(const platform::FlexGrid &g, int minimumLines)
    {
        QStringList out;
        int multiLine = 0;
        for (int r = 0; r < g.Rows(); ++r)
            for (int c = 0; c < g.Cols(); ++c) {
                const int px = views::drawnTextPixels(g, r, c);
                if (px == 0)
                    continue;
                if (px < views::ReadablePixels)
                    out << QString("%1,%2 %3 (%4 px)").arg(r).arg(c).arg(g.TextMatrix(r, c).replace("\r\n", "|")).arg(px);
                if (g.TextMatrix(r, c).count('\n') + 1 >= minimumLines)
                    ++multiLine;
            }
        if (multiLine == 0)
            out << "no cell of the expected line count was checked";
        return out;
    }

    testsupport::TempDataDir data;
    platform::ScriptedDialogs dialogs;
    std::unique_ptr<C2课表查询> window;
};

} // namespace

TEST_F(ScheduledSchoolTest, EveryViewDrawsEachCellsTextInsideTheCell)
{
    window = std::make_unique<C2课表查询>();
    window->show();
    QCoreApplication::processEvents();
    platform::FlexGrid &g = *window->MSFlexGrid1;

    window->Check1->click(); // whole school with teacher names: 720-twip rows
    ASSERT_EQ(g.RowHeight(2), 720);
    EXPECT_EQ(overflowing(g, 3), QStringList{}) << "whole school";

    window->Combo1->setCurrentIndex(window->Combo1->findText("高一1"));
    QTest::mouseClick(window->Command2, Qt::LeftButton); // class view with names: 680-twip rows
    ASSERT_EQ(g.RowHeight(1), 680);
    EXPECT_EQ(overflowing(g, 3), QStringList{}) << "class view";

    // 体育 of 高一1 and 高一2 is combined: two classes in one cell.
    window->Combo2->setCurrentIndex(window->Combo2->findText("高一体育师1"));
    QTest::mouseClick(window->Command3, Qt::LeftButton);
    EXPECT_EQ(overflowing(g, 2), QStringList{}) << "teacher view";

    QTest::mouseClick(window->Command5, Qt::LeftButton); // workload with subjects: 600-twip rows
    EXPECT_EQ(overflowing(g, 2), QStringList{}) << "workload distribution";

    D10某天某节 *query = busyAllWeek();
    ASSERT_NE(query, nullptr);
    ASSERT_GT(query->List1->count(), 0);
    QListWidgetItem *teacher = query->List1->item(0);
    QTest::mouseClick(query->List1->viewport(), Qt::LeftButton, {}, query->List1->visualItemRect(teacher).center());
    ASSERT_EQ(query->MSFlexGrid1->RowHeight(1), 430);
    EXPECT_EQ(overflowing(*query->MSFlexGrid1, 2), QStringList{}) << "free/busy week";
    EXPECT_TRUE(dialogs.messages().isEmpty()) << dialogs.messages().join(" | ").toStdString();
}

TEST_F(ScheduledSchoolTest, AFailedSaveLeavesTheWindowOnTheStoredTimetable)
{
    window = std::make_unique<C2课表查询>();
    window->show();
    QCoreApplication::processEvents();
    const auto shown = platform::gridTexts(*window->MSFlexGrid1);
    const QStringList held = session::school().timetable().Items();

    ASSERT_TRUE(Module1::ExecuteSql("CREATE TRIGGER refuse BEFORE INSERT ON 课表 BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    engine::QuietReporter run;
    EXPECT_NE(session::school().schedule(run).outcome, engine::RunResult::Outcome::Finished);
    QCoreApplication::processEvents();
    EXPECT_EQ(session::school().timetable().Items(), held) << "the half-built timetable is not kept";
    EXPECT_EQ(platform::gridTexts(*window->MSFlexGrid1), shown);

    // What the window shows is what 课表 holds.
    const platform::FlexGrid &g = *window->MSFlexGrid1;
    auto rs = Module1::OpenRecordset("select 科目 from 课表 where 班级='高一2' and 星期=? and 节数=?", {3, 5});
    ASSERT_TRUE(rs && rs->RecordCount() == 1);
    EXPECT_EQ(g.TextMatrix(3, (3 - 1) * 8 + 5 + 1), rs->Text(0));
}

TEST_F(ScheduledSchoolTest, TextOfTheSideGridsTheWorkloadAndTheFreeBusyWeekIsReadable)
{
    window = std::make_unique<C2课表查询>();
    window->show();
    QCoreApplication::processEvents();
    platform::FlexGrid &g = *window->MSFlexGrid1;

    // 高一1's 体育 is combined with 高一2: its teacher's week has two classes in a cell.
    int sport = -1;
    for (int c = 2; c < g.Cols() && sport < 0; ++c)
        if (g.TextMatrix(2, c) == "体育")
            sport = c;
    ASSERT_GT(sport, 0);
    ASSERT_EQ(g.TextMatrix(2, 1), "高一1");
    window->sidePanel().fill(window->wholeSchool(), 2, sport);
    EXPECT_EQ(unreadable(*window->MSFlexGrid3, 2), QStringList{}) << "teacher side grid";
    EXPECT_EQ(unreadable(*window->MSFlexGrid4, 1), QStringList{}) << "balance grid";

    window->Check2->setChecked(true);
    QTest::mouseClick(window->Command5, Qt::LeftButton);
    EXPECT_EQ(unreadable(g, 2), QStringList{}) << "workload distribution";

    D10某天某节 *query = busyAllWeek();
    ASSERT_NE(query, nullptr);
    const auto found = query->List1->findItems("高一体育师1", Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1);
    query->List1->setCurrentItem(found.front());
    query->List1_Click();
    EXPECT_EQ(unreadable(*query->MSFlexGrid1, 3), QStringList{}) << "free/busy week with combined classes";
}
