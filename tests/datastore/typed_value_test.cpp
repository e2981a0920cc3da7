// The one reading of a typed value: a name as its trimmed text or refused for what no
// one sees or what joins fields; numbers, times and dates in the forms offices type.
#include "datastore/typed_value.h"

#include <gtest/gtest.h>
#include <string_view>

using typed::NameUse;
using namespace std::literals;

TEST(TypedValueTest, NamesAreRefusedForWhatNoOneSeesAndWhatJoinsFields)
{
    struct Case {
        std::u16string_view name;
        bool fieldRefused, joinedRefused;
        const char *shown; // part of the refusal
    };
    const Case cases[] = {
        {u"何海燕"sv, false, false, ""},
        {u"余 淑珍"sv, false, false, ""},
        {u"何海燕\u200b"sv, true, true, "何海燕<U+200B>"},
        {u"\ufeff何海燕"sv, true, true, "U+FEFF"},
        {u"何\u200d海燕"sv, true, true, "看不见的格式字符"},
        {u"何\u2060海燕"sv, true, true, "U+2060"},
        {u"数\u00ad学"sv, true, true, "U+00AD"},
        {u"李\0数"sv, true, true, "控制字符 U+0000"},
        {u"李\x1f数"sv, true, true, "U+001F"},
        {u"李\t数"sv, true, true, "U+0009"},
        {u"李\uffff数"sv, true, true, "无效字符 U+FFFF"},
        {u"李_数"sv, false, true, "“_”"},
        {u"高一1;高一2"sv, false, true, "“;”"},
    };
    for (const Case &c : cases) {
        // Not fromUtf16: it would take a leading U+FEFF for a byte order mark and drop it.
        const QString name(reinterpret_cast<const QChar *>(c.name.data()), qsizetype(c.name.size()));
        SCOPED_TRACE(name.toStdString());
        EXPECT_EQ(!typed::nameProblem(name, NameUse::Field).isEmpty(), c.fieldRefused);
        const QString joined = typed::nameProblem(name, NameUse::Joined);
        EXPECT_EQ(!joined.isEmpty(), c.joinedRefused);
        EXPECT_TRUE(joined.contains(QString::fromUtf8(c.shown))) << joined.toStdString();
    }
    EXPECT_EQ(typed::readName(QStringLiteral("\u3000余淑珍\u00a0\t")), "余淑珍");
}

TEST(TypedValueTest, StoredDateTimesOfOlderImportsPrintAsTheSchoolWritesThem)
{
    EXPECT_EQ(typed::shownTime("1899-12-31T08:00:00.000Z"), "8:00");
    EXPECT_EQ(typed::shownTime("1899-12-31 10:30:00"), "10:30");
    EXPECT_EQ(typed::shownTime("08:00"), "8:00");
    EXPECT_EQ(typed::shownTime("上午"), "上午");
    EXPECT_EQ(typed::shownDate("2027-01-10 08:00:00"), "2027-01-10");
    EXPECT_EQ(typed::shownDate("2027-01-10T00:00:00.000Z"), "2027-01-10");
    EXPECT_EQ(typed::shownDate("期中"), "期中");
}

// Names read alike when they differ in blanks and compatibility forms alone; other
// spellings stay apart.
TEST(TypedValueTest, NamesReadAlikeAcrossBlanksAndCompatibilityForms)
{
    const std::pair<const char *, const char *> cases[] = {
        {"高一1班", "高一1班"},   {"高一１班", "高一1班"}, {"高一⑴班", "高一1班"}, {"高一①班", "高一1班"},
        {"高一⒈班", "高一1班"},   {"高 一1班", "高一1班"}, {"Ａｎｎ", "Ann"},       {"余\u3000淑珍", "余淑珍"},
        {"高一(1)班", "高一(1)班"}, {"音/美", "音/美"},     {"Ann", "Ann"},           {"ann", "ann"},
        {"🄂班", "1班"},
    };
    for (const auto &[name, reading] : cases)
        EXPECT_EQ(typed::readAlike(QString::fromUtf8(name)), QString::fromUtf8(reading)) << name;
}
