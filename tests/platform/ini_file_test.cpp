#include "platform/ini_file.h"

#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace platform;

namespace {
QString readAll(const QString &path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return QString::fromUtf8(f.readAll());
}
} // namespace

TEST(IniFile, MatchesNamesWithoutCaseAndKeepsOtherLines)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("a.ini");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("; comment\r\n[Other]\r\nVer=9\r\n[AppVer]\r\nVer=1.0\r\nBackUpPath=D:\\备份\r\n\r\n[Last]\r\nx=1\r\n");
    f.close();

    EXPECT_EQ(readIniValue(path, "appver", "VER"), "1.0");
    EXPECT_EQ(readIniValue(path, "AppVer", "BackUpPath"), QString::fromUtf8("D:\\备份"));

    ASSERT_TRUE(writeIniValue(path, "APPVER", "ver", "2.0"));
    ASSERT_TRUE(writeIniValue(path, "AppVer", "BackUpCycle", "7"));
    EXPECT_EQ(readIniValue(path, "AppVer", "Ver"), "2.0");
    EXPECT_EQ(readIniValue(path, "Other", "Ver"), "9");
    EXPECT_EQ(readIniValue(path, "AppVer", "BackUpCycle"), "7");
    EXPECT_EQ(readIniValue(path, "Last", "x"), "1");
    const QString text = readAll(path);
    EXPECT_TRUE(text.startsWith("; comment\r\n[Other]"));
    // The new key joins its own section, before the blank line and the next section.
    EXPECT_TRUE(text.contains("BackUpPath=D:\\备份\r\nBackUpCycle=7\r\n\r\n[Last]")) << text.toStdString();
}

TEST(IniFile, MissingAndEmptyReadAsEmpty)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("b.ini");
    EXPECT_EQ(readIniValue(path, "AppVer", "Ver"), "");
    ASSERT_TRUE(writeIniValue(path, "AppVer", "Empty", ""));
    EXPECT_EQ(readIniValue(path, "AppVer", "Empty"), "");
    EXPECT_EQ(readIniValue(path, "AppVer", "Nope"), "");
    EXPECT_EQ(readIniValue(path, "Nope", "Empty"), "");
    EXPECT_FALSE(writeIniValue(dir.filePath("no/such/dir/c.ini"), "A", "b", "c"));
}

TEST(IniFile, LongValuesAreCutOnCharacterBoundaries)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("c.ini");
    const QString ascii(5000, QLatin1Char('x'));
    writeIniValue(path, "S", "ascii", ascii);
    EXPECT_EQ(readIniValue(path, "S", "ascii"), ascii.left(4095));

    // 2000 three-byte characters: 6000 bytes, cut to 1365 whole characters (4095 bytes).
    const QString chinese(2000, QChar(0x4E2D));
    writeIniValue(path, "S", "zh", chinese);
    EXPECT_EQ(readIniValue(path, "S", "zh"), chinese.left(1365));
    EXPECT_EQ(truncateUtf8(QString::fromUtf8("中文"), 4), QString::fromUtf8("中"));
}

