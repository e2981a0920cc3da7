/*
 * Paints a progress bar onto a QImage from one settings struct. PaintBar drives the work: it loads
 * the theme into the caller's palette, takes a copy that is greyed for a disabled bar, lays the
 * track and then the fill as two gradient halves each, and finally strokes the border and prints
 * the caption. Each step paints over the one before, so their order matters. The gradients take
 * one colour per line from BlendChannels and hand the lines to fillLine, which clips them to the
 * surface.
 */
#include "progress_bar_painter.h"

#include "platform/fonts.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace controls {

namespace {

// Red, green, blue of the even entries 0, 2, … 14 and of the border 16, themes 1 to 9.
constexpr int kThemes[9][9][3] = {
    {{248, 246, 242}, {233, 227, 211}, {226, 215, 182}, {239, 233, 215}, {251, 244, 223},
     {239, 213, 133}, {203, 166, 57}, {237, 224, 187}, {204, 168, 62}},
    {{247, 248, 242}, {231, 233, 211}, {222, 226, 182}, {237, 239, 215}, {249, 251, 223},
     {230, 239, 133}, {190, 203, 57}, {233, 237, 187}, {192, 204, 62}},
    {{242, 248, 243}, {211, 233, 213}, {182, 226, 186}, {215, 239, 217}, {223, 251, 225},
     {133, 239, 142}, {57, 203, 70}, {187, 237, 191}, {62, 204, 74}},
    {{242, 248, 247}, {211, 233, 231}, {182, 226, 222}, {215, 239, 237}, {223, 251, 249},
     {133, 239, 230}, {57, 203, 190}, {187, 237, 233}, {62, 204, 192}},
    {{243, 242, 248}, {213, 211, 233}, {186, 182, 226}, {217, 215, 239}, {225, 223, 251},
     {142, 133, 239}, {70, 57, 203}, {191, 187, 237}, {74, 62, 204}},
    {{248, 242, 247}, {233, 211, 231}, {226, 182, 222}, {239, 215, 237}, {251, 223, 249},
     {239, 133, 230}, {203, 57, 190}, {237, 187, 233}, {204, 62, 192}},
    {{248, 242, 242}, {233, 211, 211}, {226, 182, 182}, {239, 215, 215}, {251, 223, 223},
     {239, 133, 133}, {203, 57, 57}, {237, 187, 187}, {204, 62, 62}},
    {{250, 253, 254}, {228, 243, 252}, {199, 230, 249}, {237, 247, 253}, {225, 247, 255},
     {67, 208, 255}, {63, 112, 233}, {63, 226, 246}, {23, 139, 211}},
    {{231, 243, 232}, {225, 219, 225}, {179, 189, 179}, {226, 238, 226}, {223, 251, 223},
     {108, 255, 108}, {26, 228, 26}, {217, 244, 217}, {188, 184, 188}},
};

// Entry 16 has no odd partner: the palette ends there, and writing entry 17 would run past the
// array.
void setPair(BarPalette &palette, int even, OleColor colour)
{
    palette[even] = colour;
    if (even < 16)
        palette[even + 1] = colour;
}

OleColor colourOf(const ChannelTriple &t) { return Rgb(t.red, t.green, t.blue); }

// Lines are filled pixel by pixel: the host's surface may be of any image format.
void fillLine(QImage &surface, const QRect &line, OleColor colour)
{
    // A Value above Max asks for lines longer than the surface. Clipping drops the excess, and a
    // line wholly outside becomes an empty rectangle for which the loops do not run.
    const QRect clipped = line.intersected(surface.rect());
    const QRgb pixel = platform::fromColorRef(colour).rgb();
    for (int y = clipped.top(); y <= clipped.bottom(); ++y)
        for (int x = clipped.left(); x <= clipped.right(); ++x)
            surface.setPixel(x, y, pixel);
}

// The 'g' format with 15 digits drops trailing zeros: 25.0 prints as 25%, while 100/3 prints as
// 33.3333333333333%.
QString percentText(double percent) { return QString::number(percent, 'g', 15) + u'%'; }

// Prints the shifted copies of the text effect first and the caption proper last, so that the
// foreground colour covers them. The painter must already carry the caption's font, because the
// text is measured with it.
void paintCaption(QPainter &painter, const ProgressBarState &state, const QString &caption,
                  int w, int h)
{
    OleColor fore = state.TextForeColor;
    OleColor effect = state.TextEffectColor;
    if (!state.Enabled) {
        fore = GreyOf(fore);
        effect = GreyOf(effect);
    }
    const QFontMetrics metrics(painter.font());
    const QPoint at = CaptionOrigin(state.TextAlignment, w, h,
                                    metrics.horizontalAdvance(caption), metrics.height());
    const int ascent = metrics.ascent();
    // CaptionOrigin gives the top of the text but drawText expects the baseline, hence the added
    // ascent.
    auto print = [&](OleColor colour, int dx, int dy) {
        painter.setPen(platform::fromColorRef(colour));
        painter.drawText(at.x() + dx, at.y() + dy + ascent, caption);
    };
    constexpr OleColor grey = 0x808080;
    switch (state.TextEffect) {
    case 1:
        break;
    case 2:
        print(effect, -1, -1);
        print(grey, 1, 1);
        break;
    case 3:
        print(effect, 1, 1);
        print(grey, -1, 0);
        break;
    // One copy on each of the four sides leaves a one-pixel outline around the foreground text.
    case 4:
        print(effect, 1, 0);
        print(effect, -1, 0);
        print(effect, 0, -1);
        print(effect, 0, 1);
        break;
    case 5:
        print(effect, 1, 1);
        break;
    // A code outside 1 to 5 prints nothing at all, not even the plain caption that code 1 gives.
    default:
        return;
    }
    print(fore, 0, 0);
}

} // namespace

