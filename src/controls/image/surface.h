#pragma once
// The 32-bit off-screen surface of the image control and its decoder: premultiplied
// pixels over a QImage (Format_ARGB32_Premultiplied: bytes blue, green, red, alpha on
// this platform), its own painter, pixel transfer, drawing and the file lists of drops
// and the clipboard.

#include "controls/png/pixel_image.h"

#include <QImage>
#include <QPainter>
#include <QStringList>
#include <cstdint>
#include <memory>
#include <vector>

class QMimeData;

class Surface {
public:
    Surface() = default;
    Surface(const Surface &) = delete;
    Surface &operator=(const Surface &) = delete;
    ~Surface();

    // A new all-zero surface; a negative height counts by its magnitude. False (and an
    // empty surface) for a negative width, a width or height of 0, or a byte count that
    // does not fit 32 bits.
    bool InitializeDIB(int width, int height);
    void DestroyDIB();
    void EraseDIB();
    bool isEmpty() const { return image_.isNull(); }

    int Width() const { return image_.width(); }
    int Height() const { return image_.height(); }
    int scanWidth() const { return Width() * 4; }
    // Top row first, scanWidth() bytes per row.
    uint8_t *BitsPointer() { return isEmpty() ? nullptr : image_.bits(); }
    QImage &image() { return image_; }
    const QImage &image() const { return image_; }

    // Whether plain requests are drawn by alpha composition rather than the software path.
    bool isAlphaBlendFriendly() const { return alphaBlendFriendly_; }
    void setAlphaBlendFriendly(bool on) { alphaBlendFriendly_ = on; }

    // The surface's own painter (true), kept until it is given back (false).
    QPainter *LoadDIBinDC(bool load);

    // Pixel transfer in top-left coordinates; the arrays hold one 32-bit pixel each,
    // the rectangle's bottom row first. A rectangle past the right or bottom edge, a
    // negative Left or Top, a whole-surface size at another origin, or too short an
    // array does nothing and answers false.
    bool SetBits(int left, int top, int width, int height, const std::vector<uint32_t> &newBits);
    bool GetBits(int left, int top, int width, int height, std::vector<uint32_t> &outBits) const;
    bool EraseDIBRect(int left, int top, int width, int height);

    // Draws the surface or a part of it on `destination` (or blends it into `target`)
    // with optional stretch, mirror (negative sizes) and opacity in per cent. A GDI+
    // token other than 0 draws through the drawing adapter.
    bool Render(QPainter *destination, int destX = 0, int destY = 0, int destWidth = 0, int destHeight = 0,
                int srcX = 0, int srcY = 0, int srcWidth = 0, int srcHeight = 0, int opacity = 100,
                int gdiToken = 0, Surface *target = nullptr);
    // Mirrors the whole surface in place; false without a surface or a flag.
    bool MirrorImage(bool mirrorAxisX, bool mirrorAxisY);

    // Copies decoded pixels in; false for an empty image.
    bool loadPixels(const PixelImage &pixels);

    // True when zlib can be loaded and exports crc32; nothing is kept loaded.
    static bool isZlibEnabled();
    // The local files of a drop; false when it carries none.
    static bool GetDroppedFileNames(const QMimeData *data, QStringList &names);
    // The local files on the clipboard, or 0 (the list left as it was).
    static int GetPastedFileNames(QStringList &listOfFiles);

private:
    bool rectangleFits(int left, int top, int width, int height, bool &whole) const;

    QImage image_;
    std::unique_ptr<QPainter> painter_;
    bool alphaBlendFriendly_ = true;
};
