// Text-to-number and number-to-text rules of the statistics.

#include "scores/score_numbers.h"

#include <gtest/gtest.h>

using namespace scores;

// Checks number conversions against fixed inputs. Strict reading gives an empty optional unless
// the whole text, less outer spaces, is a number, while lenient reading takes the leading number
// or 0; the rest covers rounding, printing and narrowing.
TEST(ScoreNumbers, StrictConversionTakesTheWholeTextOnly)
{
    const struct {
        const char *text;
        std::optional<double> value;
    } cases[] = {
        {"120", 120},   {" 85.5 ", 85.5}, {"-3", -3},       {"1e2", 100},        {".5", 0.5},
        {"", {}},       {"   ", {}},      {"12a", {}},      {"缺考", {}},        {"1 2", {}},
        {"+7", 7},      {"95%以上", {}},  {"1.2.3", {}},    {"e5", {}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(strictNumber(QString::fromUtf8(c.text)), c.value) << c.text;
}

TEST(ScoreNumbers, LeadingNumberIsZeroWithoutOne)
{
    const struct {
        const char *text;
        double value;
    } cases[] = {{"95%以上", 95}, {"", 0}, {"郑XX", 0}, {"  60分", 60}, {"8015", 8015}, {"-2.5x", -2.5}, {"30%", 30}};
    for (const auto &c : cases)
        EXPECT_EQ(leadingNumber(QString::fromUtf8(c.text)), c.value) << c.text;
}

TEST(ScoreNumbers, HalvesRoundToTheEvenNeighbour)
{
    // 85.25 is exact in binary, so scaling gives a true tie, 852.5, which goes to the even 852.
    EXPECT_EQ(roundHalfEven(85.25, 1), 85.2);
    EXPECT_EQ(roundHalfEven(2.5, 0), 2);
    EXPECT_EQ(roundHalfEven(0.0625, 3), 0.062);
    EXPECT_EQ(roundHalfEven(0.5, 0), 0);
    EXPECT_EQ(roundHalfEven(1.5, 0), 2);
    EXPECT_EQ(roundHalfEven(0.568, 2), 0.57);
}

TEST(ScoreNumbers, ShortestGeneralForm)
{
    EXPECT_EQ(singleText(105.f), "105");
    EXPECT_EQ(singleText(85.2f), "85.2");
    EXPECT_EQ(singleText(-0.f), "0");
    // Binary products and sums carry tiny errors: 0.1 + 0.2 is 0.30000000000000004, yet must print
    // as 0.3.
    EXPECT_EQ(doubleText(0.833 * 100), "83.3");
    EXPECT_EQ(doubleText(210), "210");
    EXPECT_EQ(doubleText(0.1 + 0.2), "0.3");
}

TEST(ScoreNumbers, ClassNumbersFitSixteenBits)
{
    EXPECT_EQ(toInt16(802.5), qint16(802));
    EXPECT_EQ(toInt16(803.5), qint16(804));
    EXPECT_EQ(toInt16(32767), qint16(32767));
    EXPECT_EQ(toInt16(-32768.4), qint16(-32768));
    // The range is checked after rounding: this tie goes to the even 32768, one too many, while
    // -32768.4 above rounds back into range.
    EXPECT_EQ(toInt16(32767.5), std::nullopt);
    EXPECT_EQ(toInt16(1e300), std::nullopt);
}
