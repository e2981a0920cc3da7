#include "invigilation_windows.h"

#include "arrangement_window.h"
#include "fees_window.h"
#include "import_window.h"
#include "platform/widgets/window_registry.h"

namespace invigilation {

void registerWindows()
{
    using Windows::Database;
    Windows::registerWindow(QStringLiteral("数据导入"), [](QWidget *owner) { return new 数据导入(owner); },
                            Windows::Reopen::Yes, Database::Main);
    // Nothing of an arrangement is stored: a restore of main.db that closes these
    // windows leaves them closed rather than opening an empty arrangement and fees of none.
    Windows::registerWindow(QStringLiteral("监考安排"), [](QWidget *owner) { return new 监考安排(owner); },
                            Windows::Reopen::No, Database::Main);
    Windows::registerWindow(QStringLiteral("监考费用"), [](QWidget *owner) { return new 监考费用(owner); },
                            Windows::Reopen::No, Database::Main);
}

} // namespace invigilation
