#pragma once

namespace app {

// Registers the windows of every window subsystem by name; they open each other
// through the registry only.
void registerAllWindows();

} // namespace app
