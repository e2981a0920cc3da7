#include "zip_bounds.h"

#include <algorithm>
#include <cstdint>

namespace platform {

namespace {

quint32 u16(const QByteArray &b, qsizetype at)
{
    return quint32(uchar(b[at])) | quint32(uchar(b[at + 1])) << 8;
}

quint32 u32(const QByteArray &b, qsizetype at) { return u16(b, at) | u16(b, at + 2) << 16; }

bool fits(const QByteArray &b, quint64 at, quint64 length)
{
    return at <= quint64(b.size()) && length <= quint64(b.size()) - at;
}

constexpr quint32 kEndOfDirectory = 0x06054b50;
constexpr quint32 kDirectoryEntry = 0x02014b50;
constexpr quint32 kLocalHeader = 0x04034b50;

qsizetype findEndOfDirectory(const QByteArray &b)
{
    if (b.size() < 22)
        return -1;
    const qsizetype lowest = std::max<qsizetype>(0, b.size() - 22 - 0xFFFF);
    for (qsizetype at = b.size() - 22; at >= lowest; --at)
        if (u32(b, at) == kEndOfDirectory)
            return at;
    return -1;
}

} // namespace

bool ZipDirectory::contains(std::string_view name) const
{
    return std::any_of(entries.begin(), entries.end(), [&](const ZipEntryInfo &e) { return e.name == name; });
}

bool looksLikeZip(const QByteArray &bytes)
{
    return bytes.size() >= 4 && u32(bytes, 0) == kLocalHeader;
}

ZipDirectory readZipDirectory(const QByteArray &b, size_t maxEntries)
{
    ZipDirectory dir;
    const qsizetype eocd = findEndOfDirectory(b);
    if (eocd < 0)
        return dir;
    const quint32 count = u16(b, eocd + 10);
    const quint32 size = u32(b, eocd + 12);
    const quint32 offset = u32(b, eocd + 16);
    if (count == 0xFFFF || size == 0xFFFFFFFF || offset == 0xFFFFFFFF) // zip64
        return dir;
    if (count > maxEntries || !fits(b, offset, size))
        return dir;
    quint64 at = offset;
    for (quint32 i = 0; i < count; ++i) {
        if (!fits(b, at, 46) || u32(b, at) != kDirectoryEntry)
            return {};
        const quint32 centralPacked = u32(b, at + 20);
        const quint32 central = u32(b, at + 24);
        const quint32 nameLength = u16(b, at + 28);
        const quint32 extraLength = u16(b, at + 30);
        const quint32 commentLength = u16(b, at + 32);
        const quint32 localOffset = u32(b, at + 42);
        if (!fits(b, at + 46, quint64(nameLength) + extraLength + commentLength))
            return {};
        ZipEntryInfo entry;
        entry.name.assign(b.constData() + at + 46, nameLength);
        if (!fits(b, localOffset, 30) || u32(b, localOffset) != kLocalHeader)
            return {};
        // A zip reader sizes its buffers from these fields: each packed size must
        // lie within the file, after the local header that announces it.
        const quint64 dataStart = quint64(localOffset) + 30 + u16(b, localOffset + 26) + u16(b, localOffset + 28);
        const quint64 packed = std::max<quint64>(centralPacked, u32(b, localOffset + 18));
        if (!fits(b, dataStart, packed))
            return {};
        entry.unpackedSize = std::max<quint64>(central, u32(b, localOffset + 22));
        dir.totalUnpacked += entry.unpackedSize;
        dir.entries.push_back(std::move(entry));
        at += 46 + quint64(nameLength) + extraLength + commentLength;
    }
    // The end record's count and size must both describe the entries that stand: a
    // reader that trusts the other figure would see entries never checked here.
    if (at != quint64(offset) + size)
        return {};
    dir.ok = true;
    return dir;
}

} // namespace platform
