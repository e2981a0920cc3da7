// A workbook is read through a temporary copy: where the temporary folder is full,
// the refusal names that folder and why, as every refused write does.

#include "platform/workbook/workbook_reader.h"
#include "platform/workbook/workbook_writer.h"
#include "support/small_disk.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(WorkbookReader, AFullTemporaryFolderIsNamedWithItsReason)
{
    QTemporaryDir dir;
    const QString book = dir.filePath(QStringLiteral("课表.xlsx"));
    platform::WorkbookWriter writer;
    auto &sheet = writer.addSheet(QStringLiteral("课表"));
    for (int row = 1; row <= 200; ++row)
        sheet.setText(row, 1, QStringLiteral("高一%1班").arg(row));
    ASSERT_TRUE(writer.save(book));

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
