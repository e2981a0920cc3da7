#pragma once
// When the substitutes window closes, the main window's menu marker pj03 moves to
// 320 twips left of its menu image png11, if the main window is open.

namespace substitutes {

// False when no window named "主界面" (or neither child) is open.
bool moveMainMenuMarker();

} // namespace substitutes
