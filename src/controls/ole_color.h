#pragma once
// Colours as the hosts store them: 32-bit 0x00BBGGRR, red in the low byte; a value
// 0x80000000 + n names the desktop's system colour n (platform::fromColorRef paints it).

#include "platform/widgets/colors.h"

#include <cstdint>

namespace controls {

using OleColor = std::uint32_t;

constexpr int RedPart(OleColor c) { return int(c & 0xFF); }
constexpr int GreenPart(OleColor c) { return int((c >> 8) & 0xFF); }
constexpr int BluePart(OleColor c) { return int((c >> 16) & 0xFF); }
constexpr OleColor Rgb(int r, int g, int b)
{
    return OleColor(r) | OleColor(g) << 8 | OleColor(b) << 16;
}

} // namespace controls
