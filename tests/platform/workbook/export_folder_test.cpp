/*
 * Runs exports into a folder of the test's own and checks three things: the files left there, the
 * reason given on failure, and what the desktop was asked to open. The fixture points
 * LANXU_EXPORT_DIR at a temporary folder, and a Shell object installed for a scope takes the place
 * of the real desktop. The kill test adds a child process that exports until it is stopped, then
 * checks the clean-up of what it left.
 */
#include "platform/dialogs.h"
#include "platform/shell.h"
#include "platform/workbook/export_folder.h"
#include "platform/workbook/workbook_reader.h"
#include "platform/workbook/workbook_writer.h"
#include "support/small_disk.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

using namespace platform;

namespace {

// The export folder is named but not created here, so a first export has to make it. The
// environment belongs to the whole process, which is why the earlier value is put back after each
// test.
class ExportFolder : public ::testing::Test {
protected:
    void SetUp() override
    {
        previous_ = qgetenv("LANXU_EXPORT_DIR");
        qputenv("LANXU_EXPORT_DIR", dir_.filePath("导出").toUtf8());
    }
    void TearDown() override
    {
        // A null QByteArray means the variable was not set at all, an empty one that it was set to
        // nothing; only the first is undone by unsetting.
        if (previous_.isNull())
            qunsetenv("LANXU_EXPORT_DIR");
        else
            qputenv("LANXU_EXPORT_DIR", previous_);
    }

    QTemporaryDir dir_;
    QByteArray previous_;
};

// A desktop that cannot start any opener.
class NoOpener : public Shell {
public:
    // The initializer runs before the body, so previous_ holds the service in place before this
    // one takes over. The destructor puts it back, so such objects must end in the reverse order
    // of their making.
    NoOpener() : previous_(&shell()) { setShell(this); }
    ~NoOpener() override { setShell(previous_); }
    bool openFile(const QString &) override { return false; }
    bool openUrl(const QUrl &) override { return false; }

private:
    Shell *previous_;
};

} // namespace

TEST_F(ExportFolder, SavesUnderUniqueDescriptiveNamesAndOpensThroughTheShell)
{
    RecordingShell shell;
    WorkbookWriter wb;
    wb.addSheet("教师课表").setText(1, 1, " 张三老师课表");
    QString error;
    // The same title twice in a row: the second export must find a name of its own and not write
    // over the first.
    const QString first = exportWorkbook(wb, "课表 高一/1班:教师", &error);
    const QString second = exportWorkbook(wb, "课表 高一/1班:教师", &error);
    ASSERT_FALSE(first.isEmpty()) << error.toStdString();
    ASSERT_FALSE(second.isEmpty());
    EXPECT_NE(first, second);
    EXPECT_EQ(QFileInfo(first).absolutePath(), QDir(dir_.filePath("导出")).absolutePath());
    // The slash and the colon cannot stand in a file name on every system and become underscores;
    // the space after the title parts it from what makes the name unique.
    EXPECT_TRUE(QFileInfo(first).fileName().startsWith("课表 高一_1班_教师 ")) << first.toStdString();
    EXPECT_TRUE(first.endsWith(".xlsx"));
    EXPECT_EQ(shell.openedFiles(), (QStringList{first, second}));

    WorkbookReader reader;
    ASSERT_TRUE(reader.open(second));
    EXPECT_EQ(reader.sheet("教师课表")->cell(1, 1).text, " 张三老师课表");
}

TEST_F(ExportFolder, AFailedSaveOpensNothingAndSaysWhy)
{
    RecordingShell shell;
    WorkbookWriter wb;
    // A slash is not allowed in a sheet name, so the save fails without any trouble on the disk.
    wb.addSheet("bad/name");
    QString error;
    EXPECT_TRUE(exportWorkbook(wb, "x", &error).isEmpty());
    EXPECT_FALSE(error.isEmpty());
    EXPECT_TRUE(shell.openedFiles().isEmpty());
}