// Config.ini was written in GBK by the program's old versions and is UTF-8 (with or
// without a byte-order mark) from this one: each is read in its own encoding, and a
// write keeps that encoding, its line ends and every byte of the lines it does not
// change (odd spacing, comments, a last line without its end).
TEST(IniFile, AFileKeepsItsEncodingAndEveryLineAWriteDoesNotChange)
{
    const QByteArray gbkBackup = QByteArray::fromHex("443a5cbdcccef1b1b8b7dd");         // D:\教务备份
    const QByteArray gbkFull = QByteArray::fromHex("c2fab7d6");                         // 满分
    const QByteArray gbkHead = QByteArray::fromHex("b0e0d6f7c8ce");                     // 班主任
    const QByteArray utf8Backup = QString::fromUtf8("D:\\教务备份").toUtf8();
    // An editor's "Unicode": UTF-16 with its byte-order mark, either byte order.
    const auto utf16 = [](const char *text, QStringConverter::Encoding order) -> QByteArray {
        return QStringEncoder(order, QStringConverter::Flag::WriteBom)(QString::fromUtf8(text));
    };
    struct Case {
        const char *what;
        QByteArray before;
        QByteArray after; // once Ver=2.0 and MarkFull=满分 are written
    };
    const Case cases[] = {
        {"GBK with CRLF", "[AppVer]\r\nVer=1.0\r\nBackUpPath = " + gbkBackup + "  \r\n;" + gbkHead + "\r\n\r\n[Other]\r\nx=1",
         "[AppVer]\r\nVer=2.0\r\nBackUpPath = " + gbkBackup + "  \r\n;" + gbkHead + "\r\nMarkFull=" + gbkFull
             + "\r\n\r\n[Other]\r\nx=1"},
        {"UTF-8 with a mark and LF", "\xEF\xBB\xBF[AppVer]\nVer=1.0\nBackUpPath=" + utf8Backup + "\n",
         "\xEF\xBB\xBF[AppVer]\nVer=2.0\nBackUpPath=" + utf8Backup + "\nMarkFull=" + QString::fromUtf8("满分").toUtf8()
             + "\n"},
        {"GBK without the section", "BackUpPath=" + gbkBackup,
         "BackUpPath=" + gbkBackup + "\r\n[AppVer]\r\nVer=2.0\r\nMarkFull=" + gbkFull + "\r\n"},
        {"UTF-16 little-endian with CRLF",
         utf16("[AppVer]\r\nVer=1.0\r\nBackUpPath=D:\\教务备份\r\n\r\n[Other]\r\nx=1\r\n", QStringConverter::Utf16LE),
         utf16("[AppVer]\r\nVer=2.0\r\nBackUpPath=D:\\教务备份\r\nMarkFull=满分\r\n\r\n[Other]\r\nx=1\r\n",
               QStringConverter::Utf16LE)},
        {"UTF-16 big-endian with LF, its last line without its end",
         utf16("[AppVer]\nVer=1.0\nBackUpPath=D:\\教务备份", QStringConverter::Utf16BE),
         utf16("[AppVer]\nVer=2.0\nBackUpPath=D:\\教务备份\nMarkFull=满分\n", QStringConverter::Utf16BE)},
    };
    for (const Case &c : cases) {
        QTemporaryDir dir;
        const QString path = dir.filePath("Config.ini");
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(c.before);
        f.close();

        const QString backup = readIniValue(path, "AppVer", "BackUpPath");
        if (!backup.isEmpty())
            EXPECT_EQ(backup, QString::fromUtf8("D:\\教务备份")) << c.what;
        ASSERT_TRUE(writeIniValue(path, "AppVer", "Ver", "2.0")) << c.what;
        ASSERT_TRUE(writeIniValue(path, "AppVer", "MarkFull", QString::fromUtf8("满分"))) << c.what;
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll().toHex(' ').toStdString(), c.after.toHex(' ').toStdString()) << c.what;
        EXPECT_EQ(readIniValue(path, "AppVer", "MarkFull"), QString::fromUtf8("满分")) << c.what;
    }
}

// A UTF-16 file cut inside a character (half of its last one left) is not written
// into: its lines could not be told apart from bytes of another encoding.
TEST(IniFile, AUtf16FileCutInsideACharacterIsNotWrittenInto)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Config.ini");
    QByteArray before =
        QStringEncoder(QStringConverter::Utf16LE, QStringConverter::Flag::WriteBom)(QStringLiteral("[AppVer]\r\nVer=1.0"));
    before += '1';
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(before);
    f.close();
    EXPECT_EQ(readIniValue(path, "AppVer", "Ver").left(3), QStringLiteral("1.0"));
    QString error;
    EXPECT_FALSE(writeIniValue(path, "AppVer", "Ver", "2.0", &error));
    EXPECT_TRUE(error.contains(path)) << error.toStdString();
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), before);
}
