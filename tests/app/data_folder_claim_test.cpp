// One program per data folder: a second start on the same folder is refused with a
// word to the user and brings the first program's window forward; a program that
// died leaves nothing that blocks the next start. The start that holds the folder
// clears the unfinished copies of an interrupted restore or backup.

#include "all_windows.h"
#include "datastore/ini.h"
#include "platform/dialogs.h"
#include "platform/write_refusal.h"
#include "platform/widgets/window_registry.h"
#include "shell/startup/data_folder_claim.h"
#include "support/small_disk.h"
#include "support/temp_data_dir.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QProcess>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <unistd.h>
#include <optional>
#include <gtest/gtest.h>

namespace {

const QString AlreadyOpen = QStringLiteral("岚序排课已经在这个数据文件夹打开");

void touch(const QString &path)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    f.write("x");
}

QStringList sorted(QStringList names)
{
    names.sort();
    return names;
}

qint64 goneProcess();

QStringList files(const QString &folder) { return sorted(QDir(folder).entryList(QDir::Files)); }

QByteArray bytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Starts the real program on a data folder, with a home of its own, and waits until
// it holds the folder. False when it never did.
bool startProgram(QProcess &program, const QString &dataFolder, const QString &home)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("LANXU_DATA_DIR"), dataFolder);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("HOME"), home);
    env.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/data"));
    program.setProcessEnvironment(env);
    program.start(QStringLiteral(LANXU_PROGRAM), {});
    if (!program.waitForStarted())
        return false;
    const QString lockFile = dataFolder + QStringLiteral("/lanxu.lock");
    return QTest::qWaitFor([&] { return QFileInfo(lockFile).size() > 0; }, 15000);
}

} // namespace

TEST(DataFolderClaim, ASecondStartIsRefusedAndBringsTheFirstWindowForward)
{
    testsupport::TempDataDir data;
    platform::ScriptedDialogs dialogs;
    Windows::clearRegistry();
    app::registerAllWindows();

    auto first = shell::claimDataFolder();
    ASSERT_TRUE(first);
    EXPECT_TRUE(dialogs.asked().empty());
    QWidget *main = Windows::show(QStringLiteral("主界面"));
    ASSERT_TRUE(main);
    main->showMinimized();

    EXPECT_FALSE(shell::claimDataFolder());
    ASSERT_EQ(dialogs.messages().size(), 1);
    EXPECT_TRUE(dialogs.messages()[0].contains(AlreadyOpen)) << dialogs.messages()[0].toStdString();
    EXPECT_TRUE(dialogs.messages()[0].contains(QDir::toNativeSeparators(QFileInfo(data.path()).canonicalFilePath())));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !main->isMinimized(); }, 2000)) << "the first window came forward";

    // Another data folder is another school's: it starts beside the first.
    {
        testsupport::TempDataDir other;
        dialogs.clear();
        EXPECT_TRUE(shell::claimDataFolder());
        EXPECT_TRUE(dialogs.asked().empty());
    }

    // Once the first program has ended, the folder is free again.
    first.reset();
    dialogs.clear();
    EXPECT_TRUE(shell::claimDataFolder());
    EXPECT_TRUE(dialogs.asked().empty());

    delete main;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    Windows::clearRegistry();
}

// The real program holds its folder while it runs; killed, it holds it no longer.
TEST(DataFolderClaim, AKilledProgramDoesNotBlockTheNextStart)
{
    testsupport::TempDataDir data;
    QTemporaryDir home;
    platform::ScriptedDialogs dialogs;
    QProcess program;
    const QString lockFile = data.file(QStringLiteral("lanxu.lock"));
    EXPECT_TRUE(startProgram(program, data.path(), home.path())) << "the program took its folder";

    EXPECT_FALSE(shell::claimDataFolder()) << "the running program holds the folder";
    ASSERT_EQ(dialogs.messages().size(), 1);
    EXPECT_TRUE(dialogs.messages()[0].contains(AlreadyOpen));

    program.kill();
    ASSERT_TRUE(program.waitForFinished());
    EXPECT_TRUE(QFileInfo::exists(lockFile)) << "a killed program cannot remove its lock";
    dialogs.clear();
    EXPECT_TRUE(shell::claimDataFolder());
    EXPECT_TRUE(dialogs.asked().empty());
}

