#pragma once
// Drives the substitutes window E代课 through its own widgets, for the fixtures of
// substitutes_fixture.h: the window is opened on a school already written, the
// notices go to a scratch export folder and the desktop's open requests are kept.

#include "substitutes_fixture.h"

#include "substitutes/leave_grid.h"
#include "substitutes/substitutes_window.h"

#include "controls/datepicker/date_picker.h"
#include "platform/grid/flex_grid.h"
#include "platform/shell.h"

#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QComboBox>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

inline void settle()
{
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); // closed cell editors
}

// Types the text key by key, also the characters no keyboard key stands for.
inline void typeKeys(QWidget *widget, const QString &text)
{
    for (const QChar ch : text) {
        QTest::sendKeyEvent(QTest::Press, widget, Qt::Key_unknown, QString(ch), Qt::NoModifier);
        QTest::sendKeyEvent(QTest::Release, widget, Qt::Key_unknown, QString(ch), Qt::NoModifier);
    }
}

inline QStringList gridRow(const platform::FlexGrid *grid, int row)
{
    QStringList out;
    for (int c = 0; c < grid->Cols(); ++c)
        out << grid->TextMatrix(row, c);
    return out;
}

inline int recordCount()
{
    const platform::RecordsetPtr rs = Module1::OpenRecordset("select count(*) from 调代课表");
    return rs ? rs->TextAt(0, 0).toInt() : -1;
}

class WindowDriver {
protected:
    WindowDriver() : monday(QDate::currentDate().addDays(8 - QDate::currentDate().dayOfWeek()))
    {
        qputenv("LANXU_EXPORT_DIR", exports.path().toUtf8());
    }
    ~WindowDriver() { qunsetenv("LANXU_EXPORT_DIR"); }

    void open()
    {
        w = std::make_unique<E代课>();
        w->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
        w->Timer1->stop(); // the tests move the pointer themselves (hoverTick)
    }
    void click(QAbstractButton *button)
    {
        ASSERT_TRUE(button->isEnabled()) << button->objectName().toStdString();
        QTest::mouseClick(button, Qt::LeftButton);
        settle();
    }
    void chooseTeacher(const QString &name)
    {
        const int index = w->Combo1->findText(name);
        ASSERT_GE(index, 0) << name.toStdString();
        w->Combo1->setCurrentIndex(index);
        emit w->Combo1->activated(index);
        settle();
    }
    // A one-day leave on next Monday.
    void leaveOnMonday() { leave(monday, monday); }
    void leave(const QDate &first, const QDate &last)
    {
        w->DTPicker1->SetValue(first);
        w->DTPicker2->SetValue(last);
    }
    // Types over the teacher box as the user does (the list's completion fills in what
    // follows the typed part); an empty text erases the box. Enter takes the name,
    // otherwise Tab leaves the box.
    void typeTeacher(const QString &text, bool enter)
    {
        QLineEdit *box = w->Combo1->lineEdit();
        box->setFocus();
        box->selectAll();
        if (text.isEmpty())
            QTest::keyClick(box, Qt::Key_Backspace);
        else
            typeKeys(box, text);
        QTest::keyClick(box, enter ? Qt::Key_Return : Qt::Key_Tab);
        settle();
    }
    // Types a date into a date box and presses Enter, as the user changes it.
    void typeDate(userDTPicker *picker, const QDate &date)
    {
        QLineEdit *box = picker->txtText1;
        box->setFocus();
        box->selectAll();
        QTest::keyClicks(box, date.toString(Qt::ISODate));
        QTest::keyClick(box, Qt::Key_Return);
        settle();
    }
    void typeLeave(const QDate &first, const QDate &last)
    {
        typeDate(w->DTPicker1, first);
        typeDate(w->DTPicker2, last);
    }
    // Lists the leave of the teacher in the mode (代课 or 调课).
    void listLeave(QAbstractButton *mode, const QString &teacher, const QDate &first, const QDate &last)
    {
        // A mode already in force is not clicked again (that would list the old leave).
        if (!mode->isChecked() || !(w->Command2->isEnabled() || w->Command5->isEnabled()))
            click(mode);
        leave(first, last);
        chooseTeacher(teacher);
    }
    // Narrows the listed leave to periods first to last of each day, as the user picks them.
    void choosePeriods(int first, int last)
    {
        w->Combo10->setCurrentIndex(first - 1);
        w->Combo11->setCurrentIndex(last - 1);
        emit w->Combo11->activated(last - 1);
        settle();
    }
    QString slash(int days) const { return substitutes::slashDate(monday.addDays(days)); }

    // Edits a cell of the lesson grid as the user does: a double click opens its
    // editor, then `text` is picked from the drop-down or typed into the text box.
    void editCell(int row, int col, const QString &text)
    {
        platform::FlexGrid *grid = w->MSFlexGrid2;
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, grid->cellRect(row, col).center());
        settle();
        if (auto *combo = grid->findChild<QComboBox *>()) {
            const int index = combo->findText(text);
            ASSERT_GE(index, 0) << text.toStdString() << " is not offered";
            combo->setCurrentIndex(index);
            QTest::keyClick(combo, Qt::Key_Return);
        } else {
            auto *box = grid->findChild<QLineEdit *>();
            ASSERT_NE(box, nullptr);
            box->setText(text);
            QTest::keyClick(box, Qt::Key_Return);
        }
        settle();
    }

    QTemporaryDir exports;
    platform::RecordingShell shell;
    QDate monday;
    std::unique_ptr<E代课> w;
};
