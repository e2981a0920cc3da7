#pragma once
// Replacing the program file with a newer one from the update site. The new file is
// downloaded beside the program, checked against the SHA-256 value the site
// publishes beside it (the address + ".sha256", the digest in hex as its first word),
// and only then renamed over the program in one step.

#include <QString>
#include <QUrl>

namespace shell::update {

enum class UpdateResult { Replaced, DownloadFailed, CheckFailed, ReplaceFailed };

UpdateResult replaceProgram(const QUrl &programUrl, const QString &programFile);

} // namespace shell::update
