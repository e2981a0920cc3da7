#pragma once
// Colours reach the windows as COLORREF values 0x00BBGGRR; values with the top bit set
// (0x800000nn) name a system colour by its index and follow the palette.

#include <QColor>
#include <QPalette>
#include <cstdint>

namespace platform {

using ColorRef = std::uint32_t;

constexpr ColorRef SysColorWindow = 0x80000005;
constexpr ColorRef SysColorWindowText = 0x80000008;
constexpr ColorRef SysColorHighlight = 0x8000000D;
constexpr ColorRef SysColorHighlightText = 0x8000000E;
constexpr ColorRef SysColorButtonFace = 0x8000000F;

QColor colorFromRef(ColorRef value, const QPalette &palette);

} // namespace platform
