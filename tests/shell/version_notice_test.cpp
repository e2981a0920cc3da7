/*
 * Checks, on plain strings, how a version is found in a notice page, accepted as dotted numbers,
 * compared, and turned into its digit form.
 */
#include "shell/update/version_notice.h"

#include <gtest/gtest.h>

using namespace shell::update;
using State = NoticeEntry::State;

TEST(VersionNotice, FirstItemNamingTheProgramIsTaken)
{
    struct Case { const char *page; State state; const char *version; };
    const Case cases[] = {
        {"<ul><li><a>别的软件 版本:V9.9</a></li><li>其他</li><li><a>岚序排课 版本:V 3.1.2 </a></li>"
         "<li><a>岚序排课 版本:V4.0</a></li></ul>", State::Found, "3.1.2"},
        {"", State::NoItem, ""},
        {"<li>别的软件 版本:V1.0</a></li>", State::NoItem, ""},
        {"<li>岚序排课 最新</a></li>", State::NoMarker, ""},
        {"<li>岚序排课 版本:V1.0</li><li></a></li>", State::Unterminated, ""},
    };
    // Only Found carries a version; the blanks around it are trimmed, and the later V4.0 item is
    // not taken. In the last page the closing tags of the second item must not end the first.
    for (const Case &c : cases) {
        const NoticeEntry e = findNoticeEntry(QString::fromUtf8(c.page));
        EXPECT_EQ(e.state, c.state) << c.page;
        EXPECT_EQ(e.version, QString::fromUtf8(c.version)) << c.page;
    }
}

TEST(VersionNotice, VersionsAreDottedNumbersComparedPartByPart)
{
    for (const char *good : {"3.1.2", "1", "10.0.0.1", "007"})
        EXPECT_TRUE(isVersionText(QString::fromUtf8(good))) << good;
    for (const char *bad : {"", "1..2", "1.2.", ".1", "1.2a", " 1.2", "v1.2", "１.２", "1,2"})
        EXPECT_FALSE(isVersionText(QString::fromUtf8(bad))) << bad;

    // Missing parts count as zero, leading zeros are ignored, and a part may exceed 64 bits.
    struct Case { const char *local, *online; int order; };
    const Case cases[] = {
        {"1.2", "1.2.0", 0},     {"1.10", "1.9", 1},       {"2.0.1", "2.1", -1},
        {"1.02", "1.2", 0},      {"3.1.2", "3.1.10", -1},  {"99999999999999999999.1", "99999999999999999999.2", -1},
    };
    for (const Case &c : cases)
        EXPECT_EQ(compareVersions(QString::fromUtf8(c.local), QString::fromUtf8(c.online)), c.order)
            << c.local << " " << c.online;

    // The first version is padded to the longer part count, then loses its dots and leading zeros:
    // 1.2 beside 1.2.3 becomes 1.2.0 and 120, while 0.0.1 gives 001 and then 1.
    EXPECT_EQ(noticeNumber(QStringLiteral("3.1.2"), QStringLiteral("3.1.1")), QStringLiteral("312"));
    EXPECT_EQ(noticeNumber(QStringLiteral("1.2.0"), QStringLiteral("1.2")), QStringLiteral("120"));
    EXPECT_EQ(noticeNumber(QStringLiteral("1.2"), QStringLiteral("1.2.3")), QStringLiteral("120"));
    EXPECT_EQ(noticeNumber(QStringLiteral("0.0.1"), QStringLiteral("0.0.1")), QStringLiteral("1"));
}
