/*
 * Tests a query for teachers who are busy or free in a block of weekdays and periods, first
 * through its plain functions and then through its window. The plain tests parse four chosen texts
 * into a block, sort teachers against that block and write names to a sheet. The window tests
 * choose the same four values in combo boxes, click the buttons and read the list, the weekly
 * grid, the recorded dialogs or the exported workbook. The expected names and lessons rest on the
 * timetable that the shared fixture sets up.
 */
#include "exported_workbooks.h"
#include "views/free_busy.h"
#include "views/free_busy_window.h"
#include "views_fixture.h"

#include "platform/twips.h"
#include "platform/workbook/workbook_writer.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

using namespace views;

TEST(WeekBlockChoice, ChecksRunInOrderAndCompareNumbers)
{
    // Rows with two faults pin the order of the checks: with both a weekday and a period unchosen
    // the weekday message wins, and for 5 to 3 with periods 4 to 2 the reversed weekdays are
    // reported.
    struct Case {
        const char *firstDay, *lastDay, *firstPeriod, *lastPeriod, *message;
    } cases[] = {
        {"起绐星期", "3", "1", "2", "请选择星期几!"},
        {"1", "终止星期", "起绐节数", "2", "请选择星期几!"},
        {"1", "3", "起绐节数", "2", "请选择第几节!"},
        {"1", "3", "1", "终止节数", "请选择第几节!"},
        {"5", "3", "4", "2", "请选择的起始星期不定!"},
        {"1", "3", "4", "2", "请选择的起始节数不定!"},
        {"1", "3", "9", "10", ""}, // numbers, not texts: "9" > "10" as text
        {"2", "2", "3", "3", ""},
        {"一", "3", "1", "2", "请选择星期几!"}, // typed text that is no number
    };
    for (const Case &c : cases) {
        // The result holds either a message or a block; a block is turned into an empty string
        // here, so an empty expected message means the choice was accepted.
        const auto result = parseWeekBlock(c.firstDay, c.lastDay, c.firstPeriod, c.lastPeriod);
        const QString message = std::holds_alternative<QString>(result) ? std::get<QString>(result) : QString();
        EXPECT_EQ(message, QString(c.message)) << c.firstDay << " " << c.lastDay << " " << c.firstPeriod << " "
                                               << c.lastPeriod;
    }
    const auto block = std::get<WeekBlock>(parseWeekBlock("1", "3", "9", "10"));
    EXPECT_EQ(block.lastPeriod, 10);
}

using FreeBusyTest = ViewsTest;

TEST_F(FreeBusyTest, BusyAndFreeTeachersOfABlock)
{
    // A block reads first day, last day, first period, last period. In each row the two lists
    // together name the same six teachers, and the comparison also fixes the order of names.
    struct Case {
        WeekBlock block;
        QStringList busy, free;
    } cases[] = {
        // Period 3 of day 1 (王语's 班会) lies outside the block.
        {{1, 1, 1, 2}, {"李数", "王语", "赵数"}, {"孙体", "张英", "周英"}},
        // 周英's only lesson lies inside: busy, not free.
        {{2, 2, 1, 1}, {"孙体", "周英"}, {"李数", "王语", "张英", "赵数"}},
        // The free period of 2班 is no teacher, busy or free.
        {{2, 2, 3, 3}, {"张英"}, {"李数", "孙体", "王语", "赵数", "周英"}},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(teachersInBlock(TeacherQuery::Busy, c.block), c.busy);
        EXPECT_EQ(teachersInBlock(TeacherQuery::Free, c.block), c.free);
    }
}

TEST_F(FreeBusyTest, TeacherListSheet)
{
    platform::WorkbookWriter wb;
    platform::SheetWriter &sheet = wb.addSheet("Sheet1");
    writeTeacherList(sheet, {"王语", "李数", "张英"});
    EXPECT_EQ(sheet.text(1, 1), "老师姓名");
    EXPECT_EQ(sheet.text(4, 1), "张英");
    // One heading row plus three names ends at row 4.
    EXPECT_EQ(sheet.usedRange().lastRow, 4);
    for (int r = 1; r <= 4; ++r)
        EXPECT_TRUE(sheet.style(r, 1).borders.value_or(false)) << r;
    EXPECT_GT(sheet.columnWidth(1), 0);
}

class FreeBusyWindowTest : public ViewsTest {
protected:
    D10某天某节 *openQuery()
    {
        views::registerWindows();
        auto *w = static_cast<D10某天某节 *>(Windows::show("D10某天某节"));
        QCoreApplication::processEvents();
        return w;
    }
    // A text missing from the box gives index -1, which clears the choice instead of failing here.
    static void choose(QComboBox *box, const QString &text) { box->setCurrentIndex(box->findText(text)); }
    static QStringList listed(const D10某天某节 *w)
    {
        QStringList names;
        for (int i = 0; i < w->List1->count(); ++i)
            names << w->List1->item(i)->text();
        return names;
    }
    // Leaves the busy or free mode as it stands, so a test must set the mode before calling this.
    void query(D10某天某节 *w, const char *d1, const char *d2, const char *p1, const char *p2)
    {
        choose(w->Combo1, d1);
        choose(w->Combo2, d2);
        choose(w->Combo3, p1);
        choose(w->Combo4, p2);
        QTest::mouseClick(w->Command1, Qt::LeftButton);
    }
    // Runs before the base fixture is destroyed, so the window goes while the fixture's members
    // still exist.
    ~FreeBusyWindowTest() override
    {
        if (QWidget *w = Windows::find("D10某天某节"))
            delete w;
    }
};

