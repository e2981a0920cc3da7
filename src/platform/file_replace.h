#pragma once
// Replacing a file without ever leaving it half written: the new content goes to a
// temporary file beside the target, is flushed to the disk, and is then renamed over
// the target in one step. A process killed at any moment leaves the target either
// as it was or as the new file.

#include <QString>

namespace platform {

// Copies source into a new file (replacing an older one of that name) and flushes it
// to the disk. An empty text on success, else the reason; a failed copy leaves no
// file behind.
QString writeCopy(const QString &source, const QString &copy);

// Renames a finished file over the target (both in one folder). An empty text on
// success, else the reason; on failure the finished file is removed.
QString renameOver(const QString &finished, const QString &target);

// Copies source over target through target + ".part". An empty text on success,
// else the reason; on failure the target is as it was.
QString copyFileOver(const QString &source, const QString &target);

} // namespace platform
