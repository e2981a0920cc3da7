/*
 * Computes and compares chunk CRCs, probes a library for an exported function, and prepares the
 * alpha channel of 32-bit pixels. CalcCRC builds its table when there is none, so clearing the
 * table costs no more than a rebuild. ValidateAlphaChannel classifies the pixels in a first pass
 * and, when asked to fix them, rewrites them in a second.
 */
#include "controls/png/parse_func.h"

#include "controls/png/runtime_library.h"

#include <array>
#include <memory>

namespace modParseFunc {

namespace {
// Process-wide and unlocked: every caller runs on the user-interface thread.
std::unique_ptr<std::array<uint32_t, 256>> crcTable;
} // namespace

void BuildCRCTable()
{
    auto table = std::make_unique<std::array<uint32_t, 256>>();
    for (uint32_t n = 0; n < 256; ++n) {
        uint32_t c = n;
        for (int k = 0; k < 8; ++k)
            c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        (*table)[n] = c;
    }
    crcTable = std::move(table);
}

void ClearCRCTable() { crcTable.reset(); }

int64_t CalcCRC(const uint8_t *bytes, size_t length, uint32_t expected)
{
    if (!crcTable)
        BuildCRCTable();
    const auto &table = *crcTable;
    uint32_t c = 0xFFFFFFFFu;
    for (size_t i = 0; i < length; ++i)
        c = table[(c ^ bytes[i]) & 0xFF] ^ (c >> 8);
    // A CRC of 0xAE426082 becomes 0x826042AE, which is what ReadLittleEndian gets from the stored
    // bytes AE 42 60 82.
    const uint32_t stored = SwapLong(~c);
    if (expected == 0)
        return stored;
    return stored == expected ? -1 : 0;
}

bool IsFunctionExported(const QString &library, const QString &function)
{
    RuntimeLibrary lib;
    return lib.load(library) && lib.symbol(function) != nullptr;
}

namespace {
void makeOpaque(uint8_t *pixels, int width, int height, ptrdiff_t stride)
{
    for (int y = 0; y < height; ++y) {
        uint8_t *p = pixels + y * stride;
        for (int x = 0; x < width; ++x, p += 4)
            p[3] = 255;
    }
}
} // namespace

int ValidateAlphaChannel(uint8_t *pixels, int width, int height, ptrdiff_t stride, bool fix,
                         int hint)
{
    if (width <= 0 || height <= 0)
        return NoAlpha;
    if (hint == -1) {
        // The caller knows the alpha bytes are meaningless (a fill leaves them 0):
        // no scan, and fixing makes every pixel opaque.
        if (fix)
            makeOpaque(pixels, width, height, stride);
        return NoAlpha;
    }
    int64_t zeros = 0, opaque = 0;
    bool firstStage = false, notPremultiplied = false;
    int kind = NoAlpha;
    for (int y = 0; y < height && !notPremultiplied; ++y) {
        const uint8_t *p = pixels + y * stride;
        for (int x = 0; x < width; ++x, p += 4) {
            const uint8_t a = p[3];
            if (a == 0) {
                ++zeros;
                // Colour under zero alpha does not occur in premultiplied data, but it proves
                // nothing until another pixel has a non-zero alpha, since the whole channel may be
                // unused.
                if (p[0] || p[1] || p[2])
                    firstStage = true;
            } else if (a == 255) {
                ++opaque;
                if (firstStage) {
                    notPremultiplied = true;
                    break;
                }
            } else {
                // A premultiplied colour cannot exceed its alpha, so 200 with alpha 128 settles
                // the matter and the scan stops.
                if (firstStage || p[0] > a || p[1] > a || p[2] > a) {
                    notPremultiplied = true;
                    break;
                }
                kind = Translucent;
            }
        }
    }
    const int64_t total = int64_t(width) * height;
    // After an early stop neither count can equal the total, because the pixels seen were already
    // of different kinds or one was translucent.
    if (zeros == total || opaque == total) {
        kind = NoAlpha;
    } else {
        // Covers opaque pixels followed by a coloured clear one, where no later pixel settled the
        // matter in the loop.
        notPremultiplied = notPremultiplied || firstStage;
        if (kind == NoAlpha)
            kind = OpaqueOrClear;
    }
    if (!fix)
        return kind;
    if (kind != NoAlpha && notPremultiplied) {
        // The scan may have stopped early, so the kind is worked out again from every pixel.
        kind = OpaqueOrClear;
        for (int y = 0; y < height; ++y) {
            uint8_t *p = pixels + y * stride;
            for (int x = 0; x < width; ++x, p += 4) {
                const uint8_t a = p[3];
                if (a == 0) {
                    p[0] = p[1] = p[2] = 0;
                } else if (a < 255) {
                    // The division rounds down: 200 with alpha 128 becomes 25600 / 255 = 100.
                    for (int c = 0; c < 3; ++c)
                        p[c] = uint8_t(p[c] * a / 255);
                    kind = Translucent;
                }
            }
        }
    } else if (kind == NoAlpha) {
        makeOpaque(pixels, width, height, stride);
    }
    return kind;
}

} // namespace modParseFunc
