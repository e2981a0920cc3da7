/*
 * Links window names to lambdas that construct the windows, so that code elsewhere can open a
 * window by name without including its class. Each lambda passes the owner it is given to the
 * window's constructor.
 */
#include "shell_windows.h"

#include "about/about_box.h"
#include "backup/backup_window.h"
#include "main_window/main_window.h"
#include "platform/widgets/window_registry.h"
#include "popup_menu/popup_menu.h"
#include "run_dialog/run_dialog.h"
#include "school_settings/school_settings_window.h"
#include "skin/skin_chooser.h"
#include "startup/startup_window.h"
#include "statistics/statistics_window.h"
#include "update/update_check.h"
#include "update/web_windows.h"

namespace shell {

void registerWindows()
{
    // The return type is spelled out because the lambda returns either a 启动 pointer or nullptr,
    // from which no common type can be deduced.
    Windows::registerWindow(QStringLiteral("启动"), [](QWidget *owner) -> QWidget * {
        auto *w = new 启动(owner);
        // After installing the grid control the program ends: no window is shown.
        if (w->programEnded()) {
            // The window has not been handed to anyone yet, so it is deleted here.
            delete w;
            return nullptr;
        }
        return w;
    });
    // The string is the lookup key: the run dialog looks for the main window under this same name,
    // so the two must change together.
    Windows::registerWindow(QStringLiteral("主界面"), [](QWidget *owner) { return new 主界面(owner); });
    Windows::registerWindow(QStringLiteral("C1自动排课"), [](QWidget *owner) { return new C1自动排课(owner); });
    Windows::registerWindow(QStringLiteral("D3设置"), [](QWidget *owner) { return new D3设置(owner); });
    Windows::registerWindow(QStringLiteral("D9备份恢复"), [](QWidget *owner) { return new D9备份恢复(owner); });
    Windows::registerWindow(QStringLiteral("Msg说明"), [](QWidget *owner) { return new Msg说明(owner); });
    Windows::registerWindow(QStringLiteral("D其他"), [](QWidget *owner) { return new D其他(owner); });
    Windows::registerWindow(QStringLiteral("D4基本情况"), [](QWidget *owner) { return new D4基本情况(owner); });
    Windows::registerWindow(QStringLiteral("D换肤"), [](QWidget *owner) { return new D换肤(owner); });
    Windows::registerWindow(QStringLiteral("升级"), [](QWidget *owner) { return new 升级(owner); });
    Windows::registerWindow(QStringLiteral("D5在线交流"), [](QWidget *owner) { return new D5在线交流(owner); });
    update::install();
}

} // namespace shell
