#pragma once
// A fresh data folder, scripted dialogs and helpers that drive an entry window the
// way a user does: click a cell, type into it, press a button.

#include "datastore/database.h"
#include "entry/grid_editor_window.h"
#include "platform/dialogs.h"
#include "platform/grid/flex_grid.h"
#include "platform/sql_connection.h"
#include "support/school_builder.h"
#include "support/table_rows.h"
#include "support/temp_data_dir.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace entrytest {

inline void settle()
{
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

using testsupport::execute;
using testsupport::tableRows;
using platform::gridTexts;

inline std::vector<QStringList> gridRows(const platform::FlexGrid &grid) { return gridTexts(grid); }

class EntryTest : public ::testing::Test {
protected:
    void show(QWidget &w)
    {
        w.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    }

    void click(QPushButton *button)
    {
        ASSERT_NE(button, nullptr);
        QTest::mouseClick(button, Qt::LeftButton);
        settle();
    }

    // Double-clicks the cell and types the text into its editor, then Enter. A
    // drop-down that takes only its items keeps the cell unless the text is one.
    void type(platform::FlexGrid *grid, int row, int col, const QString &text)
    {
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, grid->cellRect(row, col).center());
        QWidget *target = nullptr;
        if (auto *combo = grid->findChild<QComboBox *>())
            target = combo->isEditable() ? static_cast<QWidget *>(combo->lineEdit()) : combo;
        else
            target = grid->findChild<QLineEdit *>();
        ASSERT_NE(target, nullptr) << "no editor opened at " << row << "," << col;
        if (auto *line = qobject_cast<QLineEdit *>(target))
            line->selectAll();
        typeText(target, text);
        QTest::keyClick(target, Qt::Key_Return);
        settle();
    }

    // QTest types ASCII only: other text comes as one key event that carries it, as
    // an input method delivers a finished word.
    static void typeText(QWidget *target, const QString &text)
    {
        bool ascii = true;
        for (QChar ch : text)
            ascii = ascii && ch.unicode() < 128;
        if (ascii) {
            QTest::keyClicks(target, text);
            return;
        }
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, text);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, text);
        QApplication::sendEvent(target, &press);
        QApplication::sendEvent(target, &release);
    }

    void selectRow(platform::FlexGrid *grid, int row)
    {
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->cellRect(row, 1).center());
        settle();
    }

    testsupport::TempDataDir data;
    platform::ScriptedDialogs dialogs;
};

} // namespace entrytest