// A restore, backup or export killed half way leaves an unfinished copy. The start
// that holds the folder removes those, and only those; a refused start touches
// nothing, since the copies may belong to the running program's restore.
TEST(DataFolderClaim, TheStartRemovesUnfinishedCopiesOfARestoreBackupOrExport)
{
    testsupport::TempDataDir data;
    QTemporaryDir backups, exports;
    platform::ScriptedDialogs dialogs;
    settings::setAppVer(QStringLiteral("BackUpPath"), backups.path());
    qputenv("LANXU_EXPORT_DIR", exports.path().toUtf8());
    const QStringList unfinishedExports = {QStringLiteral(".lanxu-export-%1-1x2y.part").arg(goneProcess())};
    const QStringList keptExports = {"课表 20261201-101010.xlsx",
                                     QStringLiteral(".lanxu-export-%1-3z.part").arg(QCoreApplication::applicationPid())};
    for (const QString &name : unfinishedExports + keptExports)
        touch(QDir(exports.path()).filePath(name));
    const QStringList unfinishedHere = {"Database.db.restore", "Database_恢复前_2026-12-01_101010123.db.part",
                                        "main.db.restore"};
    const QStringList unfinishedBackups = {"Database_2026-12-01.db.part", "main_2026-12-01.db.part"};
    const QStringList keptBackups = {"Database_2026-11-30.db", "notes.part", "main_2026-11-30.db"};
    for (const QString &name : unfinishedHere)
        touch(data.file(name));
    for (const QString &name : unfinishedBackups + keptBackups)
        touch(QDir(backups.path()).filePath(name));
    const QStringList keptHere = [&] {
        QStringList all = files(data.path());
        for (const QString &name : unfinishedHere)
            all.removeAll(name);
        return all;
    }();

    auto holder = shell::claimDataFolder();
    ASSERT_TRUE(holder);
    EXPECT_EQ(files(data.path()), sorted(QStringList(keptHere) << "lanxu.lock"));
    EXPECT_EQ(files(backups.path()), sorted(keptBackups));
    EXPECT_EQ(sorted(QDir(exports.path()).entryList(QDir::Files | QDir::Hidden)), sorted(keptExports));
    qunsetenv("LANXU_EXPORT_DIR");

    // The holder's own restore under way: a refused second start leaves it alone.
    touch(data.file(QStringLiteral("Database.db.restore")));
    EXPECT_FALSE(shell::claimDataFolder());
    EXPECT_TRUE(QFileInfo::exists(data.file(QStringLiteral("Database.db.restore"))));
}