// nearbyint follows the current floating-point rounding mode; in the default mode 2.5 gives 2 and
// 3.5 gives 4.
int RoundHalfEven(double value) { return int(std::nearbyint(value)); }

void LoadThemeColours(int theme, OleColor custom1, OleColor custom2, BarPalette &palette)
{
    if (theme >= 1 && theme <= 9) {
        for (int i = 0; i < 9; ++i) {
            const auto &c = kThemes[theme - 1][i];
            setPair(palette, 2 * i, Rgb(c[0], c[1], c[2]));
        }
    } else if (theme == 10) {
        // The first custom colour belongs to the fill and the second to the track, the reverse of
        // their order in the palette.
        const OleColor track = custom2;
        const OleColor bar = custom1;
        // The first half runs from +180 to +50, the second from the colour itself to +80. A
        // channel of 100 becomes 255 (280 capped), 150, 100 and 180.
        const OleColor shades[4] = {ShiftColour(track, 180), ShiftColour(track, 50), track,
                                    ShiftColour(track, 80)};
        const OleColor fills[4] = {ShiftColour(bar, 180), ShiftColour(bar, 50), bar,
                                   ShiftColour(bar, 80)};
        for (int i = 0; i < 4; ++i) {
            setPair(palette, 2 * i, shades[i]);
            setPair(palette, 8 + 2 * i, fills[i]);
        }
        setPair(palette, 16, bar);
    }
}

OleColor GreyOf(OleColor colour)
{
    // Dividing by 3.0 keeps the fraction for the rounding: channels 10, 10 and 12 give 10.67 and
    // so 11, where integer division would give 10.
    const int g = RoundHalfEven((RedPart(colour) + GreenPart(colour) + BluePart(colour)) / 3.0);
    return Rgb(g, g, g);
}

OleColor ShiftColour(OleColor colour, int amount)
{
    // The top is capped but a negative sum is mirrored: 200 shifted by 180 gives 255, and 30
    // shifted by -50 gives 20, not 0.
    auto shift = [amount](int byte) { return std::min(std::abs(byte + amount), 255); };
    return Rgb(shift(RedPart(colour)), shift(GreenPart(colour)), shift(BluePart(colour)));
}

