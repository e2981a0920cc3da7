#pragma once

#include <QString>

namespace platform {

// The data folder, in this order:
// - the folder named by the environment variable LANXU_DATA_DIR (tests use a fresh copy);
// - "data" beside the executable, where the build tree keeps it;
// - for an installed program (its template in <prefix>/share/lanxu/data), the user's
//   own folder $XDG_DATA_HOME/岚序排课, so that every user has his data and the
//   installation is never written to.
QString dataDir();
// The same for a program in the given folder.
QString dataDirFor(const QString &programDir);

// A file or folder inside the data folder, e.g. dataFile("Database.db").
QString dataFile(const QString &relativePath);

// The data folder's folder of the import workbooks to start from (模板), by its name
// and by its path.
QString importTemplatesFolderName();
QString importTemplatesDir();

// The data template installed with a program in the given folder; empty when there is none.
QString installedTemplateDir(const QString &programDir);
// The user's data folder of an installed program.
QString userDataDir();

// The template a program in the given folder fills a new data folder from: the
// installed one, else the build tree's; empty when there is none.
QString templateDirFor(const QString &programDir);

// The start's care of the data folder. An installed program's user folder receives
// every file of the installed template that it does not have yet (all of them on the
// first start); a file already there is never replaced. A folder named by
// LANXU_DATA_DIR that holds no database (missing, empty, or only other files) is made
// and filled the same way; one that holds Database.db or main.db is left as it is. Nothing to do for the build tree's own folder.
// False with `error` set (the folder named, and why) when the folder cannot be made
// or filled.
bool prepareDataDir(QString *error = nullptr);

// Copies every file below `from` to the same place below `to` unless `to` already
// has a file of that name. False with `error` set on the first failure.
bool copyMissingFiles(const QString &from, const QString &to, QString *error = nullptr);

} // namespace platform
