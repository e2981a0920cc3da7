#pragma once
// Edits a grid cell as a user does: double-click, type, Enter.

#include "platform/grid/flex_grid.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>

// False when no editor opened. Text past ASCII comes as one key event carrying it,
// as an input method delivers a finished word.
inline bool typeIntoCell(platform::FlexGrid &grid, int row, int col, const QString &text)
{
    QTest::mouseDClick(grid.viewport(), Qt::LeftButton, {}, grid.cellRect(row, col).center());
    QWidget *target = nullptr;
    if (auto *combo = grid.findChild<QComboBox *>())
        target = combo->isEditable() ? static_cast<QWidget *>(combo->lineEdit()) : combo;
    else
        target = grid.findChild<QLineEdit *>();
    if (!target || !target->isVisible())
        return false;
    if (auto *line = qobject_cast<QLineEdit *>(target))
        line->selectAll();
    if (text.isEmpty()) { // an empty text clears the cell, as Delete does
        QTest::keyClick(target, Qt::Key_Delete);
    } else {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, text);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, text);
        QApplication::sendEvent(target, &press);
        QApplication::sendEvent(target, &release);
    }
    QTest::keyClick(target, Qt::Key_Return);
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); // the closed editor
    return true;
}