// LANXU_DATA_DIR naming a folder that does not exist yet, an empty one, or one that
// holds only one of the two databases: the program makes it, fills it from the
// template with what it lacks and holds it against a second start, as it does its
// default folder.
TEST(DataFolderClaim, ANamedFolderIsMadeFilledAndHeld)
{
    QTemporaryDir root, home;
    ASSERT_TRUE(QDir().mkpath(root.filePath(QStringLiteral("empty"))));
    for (const char *only : {"main.db", "Database.db"}) {
        ASSERT_TRUE(QDir().mkpath(root.filePath(QStringLiteral("only ") + QString::fromUtf8(only))));
        ASSERT_TRUE(QFile::copy(testsupport::templateDir() + QLatin1Char('/') + QString::fromUtf8(only),
                                root.filePath(QStringLiteral("only ") + QString::fromUtf8(only) + QLatin1Char('/')
                                              + QString::fromUtf8(only))));
    }
    for (const char *name : {"missing/data", "empty", "only main.db", "only Database.db"}) {
        const QString folder = root.filePath(QString::fromUtf8(name));
        QProcess program;
        EXPECT_TRUE(startProgram(program, folder, home.path())) << name;
        for (const char *file : {"Database.db", "main.db", "Config.ini"})
            EXPECT_EQ(bytes(folder + QLatin1Char('/') + QString::fromUtf8(file)),
                      bytes(testsupport::templateDir() + QLatin1Char('/') + QString::fromUtf8(file)))
                << name << " " << file;
        {
            testsupport::TempDataDir restored; // gives LANXU_DATA_DIR back afterwards
            qputenv("LANXU_DATA_DIR", folder.toUtf8());
            platform::ScriptedDialogs dialogs;
            EXPECT_FALSE(shell::claimDataFolder()) << name << ": a second start on it is refused";
            ASSERT_EQ(dialogs.messages().size(), 1) << name;
            EXPECT_TRUE(dialogs.messages()[0].contains(AlreadyOpen));
        }
        program.kill();
        program.waitForFinished();
    }
}

// A data folder where nothing can be written (a read-only disk; a full one alike):
// the start says so once, naming the folder and why, and its socket alone, which
// needs no file there, still keeps a second program off the folder.
TEST(DataFolderClaim, AnUnwritableFolderIsSaidOnceAndStillHeldAgainstASecondStart)
{
    const QString readOnly = testsupport::unwritableFolder();
    if (readOnly.isEmpty())
        GTEST_SKIP() << "no folder here refuses new files";
    testsupport::TempDataDir restored; // gives LANXU_DATA_DIR back afterwards
    qputenv("LANXU_DATA_DIR", readOnly.toUtf8());
    platform::ScriptedDialogs dialogs;

    auto first = shell::claimDataFolder();
    ASSERT_TRUE(first);
    ASSERT_EQ(dialogs.messages().size(), 1) << dialogs.messages().join("|").toStdString();
    const QString said = dialogs.messages()[0];
    EXPECT_TRUE(said.startsWith(QStringLiteral("数据文件夹不能写入：\n") + QDir::toNativeSeparators(readOnly)))
        << said.toStdString();
    EXPECT_TRUE(said.contains(QStringLiteral("原因：文件夹或磁盘是只读的"))) << said.toStdString();

    dialogs.clear();
    EXPECT_FALSE(shell::claimDataFolder());
    ASSERT_EQ(dialogs.messages().size(), 1);
    EXPECT_TRUE(dialogs.messages()[0].contains(AlreadyOpen)) << dialogs.messages()[0].toStdString();

    // Once the first program has ended, the folder is free again.
    first.reset();
    dialogs.clear();
    EXPECT_TRUE(shell::claimDataFolder());
}

