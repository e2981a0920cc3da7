#pragma once
// Small PNG and APNG files for the image control tests.

#include "../png/png_builder.h"

#include <QTemporaryDir>

namespace fixtures {

using namespace pngtest;

inline QByteArray solidPng(int w, int h, uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255)
{
    return signature() + chunk("IHDR", ihdrData(w, h, 8, 6)) + chunk("IDAT", solidRgba(w, h, r, g, b, a)) + iend();
}

struct Frame {
    int w, h, x, y;
    uint16_t delayNum, delayDen;
    int dispose, blend;
    uint8_t r, g, b, a;
};

// An animation whose IDAT image is frame 0.
inline QByteArray apng(int w, int h, const std::vector<Frame> &frames, uint32_t plays = 0)
{
    QByteArray out = signature() + chunk("IHDR", ihdrData(w, h, 8, 6)) + actl(uint32_t(frames.size()), plays);
    uint32_t seq = 0;
    for (size_t i = 0; i < frames.size(); ++i) {
        const Frame &f = frames[i];
        out += fctl(seq++, f.w, f.h, f.x, f.y, f.delayNum, f.delayDen, f.dispose, f.blend);
        const QByteArray data = solidRgba(f.w, f.h, f.r, f.g, f.b, f.a);
        out += i == 0 ? chunk("IDAT", data) : fdat(seq++, data);
    }
    return out + iend();
}

// Red, green, blue full-canvas frames of 20 ms each.
inline QByteArray threeColours(uint32_t plays = 0, uint16_t delayMs = 20)
{
    return apng(4, 4,
                {{4, 4, 0, 0, delayMs, 1000, 0, 0, 255, 0, 0, 255},
                 {4, 4, 0, 0, delayMs, 1000, 0, 0, 0, 255, 0, 255},
                 {4, 4, 0, 0, delayMs, 1000, 0, 0, 0, 0, 255, 255}},
                plays);
}

} // namespace fixtures
