// Each way a disk or a folder refuses a write is said as what it is, by every writer
// that says a reason: the run's save into the database, a backup, a restore, the
// settings file and an export. A full disk, a read-only disk, a file-size limit and a
// folder standing where a file should be each have their own words.

#include "datastore/backup/backup_files.h"
#include "datastore/backup/restore.h"
#include "datastore/database.h"
#include "platform/ini_file.h"
#include "platform/workbook/export_folder.h"
#include "platform/workbook/workbook_writer.h"
#include "platform/write_refusal.h"
#include "support/file_size_limit.h"
#include "support/small_disk.h"
#include "support/temp_data_dir.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <optional>

using platform::WriteRefusal;

namespace {

enum class Fault { FullDisk, ReadOnlyDisk, FileSizeLimit, FolderInPlace };

const QDate Day(2026, 12, 17);
const QDateTime Now(Day, QTime(9, 30));

struct Writer {
    const char *what;
    // What the writer finds on the disk before the fault, from the data template.
    std::function<void(const testsupport::TempDataDir &data, const QString &disk)> prepare;
    // The file that a folder stands in place of, relative to the disk.
    QString blockedName;
    // How large a file may grow under the file-size limit (0: as large as the database
    // on the disk is, so that only its new pages are refused).
    rlim_t room;
    // Writes onto the disk; the raw error, empty when it was written.
    std::function<QString(const testsupport::TempDataDir &data, const QString &disk)> write;
};

QString saveLessons(const QString &databasePath)
{
    datastore::Database db(databasePath);
    if (!db.Open())
        return db.Connection().lastError();
    platform::SqlConnection &c = db.Connection();
    const bool saved = c.beginTransaction() && c.execute(QStringLiteral("delete from 课表"))
        && c.executeForRows(QStringLiteral("insert into 课表 (ID,年级,班级,星期,节数,科目,教师,状态) values (?,?,?,?,?,?,?,?)"),
                            3000,
                            [](int i, QVariantList &row) {
                                row << i + 1 << QStringLiteral("高一") << QStringLiteral("%1班").arg(i % 20 + 1)
                                    << i % 5 + 1 << i % 8 + 1 << QStringLiteral("语文")
                                    << QStringLiteral("张老师%1").arg(i) << QString(QLatin1String(""));
                            })
        && c.commit();
    const QString error = saved ? QString() : c.lastError();
    if (!saved)
        c.rollback();
    return error;
}

std::vector<Writer> writers()
{
    const auto copyDatabase = [](const testsupport::TempDataDir &data, const QString &disk) {
        ASSERT_TRUE(QFile::copy(data.file("Database.db"), QDir(disk).filePath("Database.db")));
    };
    return {
        {"the run's save", copyDatabase, "Database.db-journal", 0,
         [](auto &, const QString &disk) { return saveLessons(QDir(disk).filePath("Database.db")); }},
        {"a backup", [](auto &, auto &) {}, backup::datedName("Database", Day), 4096,
         [](const testsupport::TempDataDir &data, const QString &disk) {
             return backup::backUp(data.path(), disk, Day, 3);
         }},
        {"a restore", copyDatabase, backup::safetyCopyName("Database", Now), 4096,
         [](const testsupport::TempDataDir &data, const QString &disk) {
             return backup::restore(data.file("Database.db"), QDir(disk).filePath("Database.db"), Now, 3);
         }},
        {"the settings", [](auto &, auto &) {}, "Config.ini", 16,
         [](auto &, const QString &disk) {
             QString error;
             platform::writeIniValue(QDir(disk).filePath("Config.ini"), "AppVer", "BackUpPath", "/备份", &error);
             return error;
         }},
        {"an export", [](auto &, auto &) {}, QString(), 1024,
         [](auto &, const QString &disk) {
             qputenv("LANXU_EXPORT_DIR", disk.toUtf8());
             platform::WorkbookWriter book;
             auto &sheet = book.addSheet(QStringLiteral("课表"));
             for (int r = 1; r <= 400; ++r)
                 sheet.setText(r, 1, QStringLiteral("第%1节 语文 张老师").arg(r));
             QString error;
             platform::exportWorkbook(book, QStringLiteral("课表"), &error);
             qunsetenv("LANXU_EXPORT_DIR");
             return error;
         }},
    };
}

} // namespace

TEST(StorageFault, EachRefusalIsSaidAsItsOwnCauseByEveryWriter)
{
    struct Case {
        Fault fault;
        const char *name;
        WriteRefusal said;
    };
    const Case faults[] = {
        {Fault::FullDisk, "a full disk", WriteRefusal::DiskFull},
        {Fault::ReadOnlyDisk, "a read-only disk", WriteRefusal::ReadOnly},
        {Fault::FileSizeLimit, "a file-size limit", WriteRefusal::FileTooLarge},
        {Fault::FolderInPlace, "a folder in place of the file", WriteRefusal::NotAFile},
    };
    for (const Case &f : faults) {
        for (const Writer &w : writers()) {
            if (f.fault == Fault::FolderInPlace && w.blockedName.isEmpty())
                continue; // an export writes under a name of its own making
            const std::string what = std::string(w.what) + " on " + f.name;
            testsupport::TempDataDir data;
            testsupport::SmallDisk disk(1024);
            if (!disk.valid())
                GTEST_SKIP() << "no small disk can be mounted here";
            w.prepare(data, disk.path());
            if (f.fault == Fault::FolderInPlace)
                ASSERT_TRUE(QDir(disk.path()).mkpath(w.blockedName)) << what;
            if (f.fault == Fault::FullDisk)
                disk.fill();
            if (f.fault == Fault::ReadOnlyDisk)
                ASSERT_TRUE(disk.makeReadOnly()) << what;
            QString error;
            {
                std::optional<testsupport::FileSizeLimit> limit;
                if (f.fault == Fault::FileSizeLimit)
                    limit.emplace(w.room ? w.room : rlim_t(QFileInfo(disk.file("Database.db")).size()));
                error = w.write(data, disk.path());
            }
            ASSERT_FALSE(error.isEmpty()) << what << ": written";
            const QString said = platform::notSavedMessage(QStringLiteral("没有保存。"), error);
            EXPECT_TRUE(said.contains(QStringLiteral("原因：") + platform::refusalReason(f.said)))
                << what << ": " << said.toStdString();
        }
    }
}
