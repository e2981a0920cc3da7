#pragma once
// The frame colour of the chosen skin, read from data/skin/pf1.ini.

#include <QString>
#include <cstdint>
#include <optional>

namespace chrome {

enum class SkinLines { All, FirstOnly };

// The COLORREF of the skin key in the file, or nothing when no line matches (or the
// file is missing). Every line is compared exactly; a later match wins unless only
// the first line is read.
std::optional<std::uint32_t> skinFrameColour(const QString &pf1Path, SkinLines lines = SkinLines::All);

// The colour of one key line ("data\skin\01.UI" …), or nothing.
std::optional<std::uint32_t> skinKeyColour(const QString &line);

QString skinColourFile(); // data/skin/pf1.ini in the data folder

} // namespace chrome
