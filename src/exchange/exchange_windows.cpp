/*
 * Ties each of the two window names to a function that creates its window for the owner passed in.
 */
#include "exchange_windows.h"

#include "export_window.h"
#include "import_window.h"

#include "platform/widgets/window_registry.h"

namespace exchange {

void registerWindows()
{
    Windows::registerWindow(QStringLiteral("D1导入所有"), [](QWidget *owner) { return new D1导入所有(owner); });
    Windows::registerWindow(QStringLiteral("D2打开文件"), [](QWidget *owner) { return new D2打开文件(owner); });
}

} // namespace exchange
