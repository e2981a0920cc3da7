#include "shell_windows.h"

#include "main_window/main_window.h"
#include "platform/widgets/window_registry.h"
#include "run_dialog/run_dialog.h"
#include "startup/startup_window.h"

namespace shell {

void registerWindows()
{
    Windows::registerWindow(QStringLiteral("启动"), [](QWidget *owner) -> QWidget * {
        auto *w = new 启动(owner);
        // After installing the grid control the program ends: no window is shown.
        if (w->programEnded()) {
            delete w;
            return nullptr;
        }
        return w;
    });
    Windows::registerWindow(QStringLiteral("主界面"), [](QWidget *owner) { return new 主界面(owner); });
    Windows::registerWindow(QStringLiteral("C1自动排课"), [](QWidget *owner) { return new C1自动排课(owner); });
}

} // namespace shell
