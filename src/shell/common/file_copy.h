#pragma once
// Replacing a file without ever leaving it half written: the new content goes to a
// temporary file beside the target, which is then renamed over it in one step.

#include <QString>

namespace shell {

// Copies source over target. An empty text on success, else the reason; on failure
// the target is as it was.
QString copyFileOver(const QString &source, const QString &target);

// Renames a finished file over the target (both in one folder). An empty text on
// success, else the reason; on failure the finished file is removed.
QString renameOver(const QString &finished, const QString &target);

} // namespace shell
