#pragma once
// Small shared procedures of the image decoder and the pixel surfaces: byte order,
// scan-line width, CRC-32, the library probe and the alpha-channel check.

#include <QString>
#include <cstddef>
#include <cstdint>

namespace modParseFunc {

// Reverses the 4 bytes: big-endian file value <-> native value.
constexpr uint32_t SwapLong(uint32_t v)
{
    return (v >> 24) | ((v >> 8) & 0xFF00u) | ((v << 8) & 0xFF0000u) | (v << 24);
}

// Bytes of one scan line padded to 4 bytes.
constexpr int ScanlineBytes(int bitCount, int width)
{
    return static_cast<int>(((static_cast<int64_t>(bitCount) * width + 31) & ~int64_t(31)) / 8);
}

// Reads a big-endian 32-bit value.
inline uint32_t ReadBigEndian(const uint8_t *p)
{
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}
inline void WriteBigEndian(uint8_t *p, uint32_t v)
{
    p[0] = uint8_t(v >> 24);
    p[1] = uint8_t(v >> 16);
    p[2] = uint8_t(v >> 8);
    p[3] = uint8_t(v);
}

void BuildCRCTable();
void ClearCRCTable();

// The CRC-32 of `length` bytes, with its bytes reversed so that it equals the 4 stored
// CRC bytes of a PNG chunk read as a little-endian value. With expected 0 the CRC itself;
// otherwise -1 when it equals `expected` and 0 when not (a stored CRC of 0 never passes).
int64_t CalcCRC(const uint8_t *bytes, size_t length, uint32_t expected = 0);

// The 4 stored CRC bytes of a chunk read as a little-endian value.
inline uint32_t ReadLittleEndian(const uint8_t *p)
{
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

// True when the library loads by that name and exports the function; it is freed again.
bool IsFunctionExported(const QString &library, const QString &function);

enum AlphaKind { NoAlpha = 0, OpaqueOrClear = 1, Translucent = 2 };

// Classifies the alpha channel of B,G,R,A pixels and, with `fix`, makes them usable as
// premultiplied alpha. A hint of -1 skips the scan. Returns the alpha kind.
int ValidateAlphaChannel(uint8_t *pixels, int width, int height, ptrdiff_t stride, bool fix,
                         int hint = 0);

} // namespace modParseFunc
