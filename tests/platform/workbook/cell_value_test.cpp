/*
 * Checks how stored cell numbers turn into what a user reads: numbers into text and QVariant, day
 * serials into QDateTime and back, and format codes into a yes or no on whether they mean a date.
 * Each test walks tables of inputs with their expected results; no state is shared, so order does
 * not matter.
 */
#include "platform/workbook/cell_value.h"
#include "platform/workbook/date_formats.h"

#include <gtest/gtest.h>

using namespace platform;

TEST(CellValue, NumbersAsText)
{
    // The text hides binary rounding: 0.1 + 0.2 is held as 0.30000000000000004 and must read 0.3,
    // and 1.0 / 3 stops at 15 digits.
    const std::pair<double, const char *> cases[] = {
        {3, "3"}, {-12, "-12"}, {0, "0"}, {2.5, "2.5"}, {0.1 + 0.2, "0.3"}, {123456789012, "123456789012"},
        {1.0 / 3, "0.333333333333333"},
    };
    for (const auto &[v, text] : cases)
        EXPECT_EQ(numberText(v), text) << v;
    EXPECT_EQ(CellValue::fromNumber(3).toVariant(), QVariant(qlonglong(3)));
    EXPECT_EQ(CellValue::fromNumber(2.5).toVariant(), QVariant(2.5));
    EXPECT_TRUE(CellValue::fromText("").isEmpty());
    EXPECT_TRUE(CellValue().toVariant().isNull());
}

TEST(CellValue, SerialDatesOfBothSystems)
{
    struct Case {
        double serial;
        bool system1904;
        QDateTime expected;
    };
    // Serials 59 and 61 stand on either side of 60, the 29 February 1900 that never was. The 1904
    // system runs 1462 days behind: 44074 + 1462 = 45536, the same 2024-09-01.
    const Case cases[] = {
        {1, false, QDateTime(QDate(1900, 1, 1), QTime(0, 0), Qt::UTC)},
        {59, false, QDateTime(QDate(1900, 2, 28), QTime(0, 0), Qt::UTC)},
        {61, false, QDateTime(QDate(1900, 3, 1), QTime(0, 0), Qt::UTC)},
        {45536.5, false, QDateTime(QDate(2024, 9, 1), QTime(12, 0), Qt::UTC)},
        {0, true, QDateTime(QDate(1904, 1, 1), QTime(0, 0), Qt::UTC)},
        {44074, true, QDateTime(QDate(2024, 9, 1), QTime(0, 0), Qt::UTC)},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(serialToDateTime(c.serial, c.system1904), c.expected) << c.serial;
        EXPECT_DOUBLE_EQ(serialFromDateTime(c.expected, c.system1904), c.serial) << c.serial;
    }
    EXPECT_FALSE(serialToDateTime(-1, false).isValid());
    EXPECT_EQ(CellValue::fromSerialDate(1e9, false).type, CellValue::Type::Number);
}

TEST(DateFormats, TellsDatesFromNumbers)
{
    for (const char *code : {"yyyy-mm-dd", "m/d/yy", "yyyy\"年\"m\"月\"d\"日\"", "[$-804]yyyy年m月d日", "h:mm AM/PM",
                             "[h]:mm:ss", "[Red]dd/mm", "d-mmm"})
        EXPECT_TRUE(isDateFormatCode(code)) << code;
    // A d inside quotes, after a backslash or in a colour name is not a date part.
    for (const char *code : {"General", "0.00", "@", "#,##0;[Red]-#,##0", "0.00E+00", "\"day\"0", "0\\d",
                             "[Red]0.0", "_-* #,##0_-"})
        EXPECT_FALSE(isDateFormatCode(code)) << code;
    EXPECT_TRUE(isBuiltinDateFormat(14));
    EXPECT_TRUE(isBuiltinDateFormat(57));
    EXPECT_FALSE(isBuiltinDateFormat(0));
    EXPECT_FALSE(isBuiltinDateFormat(49));
}