float SafeRatio(double numerator, double denominator)
{
    // A blend over zero lines gets a step of zero here and so stays at its start colour instead of
    // dividing by zero.
    if (numerator == 0 || denominator == 0)
        return 0;
    return float(numerator / denominator);
}

ChannelTriple TripleOf(OleColor colour)
{
    // The braces fill the struct in its declared order, blue first; colourOf reads the fields by
    // name to turn the triple back.
    return {BluePart(colour), GreenPart(colour), RedPart(colour)};
}

std::vector<ChannelTriple> BlendChannels(int count, ChannelTriple start, ChannelTriple end)
{
    // A count of zero or less still yields one triple, the start colour, so index 0 is valid for
    // callers.
    std::vector<ChannelTriple> out(std::max(count, 0) + 1);
    const float blue = SafeRatio(end.blue - start.blue, count);
    const float green = SafeRatio(end.green - start.green, count);
    const float red = SafeRatio(end.red - start.red, count);
    // From 248 to 233 in 10 steps a channel moves by -1.5: 248, 246.5 rounded to 246, 245, 243.5
    // rounded to 244, and so on to 233 at index 10.
    for (int i = 0; i < int(out.size()); ++i) {
        // Single precision on purpose: the steps are those of the drawn rows.
        out[i].blue = RoundHalfEven(float(start.blue) + blue * float(i));
        out[i].green = RoundHalfEven(float(start.green) + green * float(i));
        out[i].red = RoundHalfEven(float(start.red) + red * float(i));
    }
    return out;
}

void GradientTwoColour(QImage &surface, int direction, OleColor startColour, OleColor endColour,
                       int left, int top, int right, int bottom)
{
    // An empty rectangle is an ordinary case: a small Value on a narrow bar rounds to a fill of 0
    // pixels.
    if (right <= left || bottom <= top || (direction != 0 && direction != 1))
        return;
    const bool vertical = direction == 1;
    const int lines = vertical ? bottom - top : right - left;
    const auto steps = BlendChannels(lines, TripleOf(startColour), TripleOf(endColour));
    for (int i = 0; i < lines; ++i) {
        const QRect line = vertical ? QRect(left, top + i, right - left, 1)
                                    : QRect(left + i, top, 1, bottom - top);
        fillLine(surface, line, colourOf(steps[i]));
    }
}

void DrawGradientFourColour(QImage &surface, int left, int top, int width, int height,
                            OleColor topLeft, OleColor topRight, OleColor bottomLeft,
                            OleColor bottomRight)
{
    if (width <= 0 || height <= 0)
        return;
    // Both side edges are blended down the height first; each row is then blended between its two
    // edge colours. The extra last entry of each blend is not drawn, so the right column and the
    // bottom row stop one step short of their corner colours.
    const auto leftEdge = BlendChannels(height, TripleOf(topLeft), TripleOf(bottomLeft));
    const auto rightEdge = BlendChannels(height, TripleOf(topRight), TripleOf(bottomRight));
    for (int y = 0; y < height; ++y) {
        const auto row = BlendChannels(width, leftEdge[y], rightEdge[y]);
        for (int x = 0; x < width; ++x)
            fillLine(surface, QRect(left + x, top + y, 1, 1), colourOf(row[x]));
    }
}

std::optional<QString> CaptionText(const ProgressBarState &state)
{
    switch (state.TextStyle) {
    case 1:
        return QString::number(state.Value);
    case 2:
        // A Max of 0 or less counts as 1, which keeps the division defined. A Value of 50 with a
        // Max of 200 gives 25%.
        return percentText(state.Value * 100.0 / std::max(state.Max, 1));
    case 3:
        return state.Text;
    default:
        return std::nullopt;
    }
}

