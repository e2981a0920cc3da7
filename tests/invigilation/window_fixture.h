#pragma once
// Scripted dialogs, a recording shell, an export folder of the test's own and the
// invigilation windows registered, for tests that drive the windows offscreen.

#include "main_db_fixture.h"

#include "invigilation/arrangement_engine.h"
#include "invigilation/arrangement_window.h"
#include "invigilation/fees_window.h"
#include "invigilation/invigilation_windows.h"
#include "platform/dialogs.h"
#include "platform/grid/flex_grid.h"
#include "platform/shell.h"
#include "platform/widgets/window_registry.h"
#include "platform/workbook/workbook_reader.h"
#include "platform/workbook/workbook_writer.h"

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

    // The arrangement window on the tables as they are, arranged at random from a seed.
    监考安排 *openArranged(quint32 seed)
    {
        auto *w = open<监考安排>("监考安排");
        if (w) {
            w->engine().setRandom(invigilation::seededRandom(seed));
            click(w->Command1);
        }
        return w;
    }
    // The fee window of an arrangement window, opened by its 费用统计.
    static 监考费用 *openFees(监考安排 *w)
    {
        click(w->Command3);
        return dynamic_cast<监考费用 *>(Windows::find("监考费用"));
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

    // A workbook to import: each sheet's rows under its headings, numbers kept as
    // numbers and texts (blanks included) as typed.
    QString importBook(const std::vector<std::vector<QVariant>> &teacherRows,
                       const std::vector<std::vector<QVariant>> &examRows,
                       const std::vector<std::vector<QVariant>> &roomRows)
    {
        platform::WorkbookWriter book;
        auto sheet = [&](const QString &name, const QStringList &headings, const std::vector<std::vector<QVariant>> &rows) {
            platform::SheetWriter &s = book.addSheet(name);
            for (int c = 0; c < headings.size(); ++c)
                s.setText(1, c + 1, headings[c]);
            for (size_t r = 0; r < rows.size(); ++r) {
                for (size_t c = 0; c < rows[r].size(); ++c) {
                    const QVariant &v = rows[r][c];
                    if (v.typeId() == QMetaType::Int || v.typeId() == QMetaType::Double)
                        s.setNumber(int(r) + 2, int(c) + 1, v.toDouble());
                    else if (!v.toString().isEmpty())
                        s.setText(int(r) + 2, int(c) + 1, v.toString());
                }
            }
        };
        sheet("监考教师", {"编号", "姓名", "任教科目", "监考场数", "不监考场次", "指定监考场次"}, teacherRows);
        sheet("考试科目", {"编号", "科目序号", "考试科目", "监考补助", "开始日期", "星期", "开始时间", "结束时间"}, examRows);
        sheet("考场设置", {"编号", "试室", "监考人数", "试室地点"}, roomRows);
        const QString path = data.file(QStringLiteral("import%1.xlsx").arg(++imports));
        QString error;
        EXPECT_TRUE(book.save(path, &error)) << error.toStdString();
        return path;
    }

    QTemporaryDir exportDir;
    int imports = 0;
    platform::ScriptedDialogs dialogs;
    platform::RecordingShell shell;
};

} // namespace invigilationtest
