#pragma once
// A fresh data folder, scripted dialogs and helpers that drive an entry window the
// way a user does: click a cell, type into it, press a button.

#include "datastore/database.h"
#include "entry/grid_editor_window.h"
#include "platform/dialogs.h"
#include "platform/grid/flex_grid.h"
#include "platform/sql_connection.h"
#include "support/school_builder.h"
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

// The rows of a table as texts, read over a connection of its own, in insertion order.
inline std::vector<QStringList> tableRows(const QString &table)
{
    platform::SqlConnection db;
    EXPECT_TRUE(db.open(Module1::DatabasePath()));
    std::vector<QStringList> rows;
    const platform::RecordsetPtr rs = db.query(QStringLiteral("select * from %1 order by rowid").arg(table));
    EXPECT_TRUE(rs) << db.lastError().toStdString();
    for (int r = 0; rs && r < rs->RecordCount(); ++r) {
        QStringList row;
        for (int c = 0; c < rs->FieldCount(); ++c)
            row.append(rs->TextAt(r, c));
        rows.push_back(row);
    }
    return rows;
}

inline bool execute(const QString &sql, const QVariantList &values = {})
{
    platform::SqlConnection db;
    return db.open(Module1::DatabasePath()) && db.execute(sql, values);
}

inline std::vector<QStringList> gridRows(const platform::FlexGrid &grid)
{
    std::vector<QStringList> rows;
    for (int r = 0; r < grid.Rows(); ++r) {
        QStringList row;
        for (int c = 0; c < grid.Cols(); ++c)
            row.append(grid.TextMatrix(r, c));
        rows.push_back(row);
    }
    return rows;
}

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
