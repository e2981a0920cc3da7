#pragma once
// Several windows put the main window's menu marker back at its home entry when they
// close. The main window is found by name and its two pictures by their object names
// (pj03, png11), so no window subsystem needs the shell's headers.

namespace Windows {

// Moves 主界面's marker pj03 to 320 twips left of png11; nothing when the main window
// is not open or lacks either picture.
void resetMainMenuMarker();

} // namespace Windows
