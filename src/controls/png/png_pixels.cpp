/*
 * Turns the gathered IDAT data into premultiplied pixels of a PixelImage. decodeImage leads:
 * rawDataSize computes the inflated size, inflate must fill a buffer of that size, and
 * buildDefaultPalette supplies a palette where none was read. Each pass then has its row filters
 * undone and goes through convertPass. A plain image runs as the single pass 8 and an interlaced
 * one as passes 1 to 7, so both share one loop.
 */
#include "controls/png/apng_decoder.h"

#include "controls/png/inflate.h"
#include "controls/png/runtime_library.h"

#include <cstdlib>
#include <cstring>

namespace {

// Pixel (px, py) of a pass lands in column startCol + px * colStep and row startRow + py * rowStep
// of the full image.
struct Adam7Pass {
    int startRow, startCol, rowStep, colStep;
};
// Passes 1 to 7 of Adam7; pass 8 is the whole image and serves non-interlaced images.
constexpr Adam7Pass Adam7Table[9] = {
    {0, 0, 0, 0}, {0, 0, 8, 8}, {0, 4, 8, 8}, {4, 0, 8, 4}, {0, 2, 4, 4},
    {2, 0, 4, 2}, {0, 1, 2, 2}, {1, 0, 2, 1}, {0, 0, 1, 1},
};

int samplesPerPixel(int colorType)
{
    switch (colorType) {
    case 2: return 3;
    case 4: return 2;
    case 6: return 4;
    default: return 1;
    }
}

// Counts the columns or rows of a pass: one for each whole step, plus one if the remainder reaches
// past start. Width 10 with start 4 and step 8 gives 10 / 8 = 1, and the remainder 2 is not above
// 4, so the pass has one column. Start 0 with step 1 returns size itself, which is what pass 8
// relies on.
int64_t passExtent(int64_t size, int start, int step) { return size / step + (size % step > start ? 1 : 0); }

// Picks the neighbour closest to a + b - c. For a = 10, b = 20, c = 15 the estimate is 15, the
// distances are 5, 5 and 0, and c wins. Ties go to a, then b; the order is part of the PNG format,
// and changing it would corrupt rows.
uint8_t paeth(int a, int b, int c)
{
    const int p = a + b - c;
    const int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    if (pa <= pb && pa <= pc)
        return uint8_t(a);
    return uint8_t(pb <= pc ? b : c);
}

// Undoes one row's filter in place; prior is null for the first row. False for an
// unknown filter type (the row is left as it is).
bool unfilterRow(uint8_t filter, uint8_t *row, const uint8_t *prior, int64_t rowBytes, int distance)
{
    switch (filter) {
    case 0: return true;
    case 1:
        // The first pixel has no left neighbour, so its bytes already hold their final values.
        for (int64_t i = distance; i < rowBytes; ++i)
            row[i] = uint8_t(row[i] + row[i - distance]);
        return true;
    case 2:
        // Above the first row everything counts as zero, so this filter changes nothing there.
        if (prior)
            for (int64_t i = 0; i < rowBytes; ++i)
                row[i] = uint8_t(row[i] + prior[i]);
        return true;
    case 3:
        for (int64_t i = 0; i < rowBytes; ++i) {
            const int left = i >= distance ? row[i - distance] : 0;
            const int up = prior ? prior[i] : 0;
            // The sum is taken as int, so 255 + 255 is halved to 255 without losing its carry;
            // only the final addition wraps at 256.
            row[i] = uint8_t(row[i] + ((left + up) >> 1));
        }
        return true;
    case 4:
        for (int64_t i = 0; i < rowBytes; ++i) {
            const int left = i >= distance ? row[i - distance] : 0;
            const int up = prior ? prior[i] : 0;
            const int upLeft = (prior && i >= distance) ? prior[i - distance] : 0;
            row[i] = uint8_t(row[i] + paeth(left, up, upLeft));
        }
        return true;
    default: return false;
    }
}

// Colour samples × alpha \ 255, truncating; nothing is written for alpha 0.
void writePixel(uint8_t *p, int r, int g, int b, int a)
{
    // The pixel keeps the value dib.create left in it.
    if (a == 0)
        return;
    if (a == 255) {
        p[0] = uint8_t(b);
        p[1] = uint8_t(g);
        p[2] = uint8_t(r);
    } else {
        // Bytes are stored as blue, green, red, alpha. A sample of 200 at alpha 128 becomes 25600
        // / 255 = 100.
        p[0] = uint8_t(b * a / 255);
        p[1] = uint8_t(g * a / 255);
        p[2] = uint8_t(r * a / 255);
    }
    p[3] = uint8_t(a);
}

} // namespace

