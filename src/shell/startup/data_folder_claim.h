#pragma once
// What a start does on its data folder before any window opens: it takes the folder
// for itself, so that no second program saves its stale grids and timetable over
// this one's, and clears what an interrupted restore or backup left there and what
// a killed export left in the export folder.

#include "platform/instance_lock.h"

#include <memory>

namespace shell {

// The held folder, kept for as long as the program runs. nullptr when another
// running program holds the folder: the user has been told, and that program was
// asked to bring its window forward; also when the lock names another computer and
// the user answered that it still uses the folder. A lock whose holder is gone, or
// does not answer for this folder, is taken over without a word. A folder where nothing can be written (a full
// disk, a read-only folder) is held by its socket alone, and the user is told so
// once, with the folder and the reason.
std::unique_ptr<platform::InstanceLock> claimDataFolder();

} // namespace shell
