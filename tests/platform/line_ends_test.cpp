#include "platform/line_ends.h"

#include <QElapsedTimer>
#include <gtest/gtest.h>

using platform::withLineFeeds;

TEST(LineEnds, EachCrLfBecomesALineFeedAndNothingElseChanges)
{
    const struct {
        const char *text, *expected;
    } cases[] = {
        {"", ""},
        {"一行", "一行"},
        {"甲\r\n乙\r\n", "甲\n乙\n"},
        {"\r\n\r\n", "\n\n"},
        {"甲\r乙\n丙\r\r\n", "甲\r乙\n丙\r\n"}, // a lone CR or LF stays as it is
    };
    for (const auto &c : cases)
        EXPECT_EQ(withLineFeeds(QString::fromUtf8(c.text)), QString::fromUtf8(c.expected)) << c.text;
}

// A check's list of millions of lines is converted in one pass: the time grows with the
// text, where replacing in place grew with its square (seconds at this length).
TEST(LineEnds, AListOfMillionsOfLinesIsConvertedInOnePass)
{
    const QString line = QStringLiteral("每天课时， 不能为空!如不开设,请在第: 3 行, 第 4 列,填上 “0” ");
    QString text;
    const int lines = 2'000'000;
    text.reserve((line.size() + 2) * lines);
    for (int i = 0; i < lines; ++i)
        text += line + QStringLiteral("\r\n");
    QElapsedTimer clock;
    clock.start();
    const QString converted = withLineFeeds(text);
    EXPECT_LT(clock.elapsed(), 3000); // loose: a few tens of milliseconds here
    EXPECT_EQ(converted.size(), text.size() - lines);
    EXPECT_EQ(converted.count(u'\n'), lines);
    EXPECT_FALSE(converted.contains(u'\r'));
}
