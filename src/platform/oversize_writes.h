#pragma once
// A user's file-size limit (ulimit -f, a quota set that way) must not end the program:
// by default the system kills a process whose write goes past it, leaving a half
// written export behind and the session's unsaved work lost. With the signal ignored
// the write fails with EFBIG instead, which every writer already checks and reports
// like a full disk, keeping the old file whole.

namespace platform {

// Called once at the start, before anything is written.
void failOversizeWritesInsteadOfEnding();

} // namespace platform
