/*
 * Test data flows from samples through packImage, which filters them, and compress, which makes
 * the zlib stream, to chunk, which adds length, type and CRC. The finished chunks are byte arrays
 * that tests join with +. Neither order nor values are checked, so damaged files can be built with
 * the same helpers. Callers number the fctl and fdat chunks themselves.
 */
#pragma once
// Builds PNG and animated PNG files byte by byte for the decoder tests: chunks with
// their CRC, zlib streams (level 0 gives stored blocks, Z_FIXED fixed-Huffman ones),
// sample packing with every filter type, and Adam7 interlacing.

#include <QByteArray>
#include <cstdint>
#include <cstring>
#include <random>
#include <vector>
#include <zlib.h>

namespace pngtest {

inline void putBE(QByteArray &out, uint32_t v)
{
    // Each cast keeps the low eight bits, so 13 is written as 00 00 00 0D.
    out.append(char(v >> 24)).append(char(v >> 16)).append(char(v >> 8)).append(char(v));
}

inline QByteArray signature() { return QByteArray("\x89PNG\r\n\x1a\n", 8); }

// The length counts the data alone, while the CRC covers type and data. A chunk is therefore 12
// bytes longer than its data, and an empty one is exactly 12.
inline QByteArray chunk(const char *type, const QByteArray &data)
{
    QByteArray out;
    putBE(out, uint32_t(data.size()));
    QByteArray body = QByteArray(type, 4) + data;
    out += body;
    putBE(out, uint32_t(crc32(0, reinterpret_cast<const Bytef *>(body.constData()), uInt(body.size()))));
    return out;
}

inline QByteArray ihdrData(int w, int h, int depth, int type, int interlace = 0)
{
    QByteArray d;
    putBE(d, uint32_t(w));
    putBE(d, uint32_t(h));
    // The two zeros are the compression and filter methods, for which PNG defines no other value.
    d.append(char(depth)).append(char(type)).append('\0').append('\0').append(char(interlace));
    return d;
}

inline QByteArray compress(const QByteArray &raw, int level = 6, int strategy = Z_DEFAULT_STRATEGY)
{
    z_stream zs{};
    deflateInit2(&zs, level, Z_DEFLATED, 15, 8, strategy);
    // deflateBound gives room for the whole stream, so a single deflate call with Z_FINISH can
    // complete it; the array is then cut to the bytes written.
    QByteArray out(int(deflateBound(&zs, uLong(raw.size()))) + 16, '\0');
    zs.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(raw.constData()));
    zs.avail_in = uInt(raw.size());
    zs.next_out = reinterpret_cast<Bytef *>(out.data());
    zs.avail_out = uInt(out.size());
    deflate(&zs, Z_FINISH);
    out.resize(int(zs.total_out));
    deflateEnd(&zs);
    return out;
}

// Greyscale (0) and palette (3) images fall through to one sample.
inline int samplesPerPixel(int type) { return type == 2 ? 3 : type == 4 ? 2 : type == 6 ? 4 : 1; }

struct Pass {
    int startRow, startCol, rowStep, colStep;
};
inline std::vector<Pass> passes(bool interlaced)
{
    // A plain image is treated as one pass that starts at 0 and steps by 1, so packImage needs no
    // separate path.
    if (!interlaced)
        return {{0, 0, 1, 1}};
    return {{0, 0, 8, 8}, {0, 4, 8, 8}, {4, 0, 8, 4}, {0, 2, 4, 4}, {2, 0, 4, 2}, {0, 1, 2, 2}, {1, 0, 2, 1}};
}

inline uint8_t paethPredict(int a, int b, int c)
{
    // Ties go to a, then b, then c, and a decoder must use the same order. For a=2, b=4, c=1, p is
    // 5 and the distances are 3, 1 and 4, so b is chosen.
    int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    return uint8_t(pa <= pb && pa <= pc ? a : pb <= pc ? b : c);
}

