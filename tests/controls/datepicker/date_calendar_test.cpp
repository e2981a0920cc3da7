/*
 * Drives the drop-down calendar with mouse, key and focus events and checks the grid, the
 * highlight, the picker's value and the control's size. The control grows when the panel opens and
 * shrinks back when it closes. Browsing months or years moves the shown page and leaves the value
 * alone until a day or the today label is clicked. Many checks find a cell by one formula:
 * FirstWeekday counts from Sunday as 1, so day d sits at index FirstWeekday + d - 2. Today is a
 * settable test date, which keeps the expected texts and cells fixed.
 */
#include "picker_fixture.h"

#include "controls/image/png_control.h"
#include "platform/property_bag.h"
#include "platform/twips.h"

#include <QMenu>
#include <QSignalSpy>
#include <functional>

using platform::pixelsToTwips;
using platform::twipsToPixels;

namespace {

struct Calendar : PickerFixture {
    // Goes through the menu as a user would, with month 1 at action index 0. Triggering an action
    // from code does not dismiss a popup, so the menu is closed by hand before further clicks are
    // sent.
    void chooseMonth(int month)
    {
        click(calendar().lblMonth);
        calendar().menuMonth->actions().at(month - 1)->trigger();
        calendar().menuMonth->close();
    }
    // WindowText is the palette role a QLabel draws its text with, so this reads the colour set
    // for the cell's number.
    QColor textColour(int cell) { return calendar().lblDay[cell]->palette().color(QPalette::WindowText); }
};

TEST_F(Calendar, OpensBelowTheBoxAfterRaisingClick)
{
    // Both flags start at the opposite of what is expected, so the test also fails if Click is
    // never raised.
    bool droppedAtClick = false, panelShownAtClick = true;
    // The state is sampled inside the handler because Click comes halfway through opening:
    // DroppedDown already answers true while the panel is still hidden. After openCalendar
    // returns, that moment is gone.
    QObject::connect(picker, &userDTPicker::Click, [&] {
        droppedAtClick = picker->DroppedDown();
        panelShownAtClick = picker->Picture2->isVisible();
    });
    openCalendar();
    EXPECT_TRUE(droppedAtClick);
    EXPECT_FALSE(panelShownAtClick);
    EXPECT_TRUE(picker->DroppedDown());
    EXPECT_TRUE(picker->Picture2->isVisible());
    EXPECT_EQ(picker->width(), picker->Picture2->width());
    // The open height is summed in twips, with one extra twip, and converted to pixels once.
    // Converting the parts separately could round differently.
    EXPECT_EQ(picker->height(), twipsToPixels(pixelsToTwips(21) + pixelsToTwips(picker->Picture2->height()) + 1));

    // The arrow over the button opens it as well.
    QTest::mouseClick(picker->txtText1, Qt::LeftButton); // focus off the panel closes it
    EXPECT_FALSE(picker->DroppedDown());
    EXPECT_EQ(picker->size(), QSize(140, 21));
    QTest::mouseClick(picker->Image1, Qt::LeftButton, {}, QPoint(6, 6));
    EXPECT_TRUE(picker->DroppedDown());
}

TEST_F(Calendar, PickingADaySetsTheValueRaisesChangeThenCloses)
{
    openCalendar();
    QStringList seen;
    // Recording the text and the open state during Change fixes the order: the box already shows
    // the new date, and the panel closes only after the handlers have run.
    QObject::connect(picker, &userDTPicker::Change, [&] {
        seen << picker->Text() << (picker->DroppedDown() ? "open" : "closed");
    });
    QLabel *seventh = cellOf(7);
    press(seventh);
    // 1 May 2014 was a Thursday, so FirstWeekday is 5 and the 7th sits in cell 10. The check
    // stands before the release, so the highlight has to come from the press.
    EXPECT_TRUE(calendar().CellHighlighted(calendar().FirstWeekday() + 5));
    release(seventh);
    EXPECT_EQ(seen, QStringList({"2014-05-07  星期三", "open"}));
    EXPECT_EQ(picker->Value(), QDate(2014, 5, 7));
    EXPECT_FALSE(picker->DroppedDown());
    EXPECT_EQ(picker->size(), QSize(140, 21));

    picker->SetShowWeekDay(false);
    EXPECT_EQ(picker->Text(), "2014-05-07");
}

TEST_F(Calendar, MonthArrowsCrossTheYearEnd)
{
    openCalendar();
    chooseMonth(12);
    EXPECT_TRUE(picker->DroppedDown());
    EXPECT_EQ(calendar().lblMonth->text(), "十二月");
    // Stepping on from December has to carry into the year as well, and stepping back from January
    // has to undo both.
    click(calendar().cmdNextMonth);
    EXPECT_EQ(calendar().ShownMonth(), 1);
    EXPECT_EQ(calendar().lblMonth->text(), "一月");
    EXPECT_EQ(calendar().lblYear->text(), "2015");
    EXPECT_EQ(calendar().FirstWeekday(), 5); // 1 January 2015 was a Thursday
    click(calendar().cmdPreMonth);
    EXPECT_EQ(calendar().ShownMonth(), 12);
    EXPECT_EQ(calendar().lblYear->text(), "2014");
    EXPECT_EQ(picker->Value(), kToday); // navigating never changes the value

    // Picking here shows that the day is joined to the browsed month and year, not to those of the
    // old value, which was in May.
    QLabel *last = cellOf(31);
    press(last);
    release(last);
    EXPECT_EQ(picker->Value(), QDate(2014, 12, 31));
}

TEST_F(Calendar, GridStartsInTheColumnOfTheFirstsWeekday)
{
    openCalendar();
    chooseMonth(3); // March 2014 starts on a Saturday and has 31 days
    EXPECT_EQ(calendar().ShownMonth(), 3);
    // FirstWeekday is 7 here, so the 1st lands in cell 6 and the 31st in cell 36. The neighbours 5
    // and 37 must be blank, or numbers of the previous page would remain.
    EXPECT_EQ(calendar().lblDay[5]->text(), "");
    EXPECT_EQ(calendar().lblDay[6]->text(), "1");
    EXPECT_EQ(calendar().lblDay[36]->text(), "31");
    EXPECT_EQ(calendar().lblDay[37]->text(), "");
    // Cell 6 is in the Saturday column and gets the weekend orange; cell 8 is a Monday and stays
    // black.
    EXPECT_EQ(textColour(6), QColor(255, 128, 0));
    EXPECT_EQ(textColour(8), QColor(Qt::black));

    chooseMonth(6); // June 2014 starts on a Sunday
    EXPECT_EQ(calendar().lblDay[0]->text(), "1");
    EXPECT_EQ(calendar().lblDay[29]->text(), "30");
}

TEST_F(Calendar, OtherMonthsHighlightTodaysNumberWithoutTheCircle)
{
    openCalendar();
    EXPECT_TRUE(calendar().ShpToday->isVisible());
    const QRect todayCell = cellOf(20)->geometry();
    // The circle and the cell need not share an exact centre, so a combined offset of two pixels
    // is accepted.
    EXPECT_LE((calendar().ShpToday->geometry().center() - todayCell.center()).manhattanLength(), 2);
    chooseMonth(7);
    EXPECT_FALSE(calendar().ShpToday->isVisible());
    // The day number 20 is carried over to July, which starts on a Tuesday, so the highlight moves
    // to cell 3 + 18 = 21. The circle stands for the real date and must not follow.
    EXPECT_EQ(calendar().SelectedDay(), 20);
    EXPECT_TRUE(calendar().CellHighlighted(calendar().FirstWeekday() + 18));
    EXPECT_EQ(calendar().HighlightIndex(), calendar().FirstWeekday() + 18);
}

TEST_F(Calendar, PressOnAnEmptyCellChangesNothing)
{
    openCalendar(); // May 2014 starts on a Thursday: cells 0 to 3 are empty
    QSignalSpy changes(picker, &userDTPicker::Change);
    // The 20th is highlighted at cell 23 to begin with. Both the index and the cell's look are
    // compared afterwards, since a press on a blank cell could disturb either one.
    const int highlighted = calendar().HighlightIndex();
    press(calendar().lblDay[1]);
    release(calendar().lblDay[1]);
    EXPECT_EQ(calendar().HighlightIndex(), highlighted);
    EXPECT_TRUE(calendar().CellHighlighted(highlighted));
    EXPECT_FALSE(calendar().CellHighlighted(1));
    EXPECT_EQ(changes.count(), 0);
    EXPECT_EQ(picker->Value(), kToday);
    EXPECT_TRUE(picker->DroppedDown());
}

TEST_F(Calendar, APressedWeekendCellLosesItsOrangeUntilTheNextRebuild)
{
    openCalendar();
    QLabel *saturday = cellOf(3); // 3 May 2014
    const int cell = calendar().FirstWeekday() + 1;
    press(saturday, Qt::RightButton);
    EXPECT_TRUE(calendar().CellHighlighted(cell));
    // Pressing another day resets the earlier cell to plain black, even though the 3rd is a
    // Saturday.
    press(cellOf(5), Qt::RightButton);
    EXPECT_FALSE(calendar().CellHighlighted(cell));
    EXPECT_EQ(textColour(cell), QColor(Qt::black));
    // Choosing the month already on show still rebuilds the grid, and that brings the weekend
    // colour back.
    chooseMonth(5);
    EXPECT_EQ(textColour(cell), QColor(255, 128, 0));
}

TEST_F(Calendar, TodayLabelReturnsToTodayAndStaysOpen)
{
    openCalendar();
    // The year arrows are hidden until the year label is clicked, so this click has to come before
    // the one on cmdNextYear.
    click(calendar().lblYear);
    click(calendar().cmdNextYear);
    EXPECT_EQ(calendar().ShownYear(), 2015);
    EXPECT_EQ(calendar().ShownMonth(), 5);
    // Moves the value off today so that the label's effect can be seen. The spy is created
    // afterwards and counts just the label's Change.
    picker->SetValue(QDate(2010, 1, 1));
    QSignalSpy changes(picker, &userDTPicker::Change);
    click(calendar().lblToday);
    EXPECT_EQ(changes.count(), 1);
    EXPECT_EQ(picker->Value(), kToday);
    EXPECT_EQ(calendar().ShownYear(), 2014);
    EXPECT_EQ(calendar().ShownMonth(), 5);
    EXPECT_TRUE(calendar().ShpToday->isVisible());
    EXPECT_TRUE(picker->DroppedDown());
}

TEST_F(Calendar, YearArrowsShowOnTheYearAndHideOnACellPress)
{
    openCalendar();
    click(calendar().lblYear);
    EXPECT_TRUE(calendar().cmdNextYear->isVisible());
    EXPECT_TRUE(calendar().cmdPreYear->isVisible());
    click(calendar().cmdPreYear);
    click(calendar().cmdPreYear);
    EXPECT_EQ(calendar().ShownYear(), 2012);
    EXPECT_EQ(calendar().FirstWeekday(), 3); // 1 May 2012 was a Tuesday
    press(cellOf(9));
    // Checked between press and release, because the release ends with the panel closed and its
    // children would then report themselves invisible anyway.
    EXPECT_FALSE(calendar().cmdNextYear->isVisible());
    release(cellOf(9));
    EXPECT_EQ(picker->Value(), QDate(2012, 5, 9));
}

TEST_F(Calendar, FocusLeavingTheControlClosesIt)
{
    openCalendar();
    other->setFocus();
    EXPECT_FALSE(picker->DroppedDown());
    EXPECT_EQ(picker->size(), QSize(140, 21));
    // Opening again shows the month of the value, not the month last browsed.
    openCalendar();
    chooseMonth(8);
    other->setFocus();
    openCalendar();
    EXPECT_EQ(calendar().ShownMonth(), 5);
}

TEST_F(Calendar, OpensOnTheMonthOfTheValueWithItsDayMarked)
{
    picker->SetValue(QDate(2013, 2, 14));
    openCalendar();
    EXPECT_EQ(calendar().ShownMonth(), 2);
    EXPECT_EQ(calendar().ShownYear(), 2013);
    EXPECT_EQ(calendar().SelectedDay(), 14);
    // 1 February 2013 was a Friday, so FirstWeekday is 6 and the 14th sits in cell 18.
    const int cell = calendar().FirstWeekday() + 12;
    EXPECT_EQ(calendar().HighlightIndex(), cell);
    EXPECT_TRUE(calendar().CellHighlighted(cell));
    EXPECT_FALSE(calendar().CellHighlighted(calendar().FirstWeekday() + 18)); // today's number, the 20th
    EXPECT_FALSE(calendar().ShpToday->isVisible());
    // Picking another day of that month keeps one highlight.
    press(cellOf(3));
    release(cellOf(3));
    EXPECT_EQ(picker->Value(), QDate(2013, 2, 3));
    EXPECT_FALSE(calendar().CellHighlighted(cell));
}

TEST_F(Calendar, EscapeAndASecondClickOfTheDropButtonCloseIt)
{
    openCalendar();
    ASSERT_TRUE(picker->DroppedDown());
    QTest::keyClick(picker->Picture2, Qt::Key_Escape);
    EXPECT_FALSE(picker->DroppedDown());
    EXPECT_EQ(picker->size(), QSize(140, 21));
    openCalendar();
    ASSERT_TRUE(picker->DroppedDown());
    // The helper clicks the drop button, so calling it while the panel is open closes the panel.
    openCalendar();
    EXPECT_FALSE(picker->DroppedDown());
    EXPECT_EQ(picker->size(), QSize(140, 21));
    EXPECT_EQ(picker->Value(), kToday);
}

TEST_F(Calendar, TheFocusReturnsToTheBoxHoweverTheCalendarCloses)
{
    const std::vector<std::pair<const char *, std::function<void()>>> closings = {
        {"Escape", [&] { QTest::keyClick(picker->Picture2, Qt::Key_Escape); }},
        {"a picked day", [&] { click(cellOf(3)); }},
        {"the drop button", [&] { openCalendar(); }},
    };
    for (const auto &[how, close] : closings) {
        openCalendar();
        ASSERT_TRUE(picker->DroppedDown()) << how;
        // The panel must hold the focus first; otherwise finding it in the box afterwards would
        // say nothing about the closing.
        ASSERT_TRUE(picker->Picture2->hasFocus()) << how;
        close();
        EXPECT_FALSE(picker->DroppedDown()) << how;
        EXPECT_EQ(QApplication::focusWidget(), picker->txtText1) << how;
        picker->txtText1->selectAll();
        // The keys go to whichever widget has the focus instead of straight to the box, so a
        // misplaced focus would show up as an unchanged value.
        QTest::keyClicks(QApplication::focusWidget(), "2014-5-9");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        EXPECT_EQ(picker->Value(), QDate(2014, 5, 9)) << how;
        // Without this reset the last round would start with 9 May already set, and its typed date
        // would pass even if the keys were lost.
        picker->SetValue(kToday);
    }
    // Focus that leaves for another control stays there.
    openCalendar();
    other->setFocus();
    EXPECT_FALSE(picker->DroppedDown());
    EXPECT_EQ(QApplication::focusWidget(), other);
}

TEST_F(Calendar, TheTodayFooterFollowsTheClock)
{
    // The window stays open past midnight, then the calendar is opened.
    datepicker::SetTodayForTests(QDate(2014, 5, 21));
    openCalendar();
    // Opening refreshes the footer from the current day. The picker was created on the 20th, so a
    // text kept from then would be one day behind.
    EXPECT_EQ(calendar().lblLabel2->text(), "2014-5-21");
    EXPECT_EQ(calendar().lblLabel3->text(), "星期三");
    // And again while it is open: the label and the value it gives agree.
    datepicker::SetTodayForTests(QDate(2014, 6, 1));
    click(calendar().lblToday);
    EXPECT_EQ(calendar().lblLabel2->text(), "2014-6-1");
    EXPECT_EQ(calendar().lblLabel3->text(), "星期日");
    EXPECT_EQ(picker->Value(), QDate(2014, 6, 1));
    EXPECT_EQ(calendar().ShownMonth(), 6);
}

TEST_F(Calendar, YearsFrom100To9999RoundTripThroughEveryPath)
{
    // The dates take both ends of the accepted range and both sides of the step from three-digit
    // to four-digit years.
    for (const QDate &date : {QDate(100, 1, 1), QDate(999, 3, 5), QDate(1000, 12, 31), QDate(9999, 12, 31)}) {
        const std::string name = date.toString(Qt::ISODate).toStdString();
        // Picked in the calendar.
        picker->SetValue(date.addDays(date.day() == 1 ? 1 : -1));
        // The value was just set to a neighbouring day in the same month, so the calendar opens on
        // the right page and the pick is a real change.
        openCalendar();
        ASSERT_EQ(calendar().ShownYear(), date.year()) << name;
        click(cellOf(date.day()));
        EXPECT_EQ(picker->Value(), date) << name;
        EXPECT_EQ(picker->Text(), datepicker::BoxText(date, true)) << name;
        EXPECT_EQ(picker->iYear(), date.year()) << name;
        // Saved and loaded.
        platform::PropertyBag bag;
        picker->WriteProperties(bag);
        // Replaces the saved value with its unpadded text, such as 999-3-5, so that loading has to
        // parse a string.
        bag.WriteProperty("Value", datepicker::PickedDateText(date.year(), date.month(), date.day()));
        userDTPicker loaded;
        loaded.ReadProperties(bag);
        EXPECT_EQ(loaded.Value(), date) << name;
        // Typed.
        picker->SetValue(QDate(2014, 5, 20));
        picker->txtText1->setFocus();
        picker->txtText1->selectAll();
        // The value was put back to 2014 first, so the earlier pick cannot satisfy the check. The
        // yyyy format pads the year, so year 100 is typed as 0100-1-1.
        QTest::keyClicks(picker->txtText1, date.toString("yyyy-M-d"));
        QTest::keyClick(picker->txtText1, Qt::Key_Return);
        EXPECT_EQ(picker->Value(), date) << name;
    }
    // The calendar goes no further than the range.
    picker->SetValue(QDate(9999, 12, 31));
    openCalendar();
    QTest::mouseClick(calendar().cmdNextMonth, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(calendar().ShownYear(), 9999);
    EXPECT_EQ(calendar().ShownMonth(), 12);
}

TEST(CalendarToday, DayMissingFromTheShownMonthFallsOnItsLastDay)
{
    // Must precede the picker, which takes its starting value and month from this day.
    datepicker::SetTodayForTests(QDate(2015, 1, 31));
    userDTPicker picker;
    DateCalendar &calendar = *picker.Picture2;
    QTest::mouseClick(calendar.cmdNextMonth, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(calendar.DaysInMonth(), 28);
    // February 2015 has no 31st, so the carried day number is cut to 28. That month starts on a
    // Sunday, which puts the highlight in cell 1 + 26 = 27.
    EXPECT_EQ(calendar.SelectedDay(), 28);
    EXPECT_EQ(calendar.HighlightIndex(), calendar.FirstWeekday() + 26);
    EXPECT_TRUE(calendar.CellHighlighted(calendar.HighlightIndex()));
    // The test date is set through a free function and does not end with the picker, so it is
    // cleared here for the tests that follow.
    datepicker::SetTodayForTests(QDate());
}

} // namespace
