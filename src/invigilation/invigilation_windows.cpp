#include "invigilation_windows.h"

#include "arrangement_window.h"
#include "fees_window.h"
#include "import_window.h"
#include "platform/widgets/window_registry.h"

namespace invigilation {

void registerWindows()
{
    Windows::registerWindow(QStringLiteral("数据导入"), [](QWidget *owner) { return new 数据导入(owner); });
    Windows::registerWindow(QStringLiteral("监考安排"), [](QWidget *owner) { return new 监考安排(owner); });
    Windows::registerWindow(QStringLiteral("监考费用"), [](QWidget *owner) { return new 监考费用(owner); });
}

} // namespace invigilation
