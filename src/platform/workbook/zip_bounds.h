#pragma once
// Reads the directory of a zip container (.xlsx and .ods are zip files) without
// unpacking anything, so that the reader can refuse a file whose contents would
// unpack past its limits before any library inflates them.

#include <QByteArray>
#include <QString>
#include <string>
#include <vector>

namespace platform {

struct ZipEntryInfo {
    std::string name;
    quint64 unpackedSize = 0; // the larger of the central and the local header's size
};

struct ZipDirectory {
    bool ok = false;
    std::vector<ZipEntryInfo> entries;
    quint64 totalUnpacked = 0;

    bool contains(std::string_view name) const;
};

bool looksLikeZip(const QByteArray &bytes);
// An empty, not-ok result for anything that is not a well-formed archive of at most
// maxEntries entries, whose end record's entry count and directory size agree with the
// entries that stand. Sizes and offsets may stand in an entry's zip64 record (a marked
// field without one is damage); a zip64 end record is refused: no workbook it reads
// needs one.
ZipDirectory readZipDirectory(const QByteArray &bytes, size_t maxEntries);

} // namespace platform
