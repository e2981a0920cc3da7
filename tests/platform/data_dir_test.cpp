#include "platform/data_dir.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace platform;

namespace {

void writeFile(const QString &path, const QByteArray &bytes)
{
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath()));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Saves and restores the variables that choose the data folder.
class DataDirTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const char *name : {"LANXU_DATA_DIR", "XDG_DATA_HOME"})
            saved_.push_back({name, qgetenv(name), qEnvironmentVariableIsSet(name)});
        qunsetenv("LANXU_DATA_DIR");
        qputenv("XDG_DATA_HOME", dir.filePath("home/data").toUtf8());
    }
    void TearDown() override
    {
        for (const Saved &s : saved_)
            s.wasSet ? qputenv(s.name, s.value) : qunsetenv(s.name);
    }
    QString path(const char *relative) const { return dir.filePath(QString::fromUtf8(relative)); }

    QTemporaryDir dir;

private:
    struct Saved {
        const char *name;
        QByteArray value;
        bool wasSet;
    };
    std::vector<Saved> saved_;
};

} // namespace

TEST_F(DataDirTest, BuildTreeInstalledProgramAndOverride)
{
    writeFile(path("build/bin/data/Config.ini"), "");
    writeFile(path("prefix/share/lanxu/data/Database.db"), "");
    QDir().mkpath(path("bare/bin"));

    EXPECT_EQ(dataDirFor(path("build/bin")), path("build/bin/data"));
    EXPECT_EQ(installedTemplateDir(path("build/bin")), QString());
    EXPECT_EQ(installedTemplateDir(path("prefix/bin")), path("prefix/share/lanxu/data"));
    EXPECT_EQ(dataDirFor(path("prefix/bin")), path("home/data/岚序排课"));
    EXPECT_EQ(userDataDir(), path("home/data/岚序排课"));
    // Neither a data folder nor an installed template: the folder beside the program,
    // where a missing database is then reported.
    EXPECT_EQ(dataDirFor(path("bare/bin")), path("bare/bin/data"));

    qputenv("LANXU_DATA_DIR", path("mine").toUtf8());
    for (const char *program : {"build/bin", "prefix/bin", "bare/bin"})
        EXPECT_EQ(dataDirFor(path(program)), path("mine")) << program;
}

TEST_F(DataDirTest, CopyMissingFilesFillsGapsAndKeepsTheUsersFiles)
{
    writeFile(path("template/Config.ini"), "template");
    writeFile(path("template/模板/高中排课模板.xlsx"), "book");
    writeFile(path("template/skin/pf.ini"), "skin");
    writeFile(path("user/Config.ini"), "changed by the user");

    QString error;
    ASSERT_TRUE(copyMissingFiles(path("template"), path("user"), &error)) << error.toStdString();
    EXPECT_EQ(readFile(path("user/Config.ini")), "changed by the user");
    EXPECT_EQ(readFile(path("user/模板/高中排课模板.xlsx")), "book");
    EXPECT_EQ(readFile(path("user/skin/pf.ini")), "skin");

    // A folder that cannot be made (a file stands in its place) is reported.
    QFile::remove(path("user/skin/pf.ini"));
    QDir(path("user/skin")).removeRecursively();
    writeFile(path("user/skin"), "a file, not a folder");
    EXPECT_FALSE(copyMissingFiles(path("template"), path("user"), &error));
    EXPECT_TRUE(error.contains("skin")) << error.toStdString();
}

// Every data folder named by LANXU_DATA_DIR (missing, empty, holding only other files
// such as a desktop's note file, or only one of the two databases) is made and filled
// from the template with what it lacks, as the default folder is; no file of its own
// is replaced. One that cannot be made is named with the reason.
TEST_F(DataDirTest, ANamedFolderIsMadeAndFilledFromTheTemplateAroundItsOwnFiles)
{
    const QString templateDir = templateDirFor(QCoreApplication::applicationDirPath());
    ASSERT_FALSE(templateDir.isEmpty()) << "the build tree's template beside the tests";
    ASSERT_TRUE(QDir().mkpath(path("empty")));
    writeFile(path("noted/.directory"), "[Desktop Entry]\nIcon=folder\n");
    writeFile(path("papers/notes.txt"), "mine");
    writeFile(path("school/Database.db"), "the school's own");
    writeFile(path("exams/main.db"), "the exams' own");
    writeFile(path("plain-file"), "a file, not a folder");
    struct Case {
        const char *folder;
        const char *ownFile; // kept as it was
        QByteArray own;
    };
    for (const Case &c : {Case{"missing/deeper/data", nullptr, {}}, Case{"empty", nullptr, {}},
                          Case{"noted", ".directory", "[Desktop Entry]\nIcon=folder\n"},
                          Case{"papers", "notes.txt", "mine"}, Case{"school", "Database.db", "the school's own"},
                          Case{"exams", "main.db", "the exams' own"}}) {
        qputenv("LANXU_DATA_DIR", path(c.folder).toUtf8());
        QString error;
        EXPECT_TRUE(prepareDataDir(&error)) << c.folder << ": " << error.toStdString();
        for (const char *file : {"Database.db", "main.db", "Config.ini", "模板/高中排课模板.xlsx"}) {
            const QByteArray expected =
                c.ownFile && QByteArray(file) == c.ownFile ? c.own : readFile(templateDir + "/" + file);
            EXPECT_EQ(readFile(path(c.folder) + "/" + file), expected) << c.folder << " " << file;
        }
        if (c.ownFile)
            EXPECT_EQ(readFile(path(c.folder) + "/" + c.ownFile), c.own) << c.folder;
    }

    qputenv("LANXU_DATA_DIR", path("plain-file/data").toUtf8());
    QString error;
    EXPECT_FALSE(prepareDataDir(&error));
    EXPECT_TRUE(error.startsWith("无法建立数据文件夹：" + QDir::toNativeSeparators(path("plain-file/data"))))
        << error.toStdString();
}
