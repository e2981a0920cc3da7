/*
 * Builds a zip archive in memory with its parts stored uncompressed. storedZip goes over the parts
 * once, writing each local header and its data to the output while collecting the matching
 * directory entry in a second buffer, which follows the last part and is closed by the end record.
 * Fields have no separators, so the order and width of the put16 and put32 calls are the format
 * itself.
 */
#include "zip_store.h"

#include <array>

namespace platform {

namespace {

quint32 crc32(const QByteArray &data)
{
    // Built on the first call and shared by later ones; each entry is the checksum step for one
    // byte value, worked out bit by bit.
    static const auto table = [] {
        std::array<quint32, 256> t{};
        for (quint32 i = 0; i < 256; ++i) {
            quint32 c = i;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    quint32 c = 0xFFFFFFFFu;
    for (const char ch : data)
        c = table[(c ^ uchar(ch)) & 0xFF] ^ (c >> 8);
    // Empty data gives 0, as the two inversions cancel out.
    return c ^ 0xFFFFFFFFu;
}

void put16(QByteArray &out, quint32 v)
{
    out.append(char(v & 0xFF));
    out.append(char((v >> 8) & 0xFF));
}

void put32(QByteArray &out, quint32 v)
{
    // The low half goes first, so 0x04034b50 comes out as the bytes 50 4B 03 04.
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}

} // namespace

QByteArray storedZip(const std::vector<ZipPart> &parts)
{
    QByteArray out;
    QByteArray directory;
    for (const ZipPart &p : parts) {
        // Taken before the header is written, as the directory entry must point at the header. A
        // first part with a 5-byte name and 10 bytes of data puts the second at 30 + 5 + 10 = 45.
        const quint32 offset = quint32(out.size());
        const quint32 crc = crc32(p.data);
        put32(out, 0x04034b50);
        put16(out, 20);
        put16(out, 0); // flags
        put16(out, 0); // stored
        put32(out, 0); // time and date
        put32(out, crc);
        // Packed and unpacked size are equal because nothing is compressed.
        put32(out, quint32(p.data.size()));
        put32(out, quint32(p.data.size()));
        put16(out, quint32(p.name.size()));
        put16(out, 0);
        out += p.name;
        out += p.data;

        put32(directory, 0x02014b50);
        put16(directory, 20);
        put16(directory, 20);
        put16(directory, 0);
        put16(directory, 0);
        put32(directory, 0);
        put32(directory, crc);
        put32(directory, quint32(p.data.size()));
        put32(directory, quint32(p.data.size()));
        put16(directory, quint32(p.name.size()));
        put16(directory, 0); // extra
        put16(directory, 0); // comment
        put16(directory, 0); // disk
        put16(directory, 0); // internal attributes
        put32(directory, 0); // external attributes
        put32(directory, offset);
        directory += p.name;
    }
    // Must be read before the directory is appended, or it would point past it.
    const quint32 directoryOffset = quint32(out.size());
    out += directory;
    put32(out, 0x06054b50);
    put16(out, 0);
    put16(out, 0);
    put16(out, quint32(parts.size()));
    // The count appears twice, for this disk and for the whole archive; readZipDirectory reads
    // this second one, at byte 10 of the record.
    put16(out, quint32(parts.size()));
    put32(out, quint32(directory.size()));
    put32(out, directoryOffset);
    put16(out, 0);
    return out;
}

} // namespace platform
