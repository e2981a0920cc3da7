#pragma once
// The four skins and the two one-line files that hold the chosen one: pf.ini names
// the main window's picture, pf1.ini the frame colour key of the other windows.

#include <QString>
#include <cstdint>
#include <optional>

namespace shell::skins {

constexpr int Count = 4;

std::uint32_t swatchColour(int skin);  // the chooser's swatch and strip colour
QString pictureLine(int skin);         // "data\skin\N.UI", the pf.ini line
QString colourLine(int skin);          // "data\skin\0N.UI", the pf1.ini line
QString pictureFile(int skin);         // the picture in the data folder

// The skin named by pf.ini (every line read, the last matching one wins), or
// nothing when no line names one or the file is missing.
std::optional<int> chosenSkin();

// Writes both files anew, each with its one line and CR LF, or neither: false, with
// the file that could not be written and the system's reason, leaves both as they were.
bool writeChoice(int skin, QString *failedFile = nullptr, QString *reason = nullptr);

} // namespace shell::skins
