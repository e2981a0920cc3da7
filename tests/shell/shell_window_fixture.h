#pragma once
// A fresh data folder, scripted dialogs and shell, and a stand-in main window (with
// the labels the shell's windows write) open under the name 主界面.

#include "platform/dialogs.h"
#include "platform/shell.h"
#include "platform/widgets/window_registry.h"
#include "shell/main_window/main_window.h"
#include "support/temp_data_dir.h"

#include <QApplication>
#include <QLabel>
#include <QTest>
#include <gtest/gtest.h>

class ShellWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Windows::clearRegistry();
        Windows::registerWindow(QStringLiteral("主界面"), [](QWidget *owner) {
            auto *w = new QWidget(owner, Qt::Window);
            for (const char *name : {"Label12", "Label15", "xxtz"}) {
                auto *l = new QLabel(w);
                l->setObjectName(QString::fromUtf8(name));
            }
            return w;
        });
        mainWindow = Windows::show(QStringLiteral("主界面"));
    }
    void TearDown() override
    {
        for (QWidget *w : QApplication::topLevelWidgets())
            w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Windows::clearRegistry();
    }
    // Replaces the stand-in by the real main window (for what needs its members).
    主界面 *openRealMainWindow()
    {
        delete mainWindow;
        Windows::registerWindow(QStringLiteral("主界面"), [](QWidget *owner) { return new 主界面(owner); });
        auto *main = static_cast<主界面 *>(Windows::show(QStringLiteral("主界面")));
        mainWindow = main;
        return main;
    }
    QString mainLabel(const char *name) const
    {
        return mainWindow->findChild<QLabel *>(QString::fromUtf8(name))->text();
    }
    static void click(QWidget *w) { QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(2, 2)); }

    testsupport::TempDataDir data;
    platform::ScriptedDialogs dialogs;
    platform::RecordingShell shell;
    QWidget *mainWindow = nullptr;
};