TEST_F(ExportFolder, CopiesAreNewFilesAndTheSourceStaysUntouched)
{
    RecordingShell shell;
    const QString source = dir_.filePath("模板.xlsx");
    QFile f(source);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("workbook bytes");
    f.close();

    QString error;
    const QString first = exportCopy(source, "高中排课模板", &error);
    const QString second = exportCopy(source, "高中排课模板", &error);
    ASSERT_FALSE(first.isEmpty()) << error.toStdString();
    EXPECT_NE(first, second);
    EXPECT_TRUE(QFileInfo(first).fileName().startsWith("高中排课模板 "));
    EXPECT_TRUE(first.endsWith(".xlsx"));
    EXPECT_EQ(shell.openedFiles(), (QStringList{first, second}));
    for (const QString &copy : {first, second}) {
        QFile c(copy);
        ASSERT_TRUE(c.open(QIODevice::ReadOnly));
        EXPECT_EQ(c.readAll(), "workbook bytes");
    }

    shell.clear();
    EXPECT_TRUE(exportCopy(dir_.filePath("missing.xlsx"), "缺失", &error).isEmpty());
    EXPECT_TRUE(error.contains("missing.xlsx")) << error.toStdString();
    EXPECT_TRUE(shell.openedFiles().isEmpty());
    // Still the two copies made above: the failed one left no file, not even an empty one.
    EXPECT_EQ(QDir(dir_.filePath("导出")).entryList(QDir::Files).size(), 2);
}

// Whether the desktop cannot start an opener or the opener gives up after starting,
// one message says where the export was saved; a shown file needs no message.
TEST_F(ExportFolder, SaysWhereTheFileIsWhenTheDesktopCannotShowIt)
{
    // Returns how many messages one export caused. The dialogs are installed only while the lambda
    // runs, so pending events are handled inside it; a message that comes through the event loop
    // would otherwise arrive too late to be counted.
    const auto exportAndListen = [] {
        ScriptedDialogs dialogs;
        WorkbookWriter wb;
        wb.addSheet("课表");
        const QString path = exportWorkbook(wb, "课表");
        EXPECT_FALSE(path.isEmpty());
        QCoreApplication::processEvents();
        for (const QString &message : dialogs.messages())
            EXPECT_TRUE(message.contains(QDir::toNativeSeparators(path))) << message.toStdString();
        return dialogs.messages().size();
    };
    {
        // The inner scope ends before the recording shell is made, so each of the two restores the
        // service it found.
        NoOpener none;
        EXPECT_EQ(exportAndListen(), 1);
    }
    RecordingShell shell;
    EXPECT_EQ(exportAndListen(), 0);
    shell.setOpenerGivesUp(true);
    EXPECT_EQ(exportAndListen(), 1);
    // The opener that gave up had been started, so its file is recorded too; the export under
    // NoOpener never reached this shell.
    EXPECT_EQ(shell.openedFiles().size(), 2);
}

TEST(Shell, RecordsOnlyExistingFilesAndWebAddresses)
{
    QTemporaryDir dir;
    {
        RecordingShell shell;
        // Making a RecordingShell installs it. The local variable hides the function of the same
        // name, hence the qualified calls.
        EXPECT_EQ(&platform::shell(), &shell);
        EXPECT_FALSE(platform::shell().openFile(dir.filePath("missing.xlsx")));
        EXPECT_FALSE(platform::shell().openFile(dir.path()));
        EXPECT_TRUE(platform::shell().openUrl(QUrl("https://example.com/log.html")));
        // Refused are schemes other than the web's, and a web address without a host.
        for (const char *refused : {"file:///etc/passwd", "javascript:alert(1)", "smb://host/share", "https://"})
            EXPECT_FALSE(platform::shell().openUrl(QUrl(refused))) << refused;
        EXPECT_EQ(shell.openedUrls(), (QList<QUrl>{QUrl("https://example.com/log.html")}));
    }
    // With no service installed a recording one answers and opens nothing.
    EXPECT_TRUE(platform::shell().openUrl(QUrl("http://127.0.0.1/")));
}