namespace {

// A lock file as the lock library writes it: process id, program, host name, machine
// id, boot id.
QByteArray lockNaming(qint64 pid, const QByteArray &program, const QByteArray &host, const QByteArray &machine,
                      const QByteArray &boot)
{
    return QByteArray::number(pid) + '\n' + program + '\n' + host + '\n' + machine + '\n' + boot + '\n';
}

QByteArray thisProgram() { return QFileInfo(QCoreApplication::applicationFilePath()).fileName().toUtf8(); }
QByteArray thisHost() { return QSysInfo::machineHostName().toUtf8(); }

// A process number that no process has now.
qint64 goneProcess()
{
    QFile maxFile(QStringLiteral("/proc/sys/kernel/pid_max"));
    qint64 pid = maxFile.open(QIODevice::ReadOnly) ? maxFile.readAll().trimmed().toLongLong() - 1 : 32000;
    while (pid > 2 && ::kill(pid_t(pid), 0) == 0)
        --pid;
    return pid;
}

enum class Disk { Plain, Full, ReadOnly };

struct StaleLock {
    const char *what;
    QByteArray content;
};

// A lock of this computer whose process is gone, or from an earlier boot (its process
// number now belongs to a running program: this one), or whose running process does
// not answer for the folder: this program, which answers for another folder only, as
// a process number given to another 岚序排课 does, and another user's program.
std::vector<StaleLock> staleLocks(qint64 otherUsersProcess)
{
    const QByteArray boot = QSysInfo::bootUniqueId(), machine = QSysInfo::machineUniqueId();
    return {{"gone process", lockNaming(goneProcess(), "lanxu", thisHost(), machine, boot)},
            {"earlier boot", lockNaming(QCoreApplication::applicationPid(), thisProgram(), thisHost(), machine,
                                        "0a0b0c0d-0000-4000-8000-000000000000")},
            {"program open on another folder",
             lockNaming(QCoreApplication::applicationPid(), thisProgram(), thisHost(), machine, boot)},
            {"another user's program", lockNaming(otherUsersProcess, "sleep", thisHost(), machine, boot)}};
}

// A process of another user that runs until the test ends.
struct OtherUsersProcess {
    QProcess process;
    OtherUsersProcess()
    {
        process.setChildProcessModifier([] {
            if (::setgid(65534) != 0 || ::setuid(65534) != 0)
                ::_exit(3);
        });
        process.start(QStringLiteral("sleep"), {QStringLiteral("600")});
        process.waitForStarted();
    }
    ~OtherUsersProcess()
    {
        process.kill();
        process.waitForFinished();
    }
};

void writeLock(const QString &folder, const QByteArray &content, const QDateTime &since = {})
{
    QFile lock(folder + QStringLiteral("/lanxu.lock"));
    ASSERT_TRUE(lock.open(QIODevice::WriteOnly));
    lock.write(content);
    lock.flush();
    if (since.isValid())
        lock.setFileTime(since, QFileDevice::FileModificationTime);
}

// The lock of a folder copied from another computer while the program was open there.
QByteArray anotherComputersLock()
{
    return lockNaming(5901, "lanxu", "teachers-pc", "9f3c0a6e5b7d4c21a8e0f1d2c3b4a596",
                      "1b2c3d4e-0000-4000-8000-000000000001");
}

bool namesThisProcess(const QString &lockFile)
{
    return bytes(lockFile).startsWith(QByteArray::number(QCoreApplication::applicationPid()) + '\n' + thisProgram());
}

} // namespace

// A lock whose holder is gone is taken over without a word, on any disk: where the
// disk refuses the new lock (full, read-only), the folder opens as one without a lock
// would, saying once why nothing can be saved there.
TEST(DataFolderClaim, ALockWhoseHolderIsGoneIsTakenOverOnAnyDisk)
{
    QTemporaryDir otherFolder;
    QLocalServer answersForOtherFolder;
    ASSERT_TRUE(answersForOtherFolder.listen(platform::InstanceLock::serverName(otherFolder.path())));
    OtherUsersProcess otherUser;
    ASSERT_EQ(otherUser.process.state(), QProcess::Running);
    for (const Disk disk : {Disk::Plain, Disk::Full, Disk::ReadOnly}) {
        for (const StaleLock &stale : staleLocks(otherUser.process.processId())) {
            const std::string name = std::string(stale.what) + " on a "
                + (disk == Disk::Plain ? "writable" : disk == Disk::Full ? "full" : "read-only") + " disk";
            testsupport::TempDataDir data; // gives LANXU_DATA_DIR back afterwards
            testsupport::SmallDisk small(256);
            QString folder = data.path();
            if (disk != Disk::Plain) {
                if (!small.valid())
                    GTEST_SKIP() << "no small disk can be mounted here";
                folder = small.path();
                qputenv("LANXU_DATA_DIR", folder.toUtf8());
            }
            writeLock(folder, stale.content);
            if (disk == Disk::Full)
                small.fill();
            if (disk == Disk::ReadOnly)
                ASSERT_TRUE(small.makeReadOnly());
            platform::ScriptedDialogs dialogs;

            auto holder = shell::claimDataFolder();
            ASSERT_TRUE(holder) << name << ": " << dialogs.messages().join("|").toStdString();
            const QString lockFile = folder + QStringLiteral("/lanxu.lock");
            if (disk == Disk::ReadOnly) {
                ASSERT_EQ(dialogs.messages().size(), 1) << name;
                EXPECT_TRUE(dialogs.messages()[0].startsWith(QStringLiteral("数据文件夹不能写入：\n")
                                                             + QDir::toNativeSeparators(folder)))
                    << name << ": " << dialogs.messages()[0].toStdString();
                EXPECT_TRUE(dialogs.messages()[0].contains(QStringLiteral("原因：文件夹或磁盘是只读的")))
                    << name << ": " << dialogs.messages()[0].toStdString();
            } else {
                EXPECT_TRUE(dialogs.asked().empty()) << name << ": " << dialogs.messages().join("|").toStdString();
                EXPECT_TRUE(namesThisProcess(lockFile)) << name << ": " << bytes(lockFile).toStdString();
            }
            // Held now: a second start is refused.
            dialogs.clear();
            EXPECT_FALSE(shell::claimDataFolder()) << name;
            ASSERT_EQ(dialogs.messages().size(), 1) << name;
            EXPECT_TRUE(dialogs.messages()[0].contains(AlreadyOpen)) << name;
        }
    }
}

