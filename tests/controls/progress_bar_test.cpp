/*
 * Checks the values a ProgressBar holds rather than how it looks: how its writers keep minimum,
 * maximum and value consistent, which changes it announces, and how its settings pass through a
 * PropertyBag. The clamp table applies property writes in order to a new bar and compares the
 * final three numbers. The settings tests mostly save one bar with WriteProperties and load the
 * bag into a fresh one with ReadProperties, so nothing can carry over except through the bag.
 */
#include "controls/progress_bar.h"
#include "platform/fonts.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

#include <utility>
#include <vector>

namespace {

struct ClampCase {
    const char *name;
    std::vector<std::pair<const char *, int>> writes; // property name, value, in order
    int max, min, value;
};

class ProgressBarClamp : public ::testing::TestWithParam<ClampCase> {};

TEST_P(ProgressBarClamp, WritersKeepMinBelowMaxAndValueBetween)
{
    const ClampCase &c = GetParam();
    ProgressBar bar;
    // Order counts, because each write is clamped against the numbers left by the one before.
    // setProperty returns false for an undeclared name, which catches a misspelt table entry.
    for (const auto &[property, value] : c.writes)
        ASSERT_TRUE(bar.setProperty(property, value)) << property;
    EXPECT_EQ(bar.Max(), c.max);
    EXPECT_EQ(bar.Min(), c.min);
    EXPECT_EQ(bar.Value(), c.value);
}

// Rows start from minimum 0, maximum 100 and value 50. Max 0 is raised to one above the minimum,
// 1, and the value then drops to 1; Min 100 is lowered to 99 and lifts the value to 99.
INSTANTIATE_TEST_SUITE_P(
    Table, ProgressBarClamp,
    ::testing::Values(
        ClampCase{"MaxZero", {{"Max", 0}}, 1, 0, 1},
        ClampCase{"MaxNegative", {{"Max", -7}}, 1, 0, 1},
        ClampCase{"MaxEqualToMin", {{"Min", 5}, {"Max", 5}}, 6, 5, 6},
        ClampCase{"MinEqualToMax", {{"Min", 100}}, 100, 99, 99},
        ClampCase{"MinNegative", {{"Min", -5}}, 100, 0, 50},
        ClampCase{"ValueAboveMax", {{"Value", 150}}, 100, 0, 100},
        ClampCase{"ValueBelowMin", {{"Value", -3}}, 100, 0, 0},
        ClampCase{"MaxBelowValue", {{"Max", 30}}, 30, 0, 30},
        ClampCase{"SchedulingRun", {{"Max", 100}, {"Value", 80}}, 100, 0, 80}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(ProgressBar, LoweringMaxBelowValueAdjustsValueFirst)
{
    // The value falls from 50 to 20 and is announced before the maximum is, so listeners hear of
    // the two changes in that order.
    ProgressBar bar;
    QSignalSpy spy(&bar, &ProgressBar::PropertyChanged);
    bar.SetMax(20);
    ASSERT_EQ(spy.size(), 2);
    EXPECT_EQ(spy[0][0].toString(), "Value");
    EXPECT_EQ(spy[1][0].toString(), "Max");
    EXPECT_EQ(bar.Value(), 20);
}

TEST(ProgressBar, NewBarHasDesignDefaults)
{
    ProgressBar bar;
    EXPECT_EQ(bar.TextStyle(), 3);
    EXPECT_EQ(bar.TextEffect(), 5);
    EXPECT_EQ(bar.TextEffectColor(), 0xFFFFFFu);
    EXPECT_EQ(bar.Text(), "ProgressBar");
    EXPECT_EQ(bar.Value(), 50);
    EXPECT_EQ(bar.RoundedValue(), 5);
    EXPECT_TRUE(bar.Enabled());
}

// The defaults for missing keys differ from those of a new bar: text style 1 instead of 3, effect
// 1 instead of 5, another effect colour, and the object name as text. The name must therefore be
// set before reading.
TEST(ProgressBarSettings, EmptyBagGivesReadDefaults)
{
    ProgressBar bar;
    bar.setObjectName("ProgressBar1");
    bar.ReadProperties(platform::PropertyBag{});
    EXPECT_EQ(bar.Max(), 100);
    EXPECT_EQ(bar.Min(), 0);
    EXPECT_EQ(bar.Value(), 50);
    EXPECT_EQ(bar.RoundedValue(), 5);
    EXPECT_TRUE(bar.Enabled());
    EXPECT_EQ(bar.Theme(), 1);
    EXPECT_EQ(bar.TextStyle(), 1);
    EXPECT_EQ(bar.Orientations(), 1);
    EXPECT_EQ(bar.Text(), "ProgressBar1");
    EXPECT_EQ(bar.TextEffectColor(), 0xC8C8C8u);
    EXPECT_EQ(bar.TextEffect(), 1);
    EXPECT_EQ(bar.TextAlignment(), 5);
    EXPECT_EQ(bar.TextForeColor(), 0u);
}

TEST(ProgressBarSettings, EmptyTextIsNotSavedAndReloadsAsTheBarsName)
{
    ProgressBar saved;
    saved.SetText("");
    platform::PropertyBag bag;
    saved.WriteProperties(bag);
    EXPECT_FALSE(bag.Contains("Text"));

    ProgressBar loaded;
    loaded.setObjectName("ProgressBar2");
    loaded.ReadProperties(bag);
    EXPECT_EQ(loaded.Text(), "ProgressBar2");
}

TEST(ProgressBarSettings, DefaultsAreNotWrittenAndOthersRoundTrip)
{
    // The main window's bar: maximum 10, value 0, theme 10, percentage caption in white
    // drop shadow, 宋体 9 pt.
    ProgressBar saved;
    saved.SetMax(10);
    saved.SetValue(0);
    saved.SetTheme(10);
    saved.SetTextStyle(2);
    saved.SetTextEffect(5);
    saved.SetTextEffectColor(0xFFFFFF);
    saved.SetTextFont(platform::uiFont("宋体", 9));
    saved.SetPBSCustomeColor1(0x00C0FF);
    saved.SetOrientations(2);
    saved.SetEnabled(false);
    platform::PropertyBag bag;
    saved.WriteProperties(bag);
    // These properties still hold their read defaults, so leaving them out loses nothing.
    for (const char *key : {"Min", "RoundedValue", "TextAlignment", "TextForeColor",
                            "PBSCustomeColor2"})
        EXPECT_FALSE(bag.Contains(key)) << key;

    ProgressBar loaded;
    loaded.ReadProperties(bag);
    for (const char *property :
         {"Max", "Min", "Value", "RoundedValue", "Enabled", "Theme", "TextStyle", "Orientations",
          "Text", "TextEffectColor", "TextEffect", "TextAlignment", "TextFont", "TextForeColor",
          "PBSCustomeColor1", "PBSCustomeColor2"})
        EXPECT_EQ(loaded.property(property), saved.property(property)) << property;
}

TEST(ProgressBarSettings, UnreadableKeysAreSkipped)
{
    // A bar whose saved maximum cannot be read keeps a sound maximum of 100 and paints.
    ProgressBar bar;
    bar.resize(100, 15);
    // Text that is no number falls back to the default maximum, and the value after it is still
    // read. Theme is present but holds an invalid QVariant, which gives 0 and not the 1 used for a
    // missing key.
    bar.ReadProperties(platform::PropertyBag(
        {{"Max", "abc"}, {"Value", 70}, {"Theme", QVariant()}, {"TextStyle", 2}}));
    EXPECT_EQ(bar.Max(), 100);
    EXPECT_EQ(bar.Value(), 70);
    EXPECT_EQ(bar.Theme(), 0);
    EXPECT_FALSE(bar.grab().isNull());
}

TEST(ProgressBarSettings, OutOfRangeThemeIsKept)
{
    // Neither the setter nor the reader clamps the theme, so numbers on both sides of the known
    // ones survive a save.
    for (int theme : {0, 11}) {
        ProgressBar saved;
        saved.SetTheme(theme);
        platform::PropertyBag bag;
        saved.WriteProperties(bag);
        ProgressBar loaded;
        loaded.ReadProperties(bag);
        EXPECT_EQ(loaded.Theme(), theme);
    }
}

} // namespace
