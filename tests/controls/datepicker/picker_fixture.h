/*
 * Gives each date picker test its own host window with a picker and a line edit, plus helpers that
 * send mouse events to them. Today is pinned before the picker is built, and the destructor passes
 * a null date so the pinned day does not outlive the test. cellOf depends on the shown month: if
 * FirstWeekday() is 5, day 1 is label 4 and day 20 is label 23.
 */
#pragma once
// A picker on a shown, active host window, with today fixed, driven by real mouse
// events.

#include "controls/datepicker/calendar_rules.h"
#include "controls/datepicker/click_label.h"
#include "controls/datepicker/date_calendar.h"
#include "controls/datepicker/date_picker.h"
#include "controls/image/png_control.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTest>

// Tuesday 20 May 2014.
inline const QDate kToday(2014, 5, 20);

struct PickerFixture : ::testing::Test {
    PickerFixture()
    {
        datepicker::SetTodayForTests(kToday);
        host.resize(400, 400);
        other = new QLineEdit(&host);
        other->setGeometry(300, 300, 80, 20);
        picker = new userDTPicker(&host);
        picker->setGeometry(10, 10, 140, 21);
        host.show();
        QApplication::setActiveWindow(&host);
        EXPECT_TRUE(QTest::qWaitForWindowActive(&host));
    }
    ~PickerFixture() override { datepicker::SetTodayForTests(QDate()); }

    DateCalendar &calendar() { return *picker->Picture2; }

    void openCalendar() { QTest::mouseClick(picker->cmdDrop, Qt::LeftButton, {}, QPoint(5, 5)); }

    // Separate from release, so a test can check the state while the button is held.
    static void press(QWidget *widget, Qt::MouseButton button = Qt::LeftButton)
    {
        QTest::mousePress(widget, button, {}, widget->rect().center());
    }
    static void release(QWidget *widget, Qt::MouseButton button = Qt::LeftButton)
    {
        QTest::mouseRelease(widget, button, {}, widget->rect().center());
    }
    static void click(QWidget *widget) { QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center()); }

    // The cell that shows a day of the shown month.
    QLabel *cellOf(int day) { return calendar().lblDay[calendar().FirstWeekday() + day - 2]; }

    // Parent of other and picker, which it deletes, so the raw pointers own nothing.
    QWidget host;
    QLineEdit *other = nullptr;
    userDTPicker *picker = nullptr;
};
