/*
 * Copies, scales and blends rectangles of 32-bit images, working directly on their scan lines.
 * Mirroring and stretching build a new image, while blending changes the destination in place. The
 * functions share no state and first check or clip their rectangles, since the loops after that
 * read memory without bounds tests. Callers must pass images with four bytes per pixel, as no
 * format is checked.
 */
#include "controls/image/dib_blit.h"

#include <cmath>
#include <cstdint>
#include <vector>

namespace dib_blit {

QImage MirrorToBuffer(const QImage &source, int srcX, int srcY, int srcWidth, int srcHeight, bool mirrorX,
                      bool mirrorY)
{
    // A rectangle that reaches outside the source is refused with a null image, not clipped.
    if (srcWidth < 1 || srcHeight < 1 || srcX < 0 || srcY < 0 || srcX + srcWidth > source.width() ||
        srcY + srcHeight > source.height())
        return {};
    QImage out(srcWidth, srcHeight, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < srcHeight; ++y) {
        const auto *from = reinterpret_cast<const uint32_t *>(source.constScanLine(srcY + y)) + srcX;
        // With three rows and mirrorY, source row 0 lands in row 2 and row 2 in row 0.
        auto *to = reinterpret_cast<uint32_t *>(out.scanLine(mirrorY ? srcHeight - 1 - y : y));
        for (int x = 0; x < srcWidth; ++x)
            to[mirrorX ? srcWidth - 1 - x : x] = from[x];
    }
    return out;
}

bool StretchToBuffer(const QImage &source, int srcX, int srcY, int srcWidth, int srcHeight, int &destX,
                     int &destY, int &destWidth, int &destHeight, QImage &out)
{
    // Zero stands for the full source width, so together with a srcX above 0 it fails the range
    // test below.
    if (srcWidth == 0)
        srcWidth = source.width();
    if (srcHeight == 0)
        srcHeight = source.height();
    // Signs are dropped, so a negative size does not mirror here and the sizes come back positive.
    int dw = std::abs(destWidth), dh = std::abs(destHeight);
    if (dw < 1 || dh < 1 || srcX < 0 || srcY < 0 || srcWidth < 1 || srcHeight < 1 ||
        srcX + srcWidth > source.width() || srcY + srcHeight > source.height())
        return false;
    // The ratios come from the full size, before clipping, so cutting off columns does not change
    // the scale.
    const double xRatio = double(srcWidth) / dw;
    const double yRatio = double(srcHeight) / dh;
    int skip = 0;
    if (destX < 0) {
        dw += destX;
        // Four source columns stretched to eight give a ratio of 0.5. With destX -2, six columns
        // remain and skip is 2, so they read source columns 1, 1, 2, 2, 3, 3.
        skip = -destX;
    }
    if (destY < 0)
        dh += destY; // the top rows go; sampling stays anchored at the bottom
    destX = std::max(destX, 0);
    destY = std::max(destY, 0);
    if (dw < 1 || dh < 1)
        return false;

    out = QImage(dw, dh, QImage::Format_ARGB32_Premultiplied);
    // The source column for each output column is the same in all rows, so it is worked out once.
    std::vector<int> column(static_cast<size_t>(dw));
    for (int x = 0; x < dw; ++x)
        column[size_t(x)] = int(std::floor((x + skip) * xRatio + srcX));
    // Two source rows stretched to four have a ratio of 0.5: the two lowest output rows read the
    // bottom row, the two above read the top one.
    const int bottom = srcY + srcHeight - 1; // the rectangle's bottom row, from the top
    for (int y = 0; y < dh; ++y) {
        // y counts rows from the bottom of the kept output, as the bottom-up layout did.
        const int sourceRow = bottom - int(std::floor(y * yRatio));
        const auto *from = reinterpret_cast<const uint32_t *>(source.constScanLine(sourceRow));
        auto *to = reinterpret_cast<uint32_t *>(out.scanLine(dh - 1 - y));
        for (int x = 0; x < dw; ++x)
            to[x] = from[column[size_t(x)]];
    }
    destWidth = dw;
    destHeight = dh;
    return true;
}

bool BlendToDestination(const QImage &source, int srcX, int srcY, int destX, int destY, int destWidth,
                        int destHeight, int constantAlpha, QImage &dest, bool colourOnly, bool cutToDest)
{
    if (destX < 0) {
        // Subtracting the negative destX moves the source start right: with destX -3, srcX 0
        // becomes 3 and a width of 10 becomes 7.
        srcX -= destX;
        destWidth += destX;
        destX = 0;
    }
    if (destY < 0) {
        srcY -= destY;
        destHeight += destY;
        destY = 0;
    }
    if (cutToDest) {
        // This cut ignores destX, so the loops still test for the right and bottom edges.
        destWidth = std::min(destWidth, dest.width());
        destHeight = std::min(destHeight, dest.height());
    }
    // Never read outside the source.
    destWidth = std::min(destWidth, source.width() - srcX);
    destHeight = std::min(destHeight, source.height() - srcY);
    if (destWidth < 1 || destHeight < 1 || srcX < 0 || srcY < 0)
        return false;

    const int alpha = constantAlpha;
    const int channels = colourOnly ? 3 : 4;
    for (int y = 0; y < destHeight; ++y) {
        const int ty = destY + y;
        if (ty >= dest.height())
            break;
        const uint8_t *s = source.constScanLine(srcY + y) + size_t(srcX) * 4;
        uint8_t *d = dest.scanLine(ty);
        for (int x = 0; x < destWidth; ++x, s += 4) {
            const int tx = destX + x;
            if (tx >= dest.width())
                break;
            uint8_t *p = d + size_t(tx) * 4;
            const int a = s[3];
            // A fully transparent pixel leaves the destination as it is, whatever its colour bytes
            // hold.
            if (a == 0)
                continue;
            if (alpha == 255) {
                if (a == 255) {
                    for (int c = 0; c < channels; ++c)
                        p[c] = s[c];
                    continue;
                }
                for (int c = 0; c < channels; ++c) {
                    // The source colour already includes its alpha, so only the destination is
                    // scaled: with a 128, s 100 and p 200 the result is 99 + 100 = 199.
                    const int v = ((255 - a) * p[c]) / 255 + s[c];
                    if (v <= 255) // only pixels that are not premultiplied overflow
                        p[c] = uint8_t(v);
                }
            } else {
                // The destination keeps what the pixel's alpha times the constant alpha leaves
                // over. With a 255, alpha 128, s 100 and p 200, k is 127 and the result is 38200 /
                // 255, cut to 149.
                const int k = 255 - (a * alpha) / 255;
                for (int c = 0; c < channels; ++c) {
                    const int v = (k * p[c] + s[c] * alpha) / 255;
                    if (v <= 255)
                        p[c] = uint8_t(v);
                }
            }
        }
    }
    return true;
}

} // namespace dib_blit
