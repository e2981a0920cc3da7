/*
 * Checks the closed picker: how value and box text depend on each other, what a typed entry turns
 * into, which signals are raised, how settings are saved and loaded, and where the parts are laid
 * out. The value leads, and writing it or switching the weekday rewrites the box, while text set
 * from code leaves the value alone. Typed text is judged when Enter is pressed or the focus
 * leaves. Change reports what the user did; writes from code are reported through PropertyChanged
 * instead.
 */
#include "picker_fixture.h"

#include "controls/image/png_control.h"
#include "platform/dialogs.h"
#include "platform/property_bag.h"
#include "platform/twips.h"

#include <QSignalSpy>

using platform::twipsToPixels;

namespace {

using DatePicker = PickerFixture;

TEST_F(DatePicker, StartsOnTodayWithTheWeekdayAndTheCalendarClosed)
{
    EXPECT_EQ(picker->Value(), kToday);
    EXPECT_EQ(picker->Text(), "2014-05-20  星期二");
    EXPECT_TRUE(picker->ShowWeekDay());
    EXPECT_FALSE(picker->DroppedDown());
    EXPECT_EQ(calendar().ShownMonth(), 5);
    EXPECT_EQ(calendar().ShownYear(), 2014);
    EXPECT_EQ(calendar().lblMonth->text(), "五月");
    EXPECT_EQ(calendar().lblLabel2->text(), "2014-5-20");
    EXPECT_EQ(calendar().lblLabel3->text(), "星期二");
    EXPECT_FALSE(calendar().cmdNextYear->isVisible());
    EXPECT_FALSE(calendar().cmdPreYear->isVisible());
}

TEST_F(DatePicker, WritingValueRewritesTheBoxWithoutChange)
{
    QSignalSpy changes(picker, &userDTPicker::Change);
    // Each of the four setter calls below gives one notice in call order, so index 1 is the first
    // SetValue and index 2 the second SetShowWeekDay.
    QSignalSpy notices(picker, &userDTPicker::PropertyChanged);
    picker->SetShowWeekDay(false);
    picker->SetValue(QDate(2014, 3, 10));
    EXPECT_EQ(picker->Text(), "2014-03-10");
    picker->SetShowWeekDay(true);
    EXPECT_EQ(picker->Text(), "2014-03-10  星期一");
    picker->SetValue(QDate(2014, 3, 9));
    EXPECT_EQ(picker->Text(), "2014-03-09  星期日");
    EXPECT_EQ(changes.count(), 0);
    ASSERT_EQ(notices.count(), 4);
    EXPECT_EQ(notices.at(1).at(0).toString(), "Value");
    EXPECT_EQ(notices.at(2).at(0).toString(), "ShowWeekDay");

    // Hosts also write it by name, with a time of day that is dropped.
    picker->setProperty("Value", QDateTime(QDate(2015, 12, 31), QTime(15, 30)));
    EXPECT_EQ(picker->Value(), QDate(2015, 12, 31));
    EXPECT_EQ(picker->iDay(), 31);
    EXPECT_EQ(picker->iMonth(), 12);
    EXPECT_EQ(picker->iYear(), 2015);
    EXPECT_EQ(picker->Text(), "2015-12-31  星期四");

    // A null date is ignored, so the picker goes on holding the last valid one.
    picker->SetValue(QDate());
    EXPECT_EQ(picker->Value(), QDate(2015, 12, 31));
}

TEST_F(DatePicker, ATypedDateBecomesTheValueOnEnterOrLeavingTheBox)
{
    struct Case {
        const char *typed;
        bool enter; // otherwise the focus leaves the box
        QDate value;
        bool refused; // the box is put back and one message names the forms
    };
    const QDate start(2024, 9, 2);
    // A full date may use dashes, slashes, dots, the Chinese characters or eight bare digits, and
    // month and day alone borrow the year 2024 from the start value. Mixed separators and a year
    // at the end are refused. So are seven digits: 2026121 could be 2026-1-21 or 2026-12-1. An
    // empty box is not an error and just gets its old date back.
    for (const Case &c : std::vector<Case>{
             {"2024-10-15", true, QDate(2024, 10, 15), false},
             {"2024-10-15", false, QDate(2024, 10, 15), false},
             {"2024-9-3", true, QDate(2024, 9, 3), false},
             {"2024-10-15  星期二", false, QDate(2024, 10, 15), false},
             {"2026/12/21", false, QDate(2026, 12, 21), false},
             {"2026.12.21", true, QDate(2026, 12, 21), false},
             {"2026/1/5", true, QDate(2026, 1, 5), false},
             {"20261221", false, QDate(2026, 12, 21), false},
             {"2026年12月21日", false, QDate(2026, 12, 21), false},
             {"2026年1月5日", true, QDate(2026, 1, 5), false},
             {" 2026年01月05 ", true, QDate(2026, 1, 5), false},
             {"12-21", false, QDate(2024, 12, 21), false}, // the year shown
             {"1/5", true, QDate(2024, 1, 5), false},
             {"12.21", true, QDate(2024, 12, 21), false},
             {"12月21日", true, QDate(2024, 12, 21), false},
             {"999-3-5", true, QDate(999, 3, 5), false},
             {"2024-9-2", true, start, false},
             {"", false, start, false},
             {"2024-13-01", true, start, true},
             {"2024-02-30", false, start, true},
             {"2-29", true, QDate(2024, 2, 29), false}, // 2024 is a leap year
             {"0099-12-31", true, start, true},
             {"2026/12.21", true, start, true},
             {"2026121", true, start, true},
             {"12-21-2026", false, start, true},
             {"下周一", true, start, true},
         }) {
        // Every row starts from the same date, so its year completes the short forms and no result
        // leaks into the next row.
        picker->SetValue(start);
        // Collects messages in place of real dialogs, which would wait for an answer. A new object
        // per row starts its count at zero.
        platform::ScriptedDialogs dialogs;
        QSignalSpy changes(picker, &userDTPicker::Change);
        picker->txtText1->setFocus();
        picker->txtText1->selectAll();
        // Emptying the box with a key makes the row with no text an edit by the user too.
        QTest::keyClick(picker->txtText1, Qt::Key_Delete);
        for (const QChar ch : QString::fromUtf8(c.typed)) { // the test keyboard knows no Chinese keys
            if (ch.unicode() < 128)
                QTest::keyClick(picker->txtText1, char(ch.unicode()));
            else
                picker->txtText1->insert(ch);
        }
        if (c.enter)
            QTest::keyClick(picker->txtText1, Qt::Key_Return);
        else
            other->setFocus();
        // Does nothing for rows that left the box already. After Enter it would expose a second
        // message or a second Change for the same entry.
        other->setFocus(); // leaving after Enter asks nothing again
        EXPECT_EQ(picker->Value(), c.value) << c.typed;
        // Whatever form was typed, the box ends up in the padded form with the weekday: 1/5
        // becomes 2024-01-05 and its weekday. A refused entry gives way to the old date.
        EXPECT_EQ(picker->Text(), datepicker::BoxText(c.value, true)) << c.typed;
        // Change depends on the value differing, not on typing: entering 2024-9-2 over the same
        // date raises none.
        EXPECT_EQ(changes.count(), c.value == start ? 0 : 1) << c.typed;
        // Stops the test on a wrong count, so front() below is not called on an empty list.
        ASSERT_EQ(dialogs.messages().size(), c.refused ? 1 : 0) << c.typed;
        if (c.refused) {
            EXPECT_TRUE(dialogs.messages().front().contains("2026年12月21日")) << c.typed;
        }
    }
}

TEST_F(DatePicker, AMonthAndDayAloneTakeTheYearShown)
{
    // The missing year is filled in before the date is checked, so 2-29, which is accepted in
    // 2024, is refused here with one message.
    picker->SetValue(QDate(2023, 6, 1));
    platform::ScriptedDialogs dialogs;
    picker->txtText1->setFocus();
    picker->txtText1->selectAll();
    QTest::keyClicks(picker->txtText1, "2-29"); // no 29 February in 2023
    QTest::keyClick(picker->txtText1, Qt::Key_Return);
    EXPECT_EQ(picker->Value(), QDate(2023, 6, 1));
    EXPECT_EQ(dialogs.messages().size(), 1);
}

TEST_F(DatePicker, ValuesOutsideTheYears100To9999AreRefused)
{
    picker->SetValue(QDate(2014, 3, 10));
    // The years 99 and 10000 sit just outside the range on either side. A refused write leaves the
    // earlier value standing.
    for (const QDate &d : {QDate(99, 12, 31), QDate(10000, 1, 1), QDate(-5, 1, 1)}) {
        picker->SetValue(d);
        EXPECT_EQ(picker->Value(), QDate(2014, 3, 10)) << d.year();
    }
    // The lower bound itself is accepted, and the box shows year 100 without taking it for a
    // two-digit year.
    picker->SetValue(QDate(100, 1, 1));
    EXPECT_EQ(picker->Value(), QDate(100, 1, 1));
    EXPECT_EQ(picker->Text(), datepicker::BoxText(QDate(100, 1, 1), true));
}

TEST_F(DatePicker, WeekdayCountsFromTheFirstDayAsked)
{
    picker->SetValue(QDate(2014, 3, 9)); // Sunday
    EXPECT_EQ(picker->iWeekday(2), 7);
    EXPECT_EQ(picker->iWeekday(1), 1);
    const int systemFirst = QLocale().firstDayOfWeek() % 7 + 1;
    // Calling without an argument gives the same as naming the locale's first day, converted here
    // from Qt's Monday-based number; passing 0 does so as well.
    EXPECT_EQ(picker->iWeekday(), picker->iWeekday(systemFirst));
    picker->SetValue(QDate(2014, 3, 10)); // Monday
    EXPECT_EQ(picker->iWeekday(2), 1);
    EXPECT_EQ(picker->iWeekday(1), 2);
    EXPECT_EQ(picker->iWeekday(0), picker->iWeekday(systemFirst));
}

TEST_F(DatePicker, TextIsIndependentOfValueUntilTheNextValueChange)
{
    picker->SetValue(QDate(2014, 3, 10));
    picker->SetText("随便");
    EXPECT_EQ(picker->Text(), "随便");
    EXPECT_EQ(picker->Value(), QDate(2014, 3, 10));
    // The typed letter is neither confirmed with Enter nor left behind by the focus, so it stays
    // plain text and the value is not touched.
    QTest::keyClicks(picker->txtText1, "x");
    EXPECT_EQ(picker->Value(), QDate(2014, 3, 10));
    picker->SetValue(QDate(2014, 3, 11));
    EXPECT_EQ(picker->Text(), "2014-03-11  星期二");
}

TEST_F(DatePicker, EnabledReachesTheBoxAndTheDropButton)
{
    picker->SetEnabled(false);
    EXPECT_FALSE(picker->Enabled());
    EXPECT_FALSE(picker->txtText1->isEnabled());
    EXPECT_FALSE(picker->cmdDrop->isEnabled());
    // The arrow image opens the calendar when clicked, so it has to be disabled along with the
    // button beneath it.
    EXPECT_FALSE(picker->Image1->isEnabled());
    picker->SetEnabled(true);
    EXPECT_TRUE(picker->cmdDrop->isEnabled());
}

TEST_F(DatePicker, ClickingTheBoxRaisesClick)
{
    QSignalSpy clicks(picker, &userDTPicker::Click);
    click(picker->txtText1);
    // A click in the box raises the same signal as the drop button but must not open the panel.
    EXPECT_EQ(clicks.count(), 1);
    EXPECT_FALSE(picker->DroppedDown());
}

TEST_F(DatePicker, SavesAllSixKeysAndLoadsThemInOrder)
{
    picker->SetValue(QDate(2014, 3, 10));
    picker->SetShowWeekDay(false);
    picker->SetForeColor(0x0000FF);
    QFont font = picker->Font();
    font.setPointSize(12);
    picker->SetFont(font);
    // Emptied after the value is set, because writing the value would fill the box again. The
    // saved text now disagrees with the saved value on purpose.
    picker->SetText(QString());
    platform::PropertyBag bag;
    picker->WriteProperties(bag);
    EXPECT_EQ(bag.values().size(), 6);
    EXPECT_EQ(bag.ReadProperty("Value").toDate(), QDate(2014, 3, 10));
    EXPECT_EQ(bag.ReadProperty("Text").toString(), "");

    userDTPicker loaded;
    QStringList order;
    QObject::connect(&loaded, &userDTPicker::PropertyChanged, [&](const QString &name) { order << name; });
    QSignalSpy changes(&loaded, &userDTPicker::Change);
    loaded.ReadProperties(bag);
    // The order matters: writing Value or ShowWeekDay rewrites the box, so Text has to be loaded
    // after both or the stored text would be overwritten.
    EXPECT_EQ(order, QStringList({"Value", "Font", "ShowWeekDay", "ForeColor", "Text", "Enabled"}));
    EXPECT_EQ(changes.count(), 0);
    // The stored empty text is shown though the value holds a date.
    EXPECT_EQ(loaded.Text(), "");
    EXPECT_EQ(loaded.Value(), QDate(2014, 3, 10));
    EXPECT_FALSE(loaded.ShowWeekDay());
    EXPECT_EQ(loaded.ForeColor(), 0x0000FFu);
    EXPECT_EQ(loaded.Font().pointSize(), 12);
    // The empty text lasts until the next value write, which fills the box in the loaded form
    // without the weekday.
    loaded.SetValue(QDate(2014, 3, 11));
    EXPECT_EQ(loaded.Text(), "2014-03-11");
}

TEST_F(DatePicker, MissingOrUnreadableSettingsLeaveTheirPropertiesAlone)
{
    // Two entries hold text that cannot be read as their type, and the other settings are absent.
    // In both cases the property keeps what it had.
    platform::PropertyBag bag(QVariantMap{{"Value", "不是日期"}, {"ForeColor", "红"}});
    picker->ReadProperties(bag);
    EXPECT_EQ(picker->Value(), kToday);
    EXPECT_EQ(picker->Text(), "2014-05-20  星期二");
    EXPECT_TRUE(picker->ShowWeekDay());
    EXPECT_TRUE(picker->Enabled());
    EXPECT_EQ(picker->ForeColor(), 0x80000008u);
}

TEST_F(DatePicker, ClosedLayoutPutsTheDropButtonAtTheRightEnd)
{
    picker->resize(200, 24);
    EXPECT_EQ(picker->txtText1->geometry(), QRect(0, 0, 200, 24));
    const QRect drop = picker->cmdDrop->geometry();
    EXPECT_EQ(drop.width(), 16);
    // Worked in twips at 15 to the pixel: 3000 less the button's 240 (16 pixels) and a margin of
    // 20 leaves 2740, about 182.7 pixels before rounding.
    EXPECT_EQ(drop.left(), twipsToPixels(200 * 15 - 240 - 20));
    EXPECT_EQ(drop.top(), twipsToPixels(25));
    EXPECT_EQ(drop.height(), twipsToPixels(24 * 15 - 55));
    EXPECT_EQ(picker->Picture1->size(), picker->Image1->size());
    // Centring the arrow over the button may be a pixel off, since the two sizes can differ by an
    // odd number.
    EXPECT_LE(std::abs(picker->Picture1->geometry().center().x() - drop.center().x()), 1);
    EXPECT_LE(std::abs(picker->Picture1->geometry().center().y() - drop.center().y()), 1);
    EXPECT_EQ(picker->Picture2->pos(), QPoint(0, 24));
}

TEST_F(DatePicker, ResizingWhileOpenChangesNothing)
{
    openCalendar();
    ASSERT_TRUE(picker->DroppedDown());
    // Taken after opening, since opening already changes the control's own height to make room for
    // the panel. If the layout followed the size while open, the box would stretch over the
    // calendar.
    const QRect box = picker->txtText1->geometry(), drop = picker->cmdDrop->geometry();
    picker->resize(300, 400);
    EXPECT_EQ(picker->txtText1->geometry(), box);
    EXPECT_EQ(picker->cmdDrop->geometry(), drop);
}

} // namespace
