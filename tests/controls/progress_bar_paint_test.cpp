/*
 * Draws progress bars off screen at fixed sizes and compares chosen pixels with the palette
 * entries LoadThemeColours gives for the same theme. A test sets the bar's properties, render
 * sizes and grabs it, and rgbOf brings palette entries into the form a pixel is read in. Many
 * samples sit where the second half of a gradient begins, because its exact start colour appears
 * there. Rounding, colour arithmetic, caption text and caption position are checked by calling the
 * painter's functions directly, without a widget.
 */
#include "controls/progress_bar.h"
#include "controls/progress_bar_painter.h"

#include <gtest/gtest.h>

using namespace controls;

namespace {

// Goes channel by channel, so it does not depend on how OleColor packs them; qRgb sets alpha to
// 255, as pixels read from a Format_RGB32 image have it.
QRgb rgbOf(OleColor c) { return qRgb(RedPart(c), GreenPart(c), BluePart(c)); }

BarPalette themePalette(int theme)
{
    BarPalette palette{};
    LoadThemeColours(theme, 0, 0, palette);
    return palette;
}

// The bar as it shows on screen, without a caption unless a test asks for one.
QImage render(ProgressBar &bar, int w, int h)
{
    // The size must be set before the grab, since the sampled positions are worked out from it. A
    // new bar has text style 3, so tests that sample the gradients set style 0 first.
    bar.resize(w, h);
    return bar.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

TEST(ProgressBarPainter, HalfSplitRoundsHalvesToEven)
{
    // 15 / 2 = 7.5 goes up to 8, but 13 / 2 = 6.5 goes down to 6; likewise 0.5 gives 0 and 1.5
    // gives 2.
    const std::pair<int, int> cases[] = {{15, 8}, {13, 6}, {14, 7}, {1, 0}, {3, 2}};
    for (auto [extent, split] : cases)
        EXPECT_EQ(HalfSplit(extent), split) << extent;
}

TEST(ProgressBarPainter, SecondTrackHalfStartsAtTheSplitRow)
{
    for (auto [height, split] : {std::pair{15, 8}, std::pair{13, 6}}) {
        ProgressBar bar;
        // Value 0 leaves no fill, so column 30 shows the track alone.
        bar.SetValue(0);
        bar.SetTextStyle(0);
        const QImage image = render(bar, 60, height);
        const BarPalette theme1 = themePalette(1);
        EXPECT_EQ(image.pixel(30, split), rgbOf(theme1[4])) << height;
        EXPECT_NE(image.pixel(30, split - 1), rgbOf(theme1[4])) << height;
        const auto steps = BlendChannels(split, TripleOf(theme1[0]), TripleOf(theme1[2]));
        EXPECT_EQ(image.pixel(30, 1), qRgb(steps[1].red, steps[1].green, steps[1].blue))
            << "row 1 is one step from the start colour";
    }
}

TEST(ProgressBarPainter, FillShowsValueAgainstMaxAlone)
{
    ProgressBar bar;
    bar.SetTheme(3);
    bar.SetTextStyle(0);
    // The minimum must not shift the fill: 60 / 100 of 200 pixels is 120, so 119 is the last
    // filled column. Measured from the minimum it would be 40 / 80, and the fill would end at 100.
    bar.SetMin(20);
    bar.SetValue(60);
    const QImage image = render(bar, 200, 20);
    const BarPalette theme3 = themePalette(3);
    // Row 10 is where the second halves start, in their exact start colours; the fill
    // ends at 60 % of 200 pixels.
    EXPECT_EQ(image.pixel(119, 10), rgbOf(theme3[12]));
    EXPECT_EQ(image.pixel(120, 10), rgbOf(theme3[4]));
}

TEST(ProgressBarPainter, VerticalBarFillsFromTheTop)
{
    ProgressBar bar;
    bar.SetOrientations(2);
    bar.SetTextStyle(0);
    bar.SetValue(30);
    const QImage image = render(bar, 20, 100);
    const BarPalette theme1 = themePalette(1);
    // Column 10 starts the right halves: fill above row 30, track below.
    EXPECT_EQ(image.pixel(10, 29), rgbOf(theme1[12]));
    EXPECT_EQ(image.pixel(10, 30), rgbOf(theme1[4]));
}

TEST(ProgressBarPainter, Theme10IsBuiltFromTheCustomColours)
{
    // The lighter entries add a fixed amount to each channel, capped at 255: the bar colour plus
    // 180 gives (180, 180, 255), as 128 + 180 = 308, and plus 80 gives (80, 80, 208). The track
    // entries 0 and 2 add 180 and 50.
    const OleColor bar = Rgb(0, 0, 128), track = Rgb(0, 128, 0);
    BarPalette p{};
    LoadThemeColours(10, bar, track, p);
    EXPECT_EQ(p[0], Rgb(180, 255, 180));
    EXPECT_EQ(p[2], Rgb(50, 178, 50));
    EXPECT_EQ(p[4], track);
    EXPECT_EQ(p[8], Rgb(180, 180, 255));
    EXPECT_EQ(p[12], bar);
    EXPECT_EQ(p[14], Rgb(80, 80, 208));
    EXPECT_EQ(p[16], bar);
    for (int odd = 1; odd < 16; odd += 2)
        EXPECT_EQ(p[odd], p[odd - 1]) << odd;

    BarPalette black{};
    LoadThemeColours(10, 0, 0, black);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(black[i], black[i + 8]) << "black custom colours give identical track and fill";
}

TEST(ProgressBarPainter, UnknownThemeKeepsTheLastPalette)
{
    ProgressBar bar;
    bar.SetTheme(3);
    bar.SetTextStyle(0);
    const QImage before = render(bar, 100, 16);
    bar.SetTheme(11);
    EXPECT_EQ(bar.grab().toImage().convertToFormat(QImage::Format_RGB32), before);
}

TEST(ProgressBarPainter, ColourHelpers)
{
    // Both results match the channel mean rounded to the nearest whole number: 5 / 3 gives 2 and 4
    // / 3 gives 1.
    EXPECT_EQ(GreyOf(Rgb(1, 2, 2)), Rgb(2, 2, 2));
    EXPECT_EQ(GreyOf(Rgb(1, 1, 2)), Rgb(1, 1, 1));
    // A negative sum loses its sign instead of stopping at 0, so blue 0 - 20 becomes 20.
    EXPECT_EQ(ShiftColour(Rgb(10, 200, 0), -20), Rgb(10, 180, 20)) << "absolute value";
    EXPECT_EQ(ShiftColour(Rgb(10, 200, 0), 100), Rgb(110, 255, 100)) << "capped at 255";
    EXPECT_EQ(SafeRatio(0, 5), 0.0f);
    EXPECT_EQ(SafeRatio(5, 0), 0.0f);
    EXPECT_EQ(RoundHalfEven(7.5), 8);
    EXPECT_EQ(RoundHalfEven(6.5), 6);
}

TEST(ProgressBarPainter, DisabledBarIsGrey)
{
    ProgressBar bar;
    bar.SetTheme(8);
    // Red text and a blue effect would show up at once if either were drawn without being turned
    // to grey.
    bar.SetTextForeColor(Rgb(255, 0, 0));
    bar.SetTextEffectColor(Rgb(0, 0, 255));
    bar.SetText("进度");
    bar.SetEnabled(false);
    const QImage image = render(bar, 120, 20);
    bool sawCaption = false;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 3; x < image.width() - 3; ++x) {
            const QRgb p = image.pixel(x, y);
            ASSERT_TRUE(qRed(p) == qGreen(p) && qGreen(p) == qBlue(p)) << x << "," << y;
            // The channels are equal here, so red alone tells the brightness. A dark pixel is
            // taken as the caption; without this check a bar with no text at all would pass too.
            sawCaption |= qRed(p) < 100;
        }
    EXPECT_TRUE(sawCaption);
}

TEST(ProgressBarPainter, CaptionTexts)
{
    struct Case {
        int style, value, max;
        const char *text;
        // nullopt means that no caption is drawn, which differs from an empty text. Percentages
        // carry 15 significant digits, so 1 of 3 gives 33.3333333333333%.
        std::optional<QString> caption;
    };
    const Case cases[] = {
        {1, 1, 3, "", QString("1")},
        {2, 1, 3, "", QString("33.3333333333333%")},
        {2, 2, 3, "", QString("66.6666666666667%")},
        {2, 0, 100, "", QString("0%")},
        {2, 50, 100, "", QString("50%")},
        {3, 5, 10, "正在排课", QString("正在排课")},
        {0, 5, 10, "x", std::nullopt},
        {4, 5, 10, "x", std::nullopt},
    };
    for (const Case &c : cases) {
        ProgressBarState state;
        state.TextStyle = c.style;
        state.Value = c.value;
        state.Max = c.max;
        state.Text = QString::fromUtf8(c.text);
        EXPECT_EQ(CaptionText(state), c.caption) << c.style << " " << c.value;
    }
}

TEST(ProgressBarPainter, CaptionPositions)
{
    // Alignments 1 to 3 are left, 4 to 6 centred and 7 to 9 right, each running top, middle,
    // bottom; 10 falls back to the origin. Centring fits (w - 30) / 2 - 1 with halves to even:
    // 34.5 at width 101 gives 34, and 35.5 at width 103 gives 36.
    struct Case {
        int alignment, w;
        QPoint at;
    };
    // A caption 30 × 10 on a bar 20 high.
    const Case cases[] = {
        {1, 100, {1, 0}},  {2, 100, {1, 4}},  {3, 100, {1, 9}},   {4, 100, {34, 0}},
        {5, 100, {34, 4}}, {6, 100, {34, 9}}, {7, 100, {67, 0}},  {8, 100, {67, 4}},
        {9, 100, {67, 9}}, {10, 100, {0, 0}}, {5, 101, {34, 4}}, {5, 103, {36, 4}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(CaptionOrigin(c.alignment, c.w, 20, 30, 10), c.at) << c.alignment << " " << c.w;
}

TEST(ProgressBarPainter, NoCaptionWithoutAKnownEffect)
{
    ProgressBar bar;
    bar.SetTextStyle(0);
    const QImage plain = render(bar, 120, 20);
    bar.SetTextStyle(3);
    // Shows that the caption is visible with the default effect; otherwise the comparisons below
    // would prove nothing.
    EXPECT_NE(bar.grab().toImage().convertToFormat(QImage::Format_RGB32), plain);
    for (int effect : {0, 6}) {
        bar.SetTextEffect(effect);
        EXPECT_EQ(bar.grab().toImage().convertToFormat(QImage::Format_RGB32), plain) << effect;
    }
}

TEST(ProgressBarPainter, ShapeFollowsRoundedValue)
{
    ProgressBar bar;
    bar.resize(100, 20);
    EXPECT_FALSE(bar.mask().contains(QPoint(0, 0)));
    EXPECT_TRUE(bar.mask().contains(QPoint(50, 10)));
    EXPECT_TRUE(bar.mask().contains(QPoint(99, 10)));
    // Qt reports an empty region for a widget without a mask, so the corners are found only if a
    // full rectangle is set as the mask.
    bar.SetRoundedValue(0);
    EXPECT_TRUE(bar.mask().contains(QPoint(0, 0)));
    EXPECT_TRUE(bar.mask().contains(QPoint(99, 19)));
}

TEST(ProgressBarPainter, OtherOrientationDrawsBorderOnly)
{
    ProgressBar bar;
    bar.SetOrientations(3);
    bar.SetTextStyle(0);
    bar.SetRoundedValue(0);
    const QImage image = render(bar, 100, 20);
    const BarPalette theme1 = themePalette(1);
    EXPECT_EQ(image.pixel(0, 10), rgbOf(theme1[16]));
    EXPECT_EQ(image.pixel(50, 10), bar.palette().color(QPalette::Window).rgb());
}

TEST(ProgressBarPainter, FourColourGradientRows)
{
    QImage image(4, 2, QImage::Format_RGB32);
    image.fill(Qt::white);
    DrawGradientFourColour(image, 0, 0, 4, 0, 0, 0, 0, 0);
    EXPECT_EQ(image.pixel(0, 0), qRgb(255, 255, 255)) << "height 0 draws nothing";

    // Each pixel moves on by a quarter of the difference, 200 / 4 = 50 in red, so the last one
    // stops at 150 and the end colour itself is not reached. Row 0 must stay white.
    DrawGradientFourColour(image, 0, 1, 4, 1, Rgb(0, 0, 0), Rgb(200, 100, 40), 0, 0);
    const QRgb row[4] = {qRgb(0, 0, 0), qRgb(50, 25, 10), qRgb(100, 50, 20), qRgb(150, 75, 30)};
    for (int x = 0; x < 4; ++x)
        EXPECT_EQ(image.pixel(x, 1), row[x]) << x;
    EXPECT_EQ(image.pixel(0, 0), qRgb(255, 255, 255));
}

} // namespace
