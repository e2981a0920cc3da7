#pragma once
// A main window on a fresh data folder, with every window it opens registered as a
// plain stand-in that records its name and owner.

#include "controls/image/png_control.h"
#include "controls/progress_bar.h"
#include "datastore/database.h"
#include "platform/dialogs.h"
#include "platform/shell.h"
#include "platform/twips.h"
#include "platform/widgets/window_registry.h"
#include "shell/main_window/main_window.h"
#include "support/temp_data_dir.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

class MainWindowTest : public ::testing::Test {
protected:
    struct Opened {
        QString name;
        QWidget *owner;
    };

    void SetUp() override
    {
        Windows::clearRegistry();
        for (const char *name : {"A1教学课时", "A2科目课时", "A3教师信息", "A4科目组合", "B1固定科目", "B2合班课",
                                 "B3教师特定", "B4某时间不安排", "B5教师互斥", "B6主课设置", "C1自动排课",
                                 "C2课表查询", "C4所有课表", "D4基本情况", "D1导入所有", "D2打开文件", "D9备份恢复",
                                 "E代课", "数据导入", "班主任报表", "D换肤", "D其他", "升级", "D3设置"})
            registerStandIn(QString::fromUtf8(name));
    }
    // The window goes first, while the registry still stands. The factories hold this fixture and
    // an update check may hold a test's locals, so neither may outlive the test.
    void TearDown() override
    {
        window.reset();
        Windows::clearRegistry();
        shell::setUpdateCheck({});
    }

    void registerStandIn(const QString &name, std::function<void(QWidget *)> build = {})
    {
        Windows::registerWindow(name, [this, name, build](QWidget *owner) {
            opened.push_back({name, owner});
            auto *w = new QWidget(owner, Qt::Window);
            w->resize(257, 126);
            if (build)
                build(w);
            return w;
        });
    }

    // Children count as visible only when their window is shown, hence the show here. Rows and
    // settings read on load must be written before this call.
    主界面 &open()
    {
        window = std::make_unique<主界面>();
        window->show();
        return *window;
    }

    static void click(QWidget *w) { QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(2, 2)); }
    // The event goes straight to the widget and the real cursor stays put, so code that polls the
    // cursor does not see this move.
    static void moveOver(QWidget *w)
    {
        QMouseEvent e(QEvent::MouseMove, QPointF(2, 2), w->mapToGlobal(QPointF(2, 2)), Qt::NoButton, Qt::NoButton,
                      Qt::NoModifier);
        QApplication::sendEvent(w, &e);
    }
    static QPoint twips(int left, int top) { return {platform::twipsToPixels(left), platform::twipsToPixels(top)}; }
    QStringList openedNames() const
    {
        QStringList names;
        for (const Opened &o : opened)
            names << o.name;
        return names;
    }

    testsupport::TempDataDir data;
    platform::ScriptedDialogs dialogs;
    platform::RecordingShell shell;
    std::vector<Opened> opened;
    std::unique_ptr<主界面> window;
};
