#pragma once

namespace scores {

// Registers "班主任报表" with the window registry.
void registerWindows();

} // namespace scores