// Each row takes one filter byte plus its pixels rounded up to whole bytes: 10 pixels of 1 bit
// need (10 + 7) / 8 = 2 bytes, so 3 with the filter byte.
int64_t cAPNG::rawDataSize() const
{
    const int64_t bitsPerPixel = int64_t(bitDepth_) * samplesPerPixel(colorType_);
    auto rowBytes = [&](int64_t w) { return (w * bitsPerPixel + 7) / 8; };
    if (!interlace_)
        return int64_t(imageHeight_) * (rowBytes(imageWidth_) + 1);
    int64_t total = 0;
    for (int pass = 1; pass <= 7; ++pass) {
        const Adam7Pass &a = Adam7Table[pass];
        const int64_t w = passExtent(imageWidth_, a.startCol, a.colStep);
        const int64_t h = passExtent(imageHeight_, a.startRow, a.rowStep);
        // An empty pass has no rows and no filter bytes either. A 1 x 1 interlaced image consists
        // of pass 1 alone. decodeImage skips the same passes, which keeps its offset in step with
        // this total.
        if (w > 0 && h > 0)
            total += h * (rowBytes(w) + 1);
    }
    return total;
}

// raw must already have the size the image needs, since that size is both the output limit and the
// test for success. If zlib cannot be loaded or fails, the built-in inflater starts again from the
// first byte and overwrites whatever zlib wrote.
bool cAPNG::inflate(const QByteArray &gathered, QByteArray &raw)
{
    using Uncompress = int (*)(unsigned char *, unsigned long *, const unsigned char *, unsigned long);
    const auto *in = reinterpret_cast<const unsigned char *>(gathered.constData());
    auto *out = reinterpret_cast<unsigned char *>(raw.data());
    if (zlibEnabled_) {
        // A library that was found stays loaded for later images; if neither name worked, the
        // search is repeated on the next call.
        if (!zlib_) {
            // Fixed names only: a library is never named by the data.
            for (const char *name : {"libz.so.1", "libz.so"}) {
                auto lib = std::make_unique<RuntimeLibrary>();
                if (lib->load(QString::fromLatin1(name)) && lib->symbol(QStringLiteral("uncompress"))) {
                    zlib_ = std::move(lib);
                    break;
                }
            }
        }
        if (zlib_) {
            try {
                // Passing the loaded name back makes the wrapper keep its library and look up only
                // the function.
                auto uncompress = zlib_->function<Uncompress>(zlib_->libraryName(), QStringLiteral("uncompress"));
                // In and out: the room in the buffer before the call, the number of bytes written
                // after it.
                unsigned long size = static_cast<unsigned long>(raw.size());
                // Less data than the image needs is a failure, not a success.
                if (uncompress(out, &size, in, static_cast<unsigned long>(gathered.size())) == 0 &&
                    size == static_cast<unsigned long>(raw.size()))
                    return true;
            } catch (const RuntimeLibraryError &) {
            }
        }
    }
    return png_inflate::InflateData(in, size_t(gathered.size()), out, size_t(raw.size())) == raw.size();
}

