#pragma once
// How the progress bar draws itself: theme palettes, the two-half gradients of track
// and fill, the border and the caption. Kept apart from the widget so that every rule
// can be checked on a plain image.

#include "ole_color.h"

#include <QFont>
#include <QImage>
#include <QPoint>
#include <QString>

#include <array>
#include <optional>
#include <vector>

namespace controls {

// The settings the bar is drawn from. The start values are those of a bar that is
// about to read its saved settings; Max starts at 100, not 0, so that a bar whose
// saved "Max" cannot be read still divides by a sound maximum.
struct ProgressBarState {
    int Value = 0;
    int Max = 100;
    int Min = 0;
    int RoundedValue = 0;
    bool Enabled = false;
    int Theme = 0;
    int TextStyle = 0;
    int Orientations = 0;
    int TextAlignment = 0;
    QString Text;
    OleColor TextEffectColor = 0;
    int TextEffect = 0;
    OleColor TextForeColor = 0;
    QFont TextFont;
    OleColor PBSCustomeColor1 = 0;
    OleColor PBSCustomeColor2 = 0;
};

// Entries 0–6 the track, 8–14 the fill (each as two halves of start and end colour,
// every odd entry a copy of the one before), 16 the border.
using BarPalette = std::array<OleColor, 17>;

// Whole pixels, channels and counts round to the nearest value, halves to even.
int RoundHalfEven(double value);

// Fills the palette for themes 1 to 10; any other theme leaves it as it was.
void LoadThemeColours(int theme, OleColor custom1, OleColor custom2, BarPalette &palette);
OleColor GreyOf(OleColor colour);
OleColor ShiftColour(OleColor colour, int amount);
float SafeRatio(double numerator, double denominator);

struct ChannelTriple {
    int blue = 0, green = 0, red = 0;
};
ChannelTriple TripleOf(OleColor colour);
// count + 1 triples from start to end; each channel steps by (end − start) / count.
std::vector<ChannelTriple> BlendChannels(int count, ChannelTriple start, ChannelTriple end);

// Fills (left, top)–(right, bottom), right and bottom exclusive, one line at a time
// from the start colour towards the end colour: direction 0 left to right, 1 top to
// bottom. The last line stops one step short of the end colour.
void GradientTwoColour(QImage &surface, int direction, OleColor startColour, OleColor endColour,
                       int left, int top, int right, int bottom);
// Fills width × height at (left, top) row by row between four corner colours.
void DrawGradientFourColour(QImage &surface, int left, int top, int width, int height,
                            OleColor topLeft, OleColor topRight, OleColor bottomLeft,
                            OleColor bottomRight);

// Where a horizontal bar's upper half ends (a vertical bar's left half).
inline int HalfSplit(int extent) { return RoundHalfEven(extent / 2.0); }

// The caption for the text style; none when the style shows none.
std::optional<QString> CaptionText(const ProgressBarState &state);
// Top-left corner of a caption tw × th on a bar w × h for an alignment code 1–9.
QPoint CaptionOrigin(int alignment, int w, int h, int tw, int th);

// Redraws the whole surface; the palette keeps its entries for unknown themes.
void PaintBar(QImage &surface, const ProgressBarState &state, BarPalette &palette,
              const QColor &background);

} // namespace controls
