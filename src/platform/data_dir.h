#pragma once

#include <QString>

namespace platform {

// The data folder: "data" beside the executable, or the folder named by the
// environment variable LANXU_DATA_DIR when it is set (tests use a fresh copy).
QString dataDir();

// A file or folder inside the data folder, e.g. dataFile("Database.db").
QString dataFile(const QString &relativePath);

} // namespace platform
