#pragma once
// Colours at the interfaces of the old windows are COLORREF values (0x00BBGGRR).
// System colours (high bit set, e.g. 0x8000000D highlight) map to the palette.

#include <QColor>
#include <cstdint>

namespace platform {

QColor fromColorRef(std::uint32_t value);
std::uint32_t toColorRef(const QColor &color);

} // namespace platform
