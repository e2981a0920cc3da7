#include "platform/sql_connection.h"
#include "platform/zh_collation.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace platform;

namespace {

int sign(int v) { return v < 0 ? -1 : (v > 0 ? 1 : 0); }

} // namespace

TEST(ZhCollation, ComparesNumbersByValueAndTextByPinyin)
{
    struct Case {
        const char16_t *a;
        const char16_t *b;
        int expected;
    };
    const Case cases[] = {
        {u"1班", u"2班", -1},
        {u"2班", u"10班", -1},
        {u"高一2", u"高一10", -1},
        {u"高一10", u"高一11", -1},
        {u"初一", u"初二", -1},
        {u"初二", u"初三", -1},
        {u"高三", u"高一", 1},
        {u"高九", u"高十", -1},
        {u"高十", u"高十一", -1},
        {u"高十九", u"高二十", -1},
        {u"高二1", u"高一10", 1}, // the grade decides before the class number
        {u"初三", u"高一", -1},   // chu before gao: the text still goes by pinyin
        {u"副", u"主", -1},
        {u"阿", u"副", -1},
        {u"英语", u"英语2", -1},  // a prefix comes first
        {u"9班", u"班", -1},      // numbers before text, as digits are in pinyin order
        {u"007", u"7", -1},       // equal value: code-unit order keeps the order total
        {u"高1", u"高一", -1},
        {u"99999999999999999999", u"100000000000000000000", -1}, // no overflow
        {u"2班", u"2班", 0},
    };
    for (const Case &c : cases) {
        const QString a = QString::fromUtf16(c.a), b = QString::fromUtf16(c.b);
        EXPECT_EQ(sign(compareZh(a, b)), c.expected) << qPrintable(a) << " vs " << qPrintable(b);
        EXPECT_EQ(sign(compareZh(b, a)), -c.expected) << qPrintable(b) << " vs " << qPrintable(a);
    }
}

TEST(ZhCollation, SqlOrderByMatchesTheInMemoryOrder)
{
    QTemporaryDir dir;
    QFile(dir.filePath("t.db")).open(QIODevice::WriteOnly); // an empty file is an empty database
    SqlConnection conn;
    ASSERT_TRUE(conn.open(dir.filePath("t.db")));
    ASSERT_TRUE(conn.execute("CREATE TABLE t(name TEXT)"));
    ASSERT_TRUE(conn.execute("INSERT INTO t VALUES ('高一10'),('高三1'),('高一2'),('高二1'),('高一1'),"
                             "('初三1'),('主'),('副')"));
    RecordsetPtr rs = conn.query("SELECT name FROM t ORDER BY name COLLATE ZH");
    ASSERT_TRUE(rs);
    QStringList order;
    for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext())
        order << rs->Text(0);
    const QStringList expected{"初三1", "副", "高一1", "高一2", "高一10", "高二1", "高三1", "主"};
    EXPECT_EQ(order, expected);
    QStringList sorted = expected;
    std::sort(sorted.begin(), sorted.end(), [](const QString &a, const QString &b) { return compareZh(a, b) < 0; });
    EXPECT_EQ(sorted, expected);
}