void cAPNG::buildDefaultPalette()
{
    if ((colorType_ != 0 && colorType_ != 3) || !palette_.isEmpty())
        return;
    // 256 entries of three bytes, so every 8-bit sample has an entry. What is not filled below
    // stays black.
    palette_ = QByteArray(768, '\0');
    auto *p = reinterpret_cast<uint8_t *>(palette_.data());
    if (colorType_ == 0 && bitDepth_ <= 8) {
        // Spreads the grey levels evenly over 0 to 255: at depth 2 top is 3 and the step 255 / 3 =
        // 85, giving 0, 85, 170 and 255.
        const int top = (1 << bitDepth_) - 1;
        for (int i = 1; i <= top; ++i)
            p[i * 3] = p[i * 3 + 1] = p[i * 3 + 2] = uint8_t(i * (255 / top));
    } else if (colorType_ == 3 && bitDepth_ == 1) {
        // Index 0 stays black and index 1 becomes white.
        p[3] = p[4] = p[5] = 255;
    }
}

bool cAPNG::decodeImage(const QByteArray &gathered, PixelImage &dib)
{
    const int64_t rawSize = rawDataSize();
    // Tested before the buffer is allocated, so a computed size above INT32_MAX costs no memory.
    if (rawSize <= 0 || rawSize > INT32_MAX)
        return false;
    // The buffer can start uninitialised because inflate succeeds only when it reports the full
    // size.
    QByteArray raw(qsizetype(rawSize), Qt::Uninitialized);
    if (!inflate(gathered, raw))
        return false;
    buildDefaultPalette();
    if (!dib.create(imageWidth_, imageHeight_))
        return false;

    const int64_t bitsPerPixel = int64_t(bitDepth_) * samplesPerPixel(colorType_);
    // Bytes back to the same byte of the pixel on the left: 6 for 16-bit RGB (2 * 3), and 1 when
    // pixels are smaller than a byte.
    const int distance = bitDepth_ < 8 ? 1 : bitDepth_ / 8 * samplesPerPixel(colorType_);
    auto *data = reinterpret_cast<uint8_t *>(raw.data());
    const int firstPass = interlace_ ? 1 : 8;
    const int lastPass = interlace_ ? 7 : 8;
    int64_t offset = 0;
    for (int pass = firstPass; pass <= lastPass; ++pass) {
        const Adam7Pass &a = Adam7Table[pass];
        const int64_t w = passExtent(imageWidth_, a.startCol, a.colStep);
        const int64_t h = passExtent(imageHeight_, a.startRow, a.rowStep);
        if (w <= 0 || h <= 0)
            continue;
        const int64_t rowBytes = (w * bitsPerPixel + 7) / 8;
        uint8_t *rows = data + offset;
        for (int64_t y = 0; y < h; ++y) {
            uint8_t *row = rows + y * (rowBytes + 1);
            // row points at the filter byte, so row - rowBytes is the first pixel byte of the row
            // above. That row must already be unfiltered, hence the top-down order. Each pass
            // starts again without a prior row.
            const uint8_t *prior = y > 0 ? row - rowBytes : nullptr;
            // An unknown filter leaves a plain row as it is but fails an interlaced image.
            if (!unfilterRow(row[0], row + 1, prior, rowBytes, distance) && interlace_)
                return false;
        }
        if (!convertPass(rows, pass, int(w), int(h), dib))
            return false;
        offset += h * (rowBytes + 1);
    }
    return true;
}

