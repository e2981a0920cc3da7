#pragma once
// Positions and sizes of the old forms were in twips: 15 twips to a pixel at 96 dpi.

#include <cmath>

namespace platform {

constexpr int TwipsPerPixel = 15;

inline int twipsToPixels(double twips) { return static_cast<int>(std::lround(twips / TwipsPerPixel)); }
inline int pixelsToTwips(double pixels) { return static_cast<int>(std::lround(pixels * TwipsPerPixel)); }

} // namespace platform
