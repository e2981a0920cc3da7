#pragma once
// Decoded pixels: 32 bits per pixel, bytes blue, green, red, alpha with premultiplied
// colours, top row first, 4 × width bytes per row (the byte layout of a premultiplied
// ARGB32 image on this platform).

#include <QByteArray>
#include <cstdint>

struct PixelImage {
    int width = 0;
    int height = 0;
    QByteArray bits;

    bool isNull() const { return width <= 0 || height <= 0; }
    // A fully transparent image; false (and a null image) for sizes below 1.
    bool create(int w, int h)
    {
        clear();
        if (w < 1 || h < 1)
            return false;
        width = w;
        height = h;
        bits = QByteArray(qsizetype(w) * h * 4, '\0');
        return true;
    }
    void clear()
    {
        width = height = 0;
        bits.clear();
    }
    uint8_t *scanLine(int y) { return reinterpret_cast<uint8_t *>(bits.data()) + qsizetype(y) * width * 4; }
    const uint8_t *scanLine(int y) const
    {
        return reinterpret_cast<const uint8_t *>(bits.constData()) + qsizetype(y) * width * 4;
    }
    uint32_t pixel(int x, int y) const
    {
        const uint8_t *p = scanLine(y) + x * 4;
        return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
    }
};
