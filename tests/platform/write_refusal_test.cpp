// A write that the disk or the folder refused is recognised from whichever text
// reports it (SQLite's, the C library's in English or in the running language, Qt's)
// and said in one wording: what was not saved, why in Chinese, the raw text last.

#include "platform/write_refusal.h"

#include <cerrno>
#include <cstring>
#include <gtest/gtest.h>

using platform::WriteRefusal;

TEST(WriteRefusal, RecognisesEachCauseFromItsTexts)
{
    struct Case {
        QString raw;
        WriteRefusal kind;
    };
    const Case cases[] = {
        {QStringLiteral("database or disk is full Unable to fetch row"), WriteRefusal::DiskFull},
        {QStringLiteral("无法获取行: database or disk is full"), WriteRefusal::DiskFull},
        {QStringLiteral("Failure to write block: No space left on device"), WriteRefusal::DiskFull},
        {QStringLiteral("Failure to write block: ") + QString::fromLocal8Bit(std::strerror(ENOSPC)),
         WriteRefusal::DiskFull},
        {QStringLiteral("Disk quota exceeded"), WriteRefusal::DiskFull},
        {QStringLiteral("attempt to write a readonly database"), WriteRefusal::ReadOnly},
        {QStringLiteral("unable to open database file"), WriteRefusal::ReadOnly},
        {QStringLiteral("Cannot open /x/Database_2026-12-01.db.part for output: Permission denied"),
         WriteRefusal::ReadOnly},
        {QStringLiteral("Read-only file system"), WriteRefusal::ReadOnly},
        {QString::fromLocal8Bit(std::strerror(EROFS)), WriteRefusal::ReadOnly},
        // SQLite's "disk I/O error" names the cause only through the system's text beside it.
        {QStringLiteral("无法获取行: disk I/O error（File too large）"), WriteRefusal::FileTooLarge},
        {QStringLiteral("Failure to write block: ") + QString::fromLocal8Bit(std::strerror(EFBIG)),
         WriteRefusal::FileTooLarge},
        {QStringLiteral("无法获取行: disk I/O error（Input/output error）"), WriteRefusal::IoError},
        {QStringLiteral("无法获取行: disk I/O error"), WriteRefusal::IoError},
        {QStringLiteral("无法写入 /media/u盘/Database_2026-12-17.db.part：Input/output error"), WriteRefusal::IoError},
        {QStringLiteral("unable to open database file（Is a directory）"), WriteRefusal::NotAFile},
        {QStringLiteral("/data/lanxu.lock：Is a directory"), WriteRefusal::NotAFile},
        {QStringLiteral("file to open is a directory: /data/Config.ini"), WriteRefusal::NotAFile},
        {QStringLiteral("database is locked"), WriteRefusal::None},
        {QStringLiteral("UNIQUE constraint failed: 班级.ID"), WriteRefusal::None},
        {QString(), WriteRefusal::None},
    };
    for (const Case &c : cases)
        EXPECT_EQ(platform::writeRefusal(c.raw), c.kind) << c.raw.toStdString();
    EXPECT_EQ(platform::writeRefusalOf(ENOSPC), WriteRefusal::DiskFull);
    EXPECT_EQ(platform::writeRefusalOf(EROFS), WriteRefusal::ReadOnly);
    EXPECT_EQ(platform::writeRefusalOf(EFBIG), WriteRefusal::FileTooLarge);
    EXPECT_EQ(platform::writeRefusalOf(EIO), WriteRefusal::IoError);
    EXPECT_EQ(platform::writeRefusalOf(EISDIR), WriteRefusal::NotAFile);
    EXPECT_EQ(platform::writeRefusalOf(ENOENT), WriteRefusal::None);
}

TEST(WriteRefusal, SaysWhatWasNotSavedThenWhyThenTheRawText)
{
    const QString full = platform::notSavedMessage(QStringLiteral("没有备份。"),
                                                   QStringLiteral("Failure to write block: No space left on device"));
    EXPECT_TRUE(full.startsWith(QStringLiteral("没有备份。\n原因：磁盘已满"))) << full.toStdString();
    EXPECT_TRUE(full.endsWith(QStringLiteral("详细信息：Failure to write block: No space left on device")));

    const QString readOnly =
        platform::notSavedMessage(QStringLiteral("课表没有保存。"), QStringLiteral("attempt to write a readonly database"));
    EXPECT_TRUE(readOnly.contains(QStringLiteral("原因：文件夹或磁盘是只读的"))) << readOnly.toStdString();
    EXPECT_LT(readOnly.indexOf(QStringLiteral("只读")), readOnly.indexOf(QStringLiteral("readonly")));

    // Another failure keeps its own text, after the same first line.
    const QString other = platform::notSavedMessage(QStringLiteral("课表没有保存。"), QStringLiteral("database is locked"));
    EXPECT_EQ(other, QStringLiteral("课表没有保存。\n\n详细信息：database is locked"));
}
