#pragma once
// Replacing the program file with a newer one from the update site. The new file is
// downloaded beside the program, its signature (the address + ".sig") is checked
// against the maker's public key built into the program, for the version offered,
// and only then is the file renamed over the program in one step.

#include <QString>
#include <QUrl>

namespace shell::update {

enum class UpdateResult { Replaced, DownloadFailed, CheckFailed, ReplaceFailed };

struct UpdateOutcome {
    UpdateResult result = UpdateResult::DownloadFailed;
    QString reason;  // why it failed, for the user
    QString version; // the version the signature vouched for, once replaced
};

UpdateOutcome replaceProgram(const QUrl &programUrl, const QString &programFile, const QString &version);

} // namespace shell::update
