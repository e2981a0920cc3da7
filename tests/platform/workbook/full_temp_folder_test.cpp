// A workbook is read through a temporary copy: where the temporary folder is full, or
// the copy may not grow as large as the workbook, the refusal names that folder and
// the true reason, as every refused write does.

#include "platform/workbook/workbook_reader.h"
#include "platform/workbook/workbook_writer.h"
#include "support/file_size_limit.h"
#include "support/small_disk.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

QString writeBook(const QTemporaryDir &dir, int rows)
{
    const QString book = dir.filePath(QStringLiteral("课表.xlsx"));
    platform::WorkbookWriter writer;
    auto &sheet = writer.addSheet(QStringLiteral("课表"));
    for (int row = 1; row <= rows; ++row)
        sheet.setText(row, 1, QStringLiteral("高一%1班").arg(row));
    EXPECT_TRUE(writer.save(book));
    return book;
}

} // namespace

TEST(WorkbookReader, AFullTemporaryFolderIsNamedWithItsReason)
{
    QTemporaryDir dir;
    const QString book = writeBook(dir, 200);

    testsupport::SmallDisk temp(64);
    if (!temp.valid())
        GTEST_SKIP() << "no small disk can be mounted here";
    temp.fill();
    const QByteArray previous = qgetenv("TMPDIR");
    qputenv("TMPDIR", temp.path().toUtf8());
    platform::WorkbookReader reader;
    const bool opened = reader.open(book);
    qputenv("TMPDIR", previous);
    if (previous.isEmpty())
        qunsetenv("TMPDIR");

    EXPECT_FALSE(opened);
    const QString said = reader.errorString();
    EXPECT_TRUE(said.startsWith(QStringLiteral("无法建立临时文件，不能读取工作簿。"))) << said.toStdString();
    EXPECT_TRUE(said.contains(QDir::toNativeSeparators(temp.path()))) << said.toStdString();
    EXPECT_TRUE(said.contains(QStringLiteral("原因：磁盘已满"))) << said.toStdString();
}

TEST(WorkbookReader, ACopyCutShortByAFileSizeLimitSaysSoAndNotAFullDisk)
{
    // A small workbook's copy goes through the file's buffer, a large one's straight
    // to the file: both are cut short half way.
    for (const int rows : {200, 20000}) {
        SCOPED_TRACE(rows);
        QTemporaryDir dir;
        const QString book = writeBook(dir, rows);
        platform::WorkbookReader reader;
        bool opened = true;
        {
            testsupport::FileSizeLimit limit(rlim_t(QFileInfo(book).size() / 2));
            opened = reader.open(book);
        }
        EXPECT_FALSE(opened);
        const QString said = reader.errorString();
        EXPECT_TRUE(said.startsWith(QStringLiteral("无法建立临时文件，不能读取工作簿。"))) << said.toStdString();
        EXPECT_TRUE(said.contains(QStringLiteral("原因：文件超过了系统允许的大小"))) << said.toStdString();
    }
}