QPoint CaptionOrigin(int alignment, int w, int h, int tw, int th)
{
    // The positions may be negative when the text is larger than the bar; the caption then starts
    // outside the surface and is cut off.
    const double left = 1, centre = w / 2.0 - tw / 2.0 - 1, right = w - tw - 3;
    const double upper = 0, middle = h / 2.0 - th / 2.0 - 1, lower = h - th - 1;
    // Codes run down the columns: 1 to 3 are left, 4 to 6 centre, 7 to 9 right, each from top to
    // bottom.
    static constexpr int column[9] = {0, 0, 0, 1, 1, 1, 2, 2, 2};
    if (alignment < 1 || alignment > 9)
        return {0, 0};
    const double xs[3] = {left, centre, right};
    const double ys[3] = {upper, middle, lower};
    // Code 5 on a 200 × 30 bar with a 41 × 16 text gives x = 100 - 20.5 - 1 = 78.5, rounded to 78,
    // and y = 15 - 8 - 1 = 6.
    return {RoundHalfEven(xs[column[alignment - 1]]), RoundHalfEven(ys[(alignment - 1) % 3])};
}

void PaintBar(QImage &surface, const ProgressBarState &state, BarPalette &palette,
              const QColor &background)
{
    const int w = surface.width();
    const int h = surface.height();
    const double percent = state.Value * 100.0 / std::max(state.Max, 1);
    // The fill length is measured along the bar: Value 45 of 200 on a width of 150 is 22.5%, or
    // 33.75, rounded to 34 pixels.
    const int fill = RoundHalfEven((state.Orientations == 2 ? h : w) * percent / 100);

    LoadThemeColours(state.Theme, state.PBSCustomeColor1, state.PBSCustomeColor2, palette);
    // Greying works on a copy. An unknown theme does not reload the palette, so greying the
    // caller's entries would leave the bar grey after it is enabled again.
    BarPalette drawn = palette;
    if (!state.Enabled)
        std::transform(drawn.begin(), drawn.end(), drawn.begin(), GreyOf);

    surface.fill(background);
    if (state.Orientations == 1) {
        // Both halves share this split, so they neither overlap nor leave a gap: a height of 25
        // gives 12 rows above and 13 below.
        const int split = HalfSplit(h);
        GradientTwoColour(surface, 1, drawn[0], drawn[2], 0, 0, w, split);
        GradientTwoColour(surface, 1, drawn[4], drawn[6], 0, split, w, h);
        if (state.Value >= 1) {
            GradientTwoColour(surface, 1, drawn[8], drawn[10], 0, 0, fill, split);
            GradientTwoColour(surface, 1, drawn[12], drawn[14], 0, split, fill, h);
        }
    } else if (state.Orientations == 2) {
        const int split = HalfSplit(w);
        GradientTwoColour(surface, 0, drawn[0], drawn[2], 0, 0, split, h);
        GradientTwoColour(surface, 0, drawn[4], drawn[6], split, 0, w, h);
        // A Value of 0 or less shows the bare track. The vertical fill starts at the top edge and
        // grows downwards.
        if (state.Value >= 1) {
            GradientTwoColour(surface, 0, drawn[8], drawn[10], 0, 0, split, fill);
            GradientTwoColour(surface, 0, drawn[12], drawn[14], split, 0, w, fill);
        }
    }

    QPainter painter(&surface);
    painter.setPen(platform::fromColorRef(drawn[16]));
    painter.setBrush(Qt::NoBrush);
    const double radius = state.RoundedValue / 2.0;
    // One less than the surface size keeps the right and bottom strokes on the last pixel column
    // and row.
    painter.drawRoundedRect(QRectF(0, 0, w - 1, h - 1), radius, radius);

    const auto caption = CaptionText(state);
    if (!caption)
        return;
    QFont font = state.TextFont;
    font.setFamily(platform::fontFamily(font.family()));
    painter.setFont(font);
    paintCaption(painter, state, *caption, w, h);
}

} // namespace controls
