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

// The start's care of the data folder: it is made if missing and receives every file
// of the template (the installed one, else the build tree's) that it does not have
// yet: all of them on the first start, main.db alone to a folder that held only
// Database.db. A file already there is never replaced. False with `error` set (the
// folder named, and why) when a folder without a database cannot be made or filled;
// one that holds a database opens as it stands even where it cannot be written.
bool prepareDataDir(QString *error = nullptr);

// Copies every file below `from` to the same place below `to` unless `to` already
// has a file of that name. False with `error` set on the first failure.
bool copyMissingFiles(const QString &from, const QString &to, QString *error = nullptr);

} // namespace platform
