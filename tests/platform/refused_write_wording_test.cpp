// A refused write is said the same way whatever reported it: with Qt's Chinese texts
// loaded as the program loads them, and for a workbook that libxlsxwriter could not
// finish, the message names what was not saved, then the disk's reason, then the raw text.

#include "platform/qt_dialogs.h"
#include "platform/workbook/export_folder.h"
#include "platform/workbook/workbook_writer.h"
#include "platform/write_refusal.h"
#include "support/file_size_limit.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using platform::WriteRefusal;

TEST(RefusedWriteWording, RecognisesQtsChineseTexts)
{
    ASSERT_TRUE(platform::installQtTranslations()) << "qt6-translations-l10n is not installed";
    // The texts as Qt gives them with its translation loaded; the first from a real
    // write on a device that is always full.
    QFile full(QStringLiteral("/dev/full"));
    if (!full.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        GTEST_SKIP() << "no /dev/full here";
    EXPECT_EQ(full.write("x"), -1);
    const QString noSpace = full.errorString();
    ASSERT_EQ(noSpace, QStringLiteral("设备中已没有剩余空间")) << noSpace.toStdString();

    struct Case {
        QString raw;
        WriteRefusal kind;
    };
    const Case cases[] = {
        {QStringLiteral("无法写入 /data/Config.ini.part：") + noSpace, WriteRefusal::DiskFull},
        {QCoreApplication::translate("QSaveFile", "Existing file %1 is not writable").arg("/data/skin/pf.ini"),
         WriteRefusal::ReadOnly},
        {QStringLiteral("无法建立 /data/导出/课表.xlsx：") + QCoreApplication::translate("QIODevice", "Permission denied"),
         WriteRefusal::ReadOnly},
        {QCoreApplication::translate("QFile", "Failure to write block"), WriteRefusal::None},
    };
    for (const Case &c : cases) {
        ASSERT_FALSE(c.raw.contains(QStringLiteral("Existing file"))) << "the translation is not loaded";
        EXPECT_EQ(platform::writeRefusal(c.raw), c.kind) << c.raw.toStdString();
    }
    const QString said = platform::notSavedMessage(QStringLiteral("设置没有保存到 /data/Config.ini。"), cases[0].raw);
    EXPECT_EQ(said, QStringLiteral("设置没有保存到 /data/Config.ini。\n原因：磁盘已满，没有空间写入。请先腾出磁盘空间，再重试。"
                                   "\n\n详细信息：无法写入 /data/Config.ini.part：设备中已没有剩余空间"));
}

// libxlsxwriter says only "Zip generic error ZIP_ERRNO"; the export's message still
// names the cause. It writes each part to a temporary file first without checking
// those writes, so a part cut short must be caught too: its packed workbook may well
// be small enough to be written whole.
TEST(RefusedWriteWording, AWorkbookThatCannotBeWrittenNamesTheCause)
{
    struct Case {
        const char *name;
        int rows;
        rlim_t room; // bytes a file may grow to
    };
    const Case cases[] = {
        {"the workbook runs past the room", 200, 1024},
        {"only an unpacked part runs past it", 4000, 48 * 1024},
    };
    for (const Case &c : cases) {
        QTemporaryDir folder;
        qputenv("LANXU_EXPORT_DIR", folder.path().toUtf8());
        platform::WorkbookWriter book;
        auto &sheet = book.addSheet(QStringLiteral("监考安排"));
        for (int r = 1; r <= c.rows; ++r)
            sheet.setText(r, 1, QStringLiteral("第%1场 监考教师").arg(r % 10));
        QString error;
        QString path;
        {
            testsupport::FileSizeLimit limit(c.room);
            path = platform::exportWorkbook(book, QStringLiteral("监考安排"), &error);
        }
        qunsetenv("LANXU_EXPORT_DIR");
        EXPECT_TRUE(path.isEmpty()) << c.name;
        const QString said = platform::exportFailedMessage(QStringLiteral("监考安排"), error);
        EXPECT_TRUE(said.startsWith(QStringLiteral("监考安排没有导出。\n原因：文件超过了系统允许的大小"))) << c.name << ": " << said.toStdString();
        EXPECT_TRUE(said.contains(QStringLiteral("详细信息：无法写入工作簿"))) << c.name << ": " << said.toStdString();
        EXPECT_TRUE(QDir(folder.path()).isEmpty()) << c.name << ": no half-written workbook is left";
    }
}
