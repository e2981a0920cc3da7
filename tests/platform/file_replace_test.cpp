// Every file the program replaces (settings, the component registry, copies) is
// written aside, checked and only then put in place: on a disk that fills up half way
// the old file stays whole, nothing is left beside it, and the caller gets the
// system's reason, which the refusal wording recognises.

#include "platform/component_registry.h"
#include "platform/file_replace.h"
#include "platform/ini_file.h"
#include "platform/write_refusal.h"
#include "support/file_size_limit.h"
#include "support/file_bytes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

namespace {

const QByteArray kOldFile = "[AppVer]\r\nVer=2.0\r\nUpdateURL=https://example.org/x\r\nBackUpPath=/home/教务处/备份\r\n";

} // namespace

TEST(FileReplace, AWriteThatRunsShortKeepsTheOldFileWholeAndSaysWhy)
{
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("Config.ini"));
    const QString source = dir.filePath(QStringLiteral("source.bin"));
    testsupport::writeFileBytes(source, QByteArray(200 * 1024, 'x'));
    qputenv("LANXU_SYSTEM_DIR", dir.path().toUtf8());

    struct Writer {
        const char *name;
        QString file; // the file it replaces
        std::function<QString()> write; // the reason, empty on success
    };
    const auto reasonOf = [](bool ok, const QString &error) { return ok ? QString() : error; };
    const Writer writers[] = {
        {"replaceFile", target, [&] { return platform::replaceFile(target, QByteArray(4096, 'n')); }},
        {"copyFileOver", target, [&] { return platform::copyFileOver(source, target); }},
        {"settings", target,
         [&] {
             QString error;
             return reasonOf(platform::writeIniValue(target, "AppVer", "BackUpCycle", "7", &error), error);
         }},
        {"component registry", dir.filePath(QStringLiteral("registered.txt")),
         [&] {
             QString error;
             return reasonOf(platform::components::registerComponent(source, &error), error);
         }},
        {"component copy", dir.filePath(QStringLiteral("vsFlex8.ocx")),
         [&] {
             QString error;
             return reasonOf(platform::components::copyToSystem(source, QStringLiteral("vsFlex8.ocx"), &error), error);
         }},
    };
    for (const Writer &w : writers) {
        testsupport::writeFileBytes(w.file, kOldFile);
        const QStringList filesBefore = QDir(dir.path()).entryList(QDir::Files);
        QString reason;
        {
            // Room for the first bytes only: the write runs short, then fails.
            testsupport::FileSizeLimit limit(64);
            reason = w.write();
        }
        EXPECT_EQ(testsupport::fileBytes(w.file), kOldFile) << w.name;
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), filesBefore) << w.name << ": nothing left beside it";
        EXPECT_EQ(platform::writeRefusal(reason), platform::WriteRefusal::FileTooLarge) << w.name << ": " << reason.toStdString();
        EXPECT_FALSE(reason.contains(QStringLiteral("Unknown error"))) << w.name;

        // With room the same write goes through.
        EXPECT_EQ(w.write(), QString()) << w.name;
        EXPECT_NE(testsupport::fileBytes(w.file), kOldFile) << w.name;
    }
    qunsetenv("LANXU_SYSTEM_DIR");
}

// The new file takes the old one's place, not a link's: a settings file linked
// elsewhere changes where it lies, with its permissions.
TEST(FileReplace, ReplacesTheFileALinkNamesAndKeepsItsPermissions)
{
    QTemporaryDir dir;
    const QString real = dir.filePath(QStringLiteral("elsewhere.ini"));
    const QString link = dir.filePath(QStringLiteral("Config.ini"));
    testsupport::writeFileBytes(real, kOldFile);
    ASSERT_TRUE(QFile::setPermissions(real, QFile::ReadOwner | QFile::WriteOwner));
    ASSERT_TRUE(QFile::link(real, link));
    const QFile::Permissions permissions = QFile::permissions(real);

    EXPECT_EQ(platform::replaceFile(link, "new\r\n"), QString());
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(testsupport::fileBytes(real), QByteArray("new\r\n"));
    EXPECT_EQ(QFile::permissions(real), permissions);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), (QStringList{"Config.ini", "elsewhere.ini"}));
}
