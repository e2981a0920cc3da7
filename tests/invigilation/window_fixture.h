#pragma once
// Scripted dialogs, a recording shell, an export folder of the test's own and the
// invigilation windows registered, for tests that drive the windows offscreen.

#include "main_db_fixture.h"

#include "invigilation/arrangement_engine.h"
#include "invigilation/invigilation_windows.h"
#include "platform/dialogs.h"
#include "platform/grid/flex_grid.h"
#include "platform/shell.h"
#include "platform/widgets/window_registry.h"
#include "platform/workbook/workbook_reader.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTest>

namespace invigilationtest {

inline void settle()
{
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

class WindowTest : public MainDbTest {
protected:
    void SetUp() override
    {
        qputenv("LANXU_EXPORT_DIR", exportDir.path().toUtf8());
        Windows::clearRegistry();
        invigilation::registerWindows();
    }
    void TearDown() override
    {
        for (const char *name : {"监考费用", "监考安排", "数据导入", "主界面"})
            delete Windows::find(name);
        settle();
        Windows::clearRegistry();
        qunsetenv("LANXU_EXPORT_DIR");
    }

    template <typename W> W *open(const QString &name, QWidget *owner = nullptr)
    {
        auto *w = dynamic_cast<W *>(Windows::show(name, owner));
        EXPECT_NE(w, nullptr);
        if (w) {
            EXPECT_TRUE(QTest::qWaitForWindowExposed(w));
        }
        return w;
    }

    static void click(QAbstractButton *button)
    {
        QTest::mouseClick(button, Qt::LeftButton);
        settle();
    }

    // Presses on one cell, moves over the other with the button held and releases there.
    static void drag(platform::FlexGrid *grid, QPoint from, QPoint to)
    {
        QWidget *vp = grid->viewport();
        QTest::mousePress(vp, Qt::LeftButton, {}, from);
        QMouseEvent move(QEvent::MouseMove, to, vp->mapToGlobal(to), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(vp, &move);
        QTest::mouseRelease(vp, Qt::LeftButton, {}, to);
        settle();
    }
    static QPoint at(platform::FlexGrid *grid, int row, int col) { return grid->cellRect(row, col).center(); }

    // The one workbook exported so far, read back.
    std::unique_ptr<platform::WorkbookReader> exported()
    {
        EXPECT_EQ(shell.openedFiles().size(), 1);
        auto reader = std::make_unique<platform::WorkbookReader>();
        if (!shell.openedFiles().isEmpty()) {
            EXPECT_TRUE(reader->open(shell.openedFiles().last())) << reader->errorString().toStdString();
        }
        return reader;
    }

    QTemporaryDir exportDir;
    platform::ScriptedDialogs dialogs;
    platform::RecordingShell shell;
};

} // namespace invigilationtest
