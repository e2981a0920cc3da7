/*
 * Registers four windows by name, each with a factory that creates a new one for the owner it is
 * given. The names are plain texts, so renaming a class does not change them.
 */
#include "free_busy_window.h"
#include "manual_entry_window.h"
#include "overview_window.h"
#include "platform/widgets/window_registry.h"
#include "timetable_window.h"

namespace views {

void registerWindows()
{
    Windows::registerWindow(QStringLiteral("C2课表查询"), [](QWidget *owner) { return new C2课表查询(owner); });
    Windows::registerWindow(QStringLiteral("D10某天某节"), [](QWidget *owner) { return new D10某天某节(owner); });
    Windows::registerWindow(QStringLiteral("C4所有课表"), [](QWidget *owner) { return new C4所有课表(owner); });
    Windows::registerWindow(QStringLiteral("D6手工录入"), [](QWidget *owner) { return new D6手工录入(owner); });
}

} // namespace views
