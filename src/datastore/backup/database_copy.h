#pragma once
// A copy of a database is made by SQLite from the database as it stands, never from
// the file's bytes: a save that failed half way (a full disk, a file-size limit, a
// memory stick pulled out) leaves pages of the new data in the file and the old ones
// in its journal, which SQLite plays back at the next read. The bytes alone would be
// a damaged database that looks like a backup.

#include "platform/file_replace.h"

#include <QString>

namespace backup {

// Writes the database live into copy's staged file through SQLite's online backup
// and checks the copy's integrity. An empty text when the copy is whole (copy is then
// ready to replace its target), else the reason; copy's target is never touched here.
QString copyDatabase(const QString &live, platform::StagedFile &copy);

} // namespace backup
