/*
 * Puts a table of texts through withLineFeeds and compares each result exactly, covering CR LF
 * pairs, lone CR or LF, and empty text.
 */
#include "platform/line_ends.h"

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
    // In the last case only the second of the two CRs pairs with the LF, and the CR LF this leaves
    // is not converted again.
    for (const auto &c : cases)
        EXPECT_EQ(withLineFeeds(QString::fromUtf8(c.text)), QString::fromUtf8(c.expected)) << c.text;
}