// Expects rows already unfiltered, each still led by its filter byte. Returns false for a sample
// without a palette entry, which fails the whole image, and true for unsupported combinations of
// colour type and depth, which write nothing.
bool cAPNG::convertPass(const uint8_t *rows, int pass, int passWidth, int passHeight, PixelImage &dib)
{
    const Adam7Pass &a = Adam7Table[pass];
    const int spp = samplesPerPixel(colorType_);
    const int depth = bitDepth_;
    const int64_t rowBytes = (int64_t(passWidth) * depth * spp + 7) / 8;
    const auto *pal = reinterpret_cast<const uint8_t *>(palette_.constData());
    const int64_t palEntries = palette_.size() / 3;
    const auto *trans = reinterpret_cast<const uint8_t *>(transAlpha_.constData());
    const bool hasTrans = !transAlpha_.isEmpty();
    // A tRNS read under another header may be shorter than the palette: the rest is opaque.
    auto transOf = [&](int index) { return index < transAlpha_.size() ? trans[index] : uint8_t(255); };

    for (int py = 0; py < passHeight; ++py) {
        const uint8_t *src = rows + py * (rowBytes + 1) + 1;
        uint8_t *dst = dib.scanLine(a.startRow + py * a.rowStep);
        for (int px = 0; px < passWidth; ++px) {
            const int x = a.startCol + px * a.colStep;
            if (x >= imageWidth_)
                break;
            uint8_t *p = dst + x * 4;
            if (depth < 8) {
                if (colorType_ != 0 && colorType_ != 3)
                    return true; // no such combination: the image stays transparent
                const int64_t bit = int64_t(px) * depth;
                // Samples are packed from the high bits down. At depth 2, pixel 5 starts at bit
                // 10: byte 1, shifted right by 8 - 2 - 2 = 4 and masked with 3.
                const int sample = (src[bit / 8] >> (8 - depth - bit % 8)) & ((1 << depth) - 1);
                // A PLTE chunk may hold fewer colours than the depth can address, so the index is
                // tested before pal is read.
                if (sample >= palEntries)
                    return false;
                const uint8_t *e = pal + sample * 3;
                int alpha = 255;
                if (colorType_ == 0 && sample == transColor_)
                    alpha = 0;
                else if (colorType_ == 3 && hasTrans)
                    alpha = transOf(sample);
                writePixel(p, e[0], e[1], e[2], alpha);
                continue;
            }
            const int step = depth / 8; // 16-bit samples show their high byte
            const uint8_t *s = src + int64_t(px) * spp * step;
            // A 16-bit transparent colour matches on both bytes of every sample.
            auto isKey16 = [&](int samples) {
                return transAlpha_.size() >= 2 * samples && std::memcmp(s, trans, size_t(2 * samples)) == 0;
            };
            switch (colorType_) {
            case 0:
                if (depth == 8) {
                    if (s[0] >= palEntries)
                        return false;
                    const uint8_t *e = pal + s[0] * 3;
                    writePixel(p, e[0], e[1], e[2], s[0] == transColor_ ? 0 : 255);
                } else {
                    writePixel(p, s[0], s[0], s[0], isKey16(1) ? 0 : 255);
                }
                break;
            case 2: {
                // step is 2 for 16-bit samples, so this reads bytes 0, 2 and 4, the high bytes.
                const int r = s[0], g = s[step], b = s[2 * step];
                int alpha = 255;
                // transColor_ holds one byte per sample and would match too many 16-bit colours,
                // so that depth is compared separately below.
                if (depth == 8 && transColor_ == ((r << 16) | (g << 8) | b))
                    alpha = 0;
                if (depth == 16 && isKey16(3))
                    alpha = 0;
                writePixel(p, r, g, b, alpha);
                break;
            }
            case 3:
                if (depth == 16)
                    return true; // not allowed by PNG: left fully transparent
                if (s[0] >= palEntries)
                    return false;
                writePixel(p, pal[s[0] * 3], pal[s[0] * 3 + 1], pal[s[0] * 3 + 2], hasTrans ? transOf(s[0]) : 255);
                break;
            case 4: writePixel(p, s[0], s[0], s[0], s[step]); break;
            case 6: writePixel(p, s[0], s[step], s[2 * step], s[3 * step]); break;
            }
        }
    }
    return true;
}
