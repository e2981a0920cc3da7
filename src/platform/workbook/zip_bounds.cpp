#include "zip_bounds.h"

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <utility>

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

quint64 u64(const QByteArray &b, qsizetype at) { return quint64(u32(b, at)) | quint64(u32(b, at + 4)) << 32; }

constexpr quint32 kZip64Extra = 0x0001;
constexpr quint32 kZip64Marker = 0xFFFFFFFF;

// The zip64 record among the extra fields at `at` (of `length` bytes, known to lie
// within the file): its data's offset and size, or -1 when there is none or the
// fields overrun their length.
std::pair<qsizetype, quint32> zip64Record(const QByteArray &b, quint64 at, quint32 length)
{
    const quint64 end = at + length;
    while (at + 4 <= end) {
        const quint32 id = u16(b, qsizetype(at)), size = u16(b, qsizetype(at + 2));
        if (at + 4 + size > end)
            return {-1, 0};
        if (id == kZip64Extra)
            return {qsizetype(at + 4), size};
        at += 4 + size;
    }
    return {-1, 0};
}

// A header's 32-bit fields in order; each one set to the marker stands for the next
// 64-bit value of the zip64 record. False when the record is missing or too short.
bool widenFromZip64(const QByteArray &b, quint64 extraAt, quint32 extraLength, std::initializer_list<quint64 *> fields)
{
    if (std::none_of(fields.begin(), fields.end(), [](const quint64 *f) { return *f == kZip64Marker; }))
        return true;
    const auto [record, size] = zip64Record(b, extraAt, extraLength);
    if (record < 0)
        return false;
    quint32 used = 0;
    for (quint64 *field : fields) {
        if (*field != kZip64Marker)
            continue;
        if (used + 8 > size)
            return false;
        *field = u64(b, record + used);
        used += 8;
    }
    return true;
}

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
        quint64 centralPacked = u32(b, at + 20);
        quint64 central = u32(b, at + 24);
        const quint32 nameLength = u16(b, at + 28);
        const quint32 extraLength = u16(b, at + 30);
        const quint32 commentLength = u16(b, at + 32);
        quint64 localOffset = u32(b, at + 42);
        if (!fits(b, at + 46, quint64(nameLength) + extraLength + commentLength))
            return {};
        // Writers that cannot know a size in advance (streaming ones) mark the 32-bit
        // fields and give the sizes in the zip64 record; in the directory only the
        // marked fields stand there, in this order.
        if (!widenFromZip64(b, at + 46 + nameLength, extraLength, {&central, &centralPacked, &localOffset}))
            return {};
        ZipEntryInfo entry;
        entry.name.assign(b.constData() + at + 46, nameLength);
        if (!fits(b, localOffset, 30) || u32(b, localOffset) != kLocalHeader)
            return {};
        const quint32 localNameLength = u16(b, localOffset + 26), localExtraLength = u16(b, localOffset + 28);
        const quint64 localExtraAt = localOffset + 30 + localNameLength;
        if (!fits(b, localExtraAt, localExtraLength))
            return {};
        // A local header's zip64 record holds both sizes whenever either is marked.
        quint64 localPacked = u32(b, localOffset + 18), local = u32(b, localOffset + 22);
        if (localPacked == kZip64Marker || local == kZip64Marker) {
            localPacked = local = kZip64Marker;
            if (!widenFromZip64(b, localExtraAt, localExtraLength, {&local, &localPacked}))
                return {};
        }
        // A zip reader sizes its buffers from these fields: each packed size must
        // lie within the file, after the local header that announces it.
        const quint64 dataStart = localExtraAt + localExtraLength;
        const quint64 packed = std::max(centralPacked, localPacked);
        if (!fits(b, dataStart, packed))
            return {};
        entry.unpackedSize = std::max(central, local);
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