TEST_F(FreeBusyWindowTest, OpensWithPromptsAndTheWeekOfTheTimetable)
{
    auto *w = openQuery();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->Combo1->currentText(), "起绐星期");
    EXPECT_EQ(w->Combo4->currentText(), "终止节数");
    // Two weekdays and three periods: the prompt shown in a box is not counted as an item.
    EXPECT_EQ(w->Combo2->count(), 2);
    EXPECT_EQ(w->Combo3->count(), 3);
    EXPECT_TRUE(w->Option1->isChecked());
    EXPECT_EQ(w->windowTitle(), "某天某节");
    // The main window finds the mode controls by name.
    EXPECT_EQ(w->findChild<QRadioButton *>("Option2"), w->Option2);
    EXPECT_EQ(w->findChild<QLabel *>("L2")->text(), "某天某节");
}

TEST_F(FreeBusyWindowTest, QueryListsBusyOrFreeTeachersAndChecksTheChoice)
{
    auto *w = openQuery();
    choose(w->Combo1, "1");
    // Only the first weekday is chosen, so the missing last weekday is reported before the missing
    // periods.
    QTest::mouseClick(w->Command1, Qt::LeftButton);
    EXPECT_EQ(dialogs.messages(), QStringList{"请选择星期几!"});
    EXPECT_EQ(w->List1->count(), 0);

    query(w, "2", "1", "1", "2");
    EXPECT_EQ(dialogs.messages().back(), "请选择的起始星期不定!");

    query(w, "1", "1", "1", "2");
    EXPECT_EQ(listed(w), (QStringList{"李数", "王语", "赵数"}));

    // As the main window sets the free mode.
    w->Option1->setChecked(false);
    w->Option2->setChecked(true);
    w->Option1->setVisible(false);
    // The four choices are still 1, 1, 1, 2, so only the mode differs and the other three teachers
    // appear.
    QTest::mouseClick(w->Command1, Qt::LeftButton);
    EXPECT_EQ(listed(w), (QStringList{"孙体", "张英", "周英"}));

    // Typing in the end-period box empties the list.
    QTest::keyClicks(w->Combo4->lineEdit(), "3");
    EXPECT_EQ(w->List1->count(), 0);
}

TEST_F(FreeBusyWindowTest, ClickingATeacherShowsTheWeekWithSharedPeriodsAndFixedLessons)
{
    auto *w = openQuery();
    query(w, "1", "1", "1", "1");
    ASSERT_EQ(listed(w), QStringList{"王语"});
    QListWidgetItem *item = w->List1->item(0);
    // Item rectangles are in viewport coordinates, and the viewport is what receives the mouse.
    QTest::mouseClick(w->List1->viewport(), Qt::LeftButton, {}, w->List1->visualItemRect(item).center());

    platform::FlexGrid &g = *w->MSFlexGrid1;
    // One heading row and three periods; one heading column and two weekdays.
    ASSERT_EQ(g.Rows(), 4);
    ASSERT_EQ(g.Cols(), 3);
    EXPECT_EQ(g.TextMatrix(0, 0), "星  期");
    EXPECT_EQ(g.TextMatrix(0, 2), "星期二");
    EXPECT_EQ(g.TextMatrix(3, 0), "3");
    // When two classes share a period, the first takes separate lines for class and subject, and
    // the second follows on one line.
    EXPECT_EQ(g.TextMatrix(1, 1), "1班\r\n语文\r\n2班 语文");
    EXPECT_EQ(g.TextMatrix(3, 1), "2班\r\n班会");
    EXPECT_EQ(g.TextMatrix(2, 2), "");
    EXPECT_EQ(views::foreAt(g, 3, 1), FixedLessonGreen);
    EXPECT_EQ(views::foreAt(g, 1, 1), 0u);
    EXPECT_EQ(g.RowHeight(2), 430);
    QFontMetrics fm(w->font());
    // The widest line must fit; text is measured in pixels but grid widths are in twips, hence the
    // conversion.
    EXPECT_GE(g.ColWidth(1), platform::pixelsToTwips(fm.horizontalAdvance("2班 语文")) + 250);
    EXPECT_TRUE(dialogs.messages().isEmpty());
}

TEST_F(FreeBusyWindowTest, ExportWritesTheListOrRefusesAnEmptyOne)
{
    // Must exist before the export click, since it redirects the export folder and records opened
    // files.
    ExportedWorkbooks exports;
    auto *w = openQuery();
    QTest::mouseClick(w->Command2, Qt::LeftButton);
    EXPECT_EQ(dialogs.messages(), QStringList{"没数据可导出!"});
    EXPECT_EQ(exports.count(), 0);

    query(w, "1", "1", "1", "2");
    QTest::mouseClick(w->Command2, Qt::LeftButton);
    ASSERT_EQ(exports.count(), 1);
    // The sheet belongs to the reader held by `exports`, so the pointer lasts only until the next
    // `lastSheet` call.
    const platform::WorkbookSheet *sheet = exports.lastSheet();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->cell(1, 1).toText(), "老师姓名");
    EXPECT_EQ(sheet->cell(2, 1).toText(), "李数");
    EXPECT_EQ(sheet->cell(4, 1).toText(), "赵数");
    EXPECT_TRUE(sheet->cell(5, 1).isEmpty());
}
