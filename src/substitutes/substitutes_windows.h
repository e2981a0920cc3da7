#pragma once

namespace substitutes {

// Registers E代课 with the window registry.
void registerWindows();

} // namespace substitutes