// Filtered image data for samples laid out pixel by pixel (spp samples each), with the
// filter of each row drawn from `filters` in turn.
inline QByteArray packImage(const std::vector<uint16_t> &samples, int w, int h, int depth, int type,
                            bool interlaced, const std::vector<int> &filters = {0})
{
    const int spp = samplesPerPixel(type);
    const int bpp = depth * spp;
    // Filters compare bytes one whole pixel apart: 8 for 16-bit RGBA, and 1 where a pixel is
    // smaller than a byte.
    const int distance = std::max(1, bpp / 8);
    QByteArray out;
    // Counts on across the passes, so an interlaced image continues the filter list instead of
    // restarting it.
    size_t filterIndex = 0;
    for (const Pass &p : passes(interlaced)) {
        // The remainder adds a column if it reaches past the start. With w = 5, the pass starting
        // at 4 with step 8 gets 0 + 1 = 1 column; with w = 4 it gets none and is left out
        // entirely, filter bytes included.
        const int pw = w / p.colStep + (w % p.colStep > p.startCol ? 1 : 0);
        const int ph = h / p.rowStep + (h % p.rowStep > p.startRow ? 1 : 0);
        if (pw == 0 || ph == 0)
            continue;
        const int rowBytes = (pw * bpp + 7) / 8;
        // Starts at zero for each pass, because rows are not predicted across passes.
        std::vector<uint8_t> prior(size_t(rowBytes), 0);
        for (int py = 0; py < ph; ++py) {
            const int y = p.startRow + py * p.rowStep;
            std::vector<uint8_t> row(size_t(rowBytes), 0);
            for (int px = 0; px < pw; ++px) {
                const int x = p.startCol + px * p.colStep;
                for (int s = 0; s < spp; ++s) {
                    const uint16_t v = samples[(size_t(y) * w + x) * spp + s];
                    const int64_t bit = (int64_t(px) * spp + s) * depth;
                    if (depth == 16) {
                        row[size_t(bit / 8)] = uint8_t(v >> 8);
                        row[size_t(bit / 8 + 1)] = uint8_t(v);
                    } else if (depth == 8) {
                        row[size_t(bit / 8)] = uint8_t(v);
                    } else {
                        // Small samples fill a byte from the high end: at depth 2 the third pixel
                        // starts at bit 4 and is shifted by 8 - 2 - 4 = 2. The value must fit in
                        // depth bits, or it would run into its neighbour.
                        row[size_t(bit / 8)] |= uint8_t(v << (8 - depth - bit % 8));
                    }
                }
            }
            // The list must hold at least one filter, since its size is the divisor.
            const int filter = filters[filterIndex++ % filters.size()];
            out.append(char(filter));
            for (int i = 0; i < rowBytes; ++i) {
                // Neighbours to the left, above and above left are taken from unfiltered bytes;
                // those outside the image count as 0.
                const int a = i >= distance ? row[size_t(i - distance)] : 0;
                const int b = py > 0 ? prior[size_t(i)] : 0;
                const int c = (py > 0 && i >= distance) ? prior[size_t(i - distance)] : 0;
                int pred = 0;
                switch (filter) {
                case 1: pred = a; break;
                case 2: pred = b; break;
                case 3: pred = (a + b) / 2; break;
                case 4: pred = paethPredict(a, b, c); break;
                default: pred = 0;
                }
                // The difference wraps modulo 256, so 5 - 10 is stored as 251 and adding the
                // prediction restores 5.
                out.append(char(uint8_t(row[size_t(i)] - pred)));
            }
            prior = row;
        }
    }
    return out;
}

inline QByteArray iend() { return chunk("IEND", {}); }

// A still PNG from filtered image data, with extra chunks before the IDAT.
inline QByteArray stillPng(int w, int h, int depth, int type, bool interlaced, const QByteArray &raw,
                           const QByteArray &extraChunks = {}, int level = 6, int strategy = Z_DEFAULT_STRATEGY)
{
    // extraChunks must be complete chunks; they land between IHDR and IDAT, where a palette
    // belongs.
    return signature() + chunk("IHDR", ihdrData(w, h, depth, type, interlaced ? 1 : 0)) + extraChunks +
           chunk("IDAT", compress(raw, level, strategy)) + iend();
}

// An 8-bit RGBA image of one colour, as IDAT data.
inline QByteArray solidRgba(int w, int h, uint8_t r, uint8_t g, uint8_t b, uint8_t a)
{
    std::vector<uint16_t> s;
    for (int i = 0; i < w * h; ++i)
        s.insert(s.end(), {r, g, b, a});
    // The result is already compressed, so it goes straight into an IDAT or fdAT chunk.
    return compress(packImage(s, w, h, 8, 6, false));
}

inline QByteArray actl(uint32_t frames, uint32_t plays)
{
    QByteArray d;
    putBE(d, frames);
    putBE(d, plays);
    return chunk("acTL", d);
}

inline QByteArray fctl(uint32_t seq, int w, int h, int x, int y, uint16_t num, uint16_t den, int dispose = 0,
                       int blend = 0)
{
    QByteArray d;
    putBE(d, seq);
    putBE(d, uint32_t(w));
    putBE(d, uint32_t(h));
    putBE(d, uint32_t(x));
    putBE(d, uint32_t(y));
    // The delay is a fraction of a second, num / den, written as two 16-bit numbers.
    d.append(char(num >> 8)).append(char(num)).append(char(den >> 8)).append(char(den));
    d.append(char(dispose)).append(char(blend));
    return chunk("fcTL", d);
}

inline QByteArray fdat(uint32_t seq, const QByteArray &data)
{
    QByteArray d;
    // Apart from these four bytes, an fdAT carries the same data as an IDAT.
    putBE(d, seq);
    return chunk("fdAT", d + data);
}

} // namespace pngtest
