#pragma once

namespace shell {
// Registers the shell's windows by name (Windows::show).
void registerWindows();
} // namespace shell
