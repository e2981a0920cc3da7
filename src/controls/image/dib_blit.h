#pragma once
// The software drawing steps of a surface, kept bit-exact as pure functions over
// premultiplied 32-bit images (B, G, R, A bytes, top row first): mirroring, the
// nearest-neighbour stretch with clipping at the destination origin, and the integer
// blends.

#include <QImage>

namespace dib_blit {

// The rectangle (srcX, srcY, srcWidth, srcHeight) of `source`, reversed left-right
// and/or upside-down.
QImage MirrorToBuffer(const QImage &source, int srcX, int srcY, int srcWidth, int srcHeight, bool mirrorX,
                      bool mirrorY);

// Nearest-neighbour resampling of the source rectangle to |destWidth| × |destHeight|.
// A negative destX or destY drops the columns or rows left of or above the
// destination's origin; destX, destY, destWidth and destHeight come back moved and
// clipped. The row sampling is anchored at the rectangle's bottom row. False when
// nothing is left.
bool StretchToBuffer(const QImage &source, int srcX, int srcY, int srcWidth, int srcHeight, int &destX,
                     int &destY, int &destWidth, int &destHeight, QImage &out);

// Blends source pixels, from (srcX, srcY) of the source, into `dest` at (destX, destY)
// with the constant alpha (0 to 255). `colourOnly` blends blue, green and red only (a
// destination without alpha). A negative destX or destY clips the source; with
// `cutToDest` the size is cut to the destination's. Pixels outside `dest` are skipped.
// False when nothing is left.
bool BlendToDestination(const QImage &source, int srcX, int srcY, int destX, int destY, int destWidth,
                        int destHeight, int constantAlpha, QImage &dest, bool colourOnly, bool cutToDest);

} // namespace dib_blit
