// A user's file-size limit (ulimit -f) is a full disk to the program: a write past it
// fails and is reported, the program keeps running and no file is left half written.
// Without care the system ends the program at the first such write.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <sys/resource.h>

TEST(FileSizeLimit, TheProgramSurvivesAWritePastTheLimitAndLeavesNoHalfFile)
{
    // A new data folder is filled from the template at the start: its databases are
    // larger than the limit.
    QTemporaryDir home;
    const QString dataFolder = home.filePath(QStringLiteral("data"));
    const QString templateDir =
        QDir::cleanPath(QFileInfo(QStringLiteral(LANXU_PROGRAM)).absolutePath() + QStringLiteral("/../data-template"));
    ASSERT_GT(QFileInfo(templateDir + QStringLiteral("/Database.db")).size(), 8 * 1024);

    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("LANXU_DATA_DIR"), dataFolder);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("HOME"), home.path());
    env.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("share")));
    program.setProcessEnvironment(env);
    program.setChildProcessModifier([] {
        rlimit limit{};
        ::getrlimit(RLIMIT_FSIZE, &limit);
        limit.rlim_cur = 4096;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    });
    program.start(QStringLiteral(LANXU_PROGRAM), {});
    ASSERT_TRUE(program.waitForStarted());

    // It tells the user in a box and waits for an answer; it must not have been killed.
    program.waitForFinished(4000);
    const bool killed = program.state() == QProcess::NotRunning && program.exitStatus() == QProcess::CrashExit;
    if (program.state() != QProcess::NotRunning) {
        program.kill();
        program.waitForFinished();
    }
    EXPECT_FALSE(killed) << "ended by the system";

    for (const QString &name : QDir(dataFolder).entryList(QDir::Files)) {
        QFile copy(dataFolder + QLatin1Char('/') + name), original(templateDir + QLatin1Char('/') + name);
        if (!original.exists())
            continue;
        ASSERT_TRUE(copy.open(QIODevice::ReadOnly) && original.open(QIODevice::ReadOnly));
        EXPECT_EQ(copy.readAll(), original.readAll()) << name.toStdString() << " is left half copied";
    }
}