// A folder copied from another computer while the program was open there, or one that
// computer uses over the network: the user is asked, with the computer named and the
// time it took the folder; the first answer opens it.
TEST(DataFolderClaim, ALockOfAnotherComputerIsForTheUserToJudge)
{
    const QByteArray elsewhere = anotherComputersLock();
    const QDateTime since(QDate(2026, 12, 1), QTime(8, 30));
    // No answer: the box's first, default button.
    for (const std::optional<platform::MsgAnswer> answer :
         {std::optional<platform::MsgAnswer>(), std::optional(platform::MsgAnswer::Yes),
          std::optional(platform::MsgAnswer::No)}) {
        const bool open = answer != platform::MsgAnswer::No;
        testsupport::TempDataDir data;
        writeLock(data.path(), elsewhere, since);
        platform::ScriptedDialogs dialogs;
        if (answer)
            dialogs.queueAnswer(*answer);

        auto holder = shell::claimDataFolder();
        EXPECT_EQ(bool(holder), open);
        ASSERT_EQ(dialogs.asked().size(), 1) << dialogs.messages().join("|").toStdString();
        EXPECT_EQ(dialogs.asked()[0].buttons, platform::MsgButtons::YesNo);
        const QString question = dialogs.messages()[0];
        for (const QString &said : {QStringLiteral("“teachers-pc”"), QStringLiteral("2026-12-01 08:30"),
                                    QDir::toNativeSeparators(QFileInfo(data.path()).canonicalFilePath())})
            EXPECT_TRUE(question.contains(said)) << said.toStdString() << " in " << question.toStdString();
        const QString lockFile = data.file(QStringLiteral("lanxu.lock"));
        if (open)
            EXPECT_TRUE(namesThisProcess(lockFile)) << bytes(lockFile).toStdString();
        else
            EXPECT_EQ(bytes(lockFile), elsewhere) << "the other computer's lock stays";
    }
}

