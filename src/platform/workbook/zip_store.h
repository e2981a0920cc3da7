#pragma once
// Writes a zip archive whose entries are stored, not compressed: enough to hand a
// repaired package to a library that reads only zip files, and to build small
// packages in tests.

#include <QByteArray>
#include <vector>

namespace platform {

struct ZipPart {
    QByteArray name;
    QByteArray data;
};

QByteArray storedZip(const std::vector<ZipPart> &parts);

} // namespace platform