// An export killed at any moment leaves no file under an export's name that is not
// whole (a workbook ends with its zip directory); what it left under its temporary
// name is removed by the next start, and only that.
TEST_F(ExportFolder, AKilledExportLeavesNoHalfFileAndTheNextStartClearsItsLeftovers)
{
    const QString folder = dir_.filePath("导出");
    ASSERT_TRUE(QDir().mkpath(folder));
    // The name carries this process's own id, which is surely alive, so the clean-up must take the
    // file for an export under way and keep it.
    QFile running(folder + "/.lanxu-export-" + QString::number(QCoreApplication::applicationPid()) + "-abc.part");
    ASSERT_TRUE(running.open(QIODevice::WriteOnly)) << "an export of a program still running";
    running.close();
    for (int round = 0; round < 8; ++round) {
        QProcess child;
        child.start(QStringLiteral(EXPORT_KILL_CHILD), {});
        // The child prints its line once the workbook is built, just before its first export, so
        // the random wait of 50 to 699 ms falls within the export loop and not within the start.
        ASSERT_TRUE(child.waitForReadyRead(20000)) << "the child started";
        QThread::msleep(QRandomGenerator::global()->bounded(50, 700));
        child.kill();
        child.waitForFinished();
        // A child whose export failed returns 1 and ends normally; that round would prove nothing
        // about a kill, so it counts as a failure.
        EXPECT_EQ(child.exitStatus(), QProcess::CrashExit) << "killed while exporting: "
                                                           << child.readAllStandardError().toStdString();
    }
    // Hidden files are not listed without QDir::Hidden, so the dot-named temporary files stay out
    // and only finished names are judged.
    const QStringList exports = QDir(folder).entryList(QDir::Files);
    for (const QString &name : exports) {
        QFile file(QDir(folder).filePath(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        // A zip's closing record is 22 bytes long when it has no comment and starts with PK 05 06.
        // A file cut short does not end with it.
        EXPECT_TRUE(bytes.size() > 22 && bytes.right(22).startsWith("PK\x05\x06"))
            << name.toStdString() << " is not whole (" << bytes.size() << " bytes)";
    }

    removeUnfinishedExports();
    // Expected are the finished exports and the running one's file, nothing more. This listing
    // does include hidden files, so a leftover of a killed child would show as an extra name.
    QStringList kept = QStringList(exports) << QFileInfo(running.fileName()).fileName();
    kept.sort();
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name), kept);
}

// An export folder that cannot be made (a read-only disk without 导出) is named in the
// refusal, with why.
TEST_F(ExportFolder, AFolderThatCannotBeMadeIsNamedWithItsReason)
{
    testsupport::SmallDisk disk(64);
    if (!disk.valid() || !disk.makeReadOnly())
        GTEST_SKIP() << "no read-only disk can be mounted here";
    const QString folder = disk.file("导出");
    // Replaces the folder chosen in SetUp; TearDown still restores the value from before the test,
    // which was saved earlier.
    qputenv("LANXU_EXPORT_DIR", folder.toUtf8());
    RecordingShell shell;
    WorkbookWriter wb;
    wb.addSheet("课表").setText(1, 1, "语文");
    QString error;
    EXPECT_TRUE(exportWorkbook(wb, "课表", &error).isEmpty());
    const QString said = exportFailedMessage("课表", error);
    EXPECT_TRUE(said.startsWith("课表没有导出。\n原因：文件夹或磁盘是只读的")) << said.toStdString();
    EXPECT_TRUE(said.contains("无法在导出文件夹中建立文件：" + QDir::toNativeSeparators(folder) + "：")) << said.toStdString();
    EXPECT_TRUE(shell.openedFiles().isEmpty());
}
