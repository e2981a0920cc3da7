#pragma once
// The invigilation windows put the main window's menu marker back at its home
// entry when they close. The main window is found by name and its two pictures by
// their object names, so this subsystem needs none of the shell's headers.

namespace invigilation {

// Moves 主界面's marker pj03 to 320 twips left of png11; nothing when the main
// window is not open or lacks either picture.
void resetMainMenuMarker();

} // namespace invigilation
