/*
 * Calls the registration functions of seven window subsystems in turn; main runs this before it
 * asks the registry for the start-up window, which is looked up there by name.
 */
#include "all_windows.h"

#include "entry/entry_windows.h"
#include "exchange/exchange_windows.h"
#include "invigilation/invigilation_windows.h"
#include "scores/score_windows.h"
#include "shell/shell_windows.h"
#include "substitutes/substitutes_windows.h"
#include "views/timetable_window.h"

namespace app {

void registerAllWindows()
{
    shell::registerWindows();
    entry::registerWindows();
    views::registerWindows();
    exchange::registerWindows();
    invigilation::registerWindows();
    scores::registerWindows();
    substitutes::registerWindows();
}

} // namespace app