// Such a copy on a read-only disk keeps the other computer's lock after a start here
// opened it: a second start here is refused as for any folder held here, without
// asking about the other computer.
TEST(DataFolderClaim, AReadOnlyCopyOpenHereIsRefusedWithoutTheQuestionAboutTheOtherComputer)
{
    testsupport::TempDataDir restored; // gives LANXU_DATA_DIR back afterwards
    testsupport::SmallDisk small(256);
    if (!small.valid())
        GTEST_SKIP() << "no small disk can be mounted here";
    writeLock(small.path(), anotherComputersLock());
    ASSERT_TRUE(small.makeReadOnly());
    qputenv("LANXU_DATA_DIR", small.path().toUtf8());
    platform::ScriptedDialogs dialogs;
    auto first = shell::claimDataFolder(); // the question's default answer opens it
    ASSERT_TRUE(first) << dialogs.messages().join("|").toStdString();

    dialogs.clear();
    EXPECT_FALSE(shell::claimDataFolder());
    ASSERT_EQ(dialogs.asked().size(), 1) << dialogs.messages().join("|").toStdString();
    EXPECT_EQ(dialogs.asked()[0].buttons, platform::MsgButtons::OK);
    EXPECT_TRUE(dialogs.messages()[0].contains(AlreadyOpen)) << dialogs.messages()[0].toStdString();
}

// A program of this computer that still runs and answers for the folder keeps it,
// however old its lock.
TEST(DataFolderClaim, ALockOfARunningProgramHereIsRefused)
{
    testsupport::TempDataDir data;
    QLocalServer answersForThisFolder;
    ASSERT_TRUE(answersForThisFolder.listen(platform::InstanceLock::serverName(data.path())));
    writeLock(data.path(),
              lockNaming(QCoreApplication::applicationPid(), thisProgram(), thisHost(), QSysInfo::machineUniqueId(),
                         QSysInfo::bootUniqueId()),
              QDateTime::currentDateTime().addDays(-30));
    platform::ScriptedDialogs dialogs;
    EXPECT_FALSE(shell::claimDataFolder());
    ASSERT_EQ(dialogs.messages().size(), 1);
    EXPECT_TRUE(dialogs.messages()[0].contains(AlreadyOpen)) << dialogs.messages()[0].toStdString();
    EXPECT_EQ(dialogs.asked()[0].buttons, platform::MsgButtons::OK);
}

// A folder standing where the lock file should be is named as what it is.
TEST(DataFolderClaim, ALockThatIsAFolderIsNamedAsSuch)
{
    testsupport::TempDataDir data;
    ASSERT_TRUE(QDir(data.path()).mkdir(QStringLiteral("lanxu.lock")));
    platform::ScriptedDialogs dialogs;
    auto holder = shell::claimDataFolder();
    ASSERT_TRUE(holder);
    ASSERT_EQ(dialogs.messages().size(), 1);
    const QString said = dialogs.messages()[0];
    EXPECT_TRUE(said.contains(QStringLiteral("原因：") + platform::refusalReason(platform::WriteRefusal::NotAFile)))
        << said.toStdString();
    EXPECT_TRUE(said.contains(QStringLiteral("lanxu.lock"))) << said.toStdString();
}

// The real program killed, and its disk then filled up to the last byte: the next
// start takes the folder over instead of saying that a program holds it.
TEST(DataFolderClaim, TheRealProgramStartsAgainAfterAKillOnAFullDisk)
{
    testsupport::SmallDisk disk(1024);
    if (!disk.valid())
        GTEST_SKIP() << "no small disk can be mounted here";
    QTemporaryDir home;
    const QString folder = disk.file(QStringLiteral("data"));
    const QString lockFile = folder + QStringLiteral("/lanxu.lock");
    QProcess first;
    ASSERT_TRUE(startProgram(first, folder, home.path())) << "the program took its folder";
    first.kill();
    ASSERT_TRUE(first.waitForFinished());
    disk.fill();

    QProcess second;
    EXPECT_TRUE(startProgram(second, folder, home.path()));
    EXPECT_TRUE(QTest::qWaitFor([&] { return bytes(lockFile).startsWith(QByteArray::number(second.processId()) + '\n'); },
                                15000))
        << bytes(lockFile).toStdString();
    EXPECT_EQ(second.state(), QProcess::Running) << second.readAllStandardError().toStdString();
    second.kill();
    second.waitForFinished();
}
