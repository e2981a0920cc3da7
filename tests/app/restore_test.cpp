#include "all_windows.h"
#include "controls/image_button.h"
#include "datastore/database.h"
#include "engine/auto_schedule.h"
#include "invigilation/arrangement_window.h"
#include "invigilation/main_db_fixture.h"
#include "platform/dialogs.h"
#include "platform/grid/flex_grid.h"
#include "platform/shell.h"
#include "platform/widgets/window_registry.h"
#include "session/school.h"
#include "shell/backup/backup_window.h"
#include "support/school_builder.h"
#include "support/temp_data_dir.h"
#include "views/timetable_window.h"

#include <QFile>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Every cell text of a grid, joined.
QString gridText(const platform::FlexGrid *grid)
{
    QString all;
    for (int r = 0; r < grid->Rows(); ++r)
        for (int c = 0; c < grid->Cols(); ++c)
            all += grid->TextMatrix(r, c) + QLatin1Char('|');
    return all;
}

// Restores a backup file through the backup window, as the user does: folder, 恢复,
// the file, then the answers given in turn.
void restoreThroughTheWindow(platform::ScriptedDialogs &dialogs, QWidget *mainWindow, const QString &folder,
                             const QString &backupFile, int yesAnswers)
{
    auto *backupWindow = dynamic_cast<D9备份恢复 *>(Windows::show("D9备份恢复", mainWindow));
    ASSERT_TRUE(backupWindow);
    backupWindow->Text1->setText(folder);
    dialogs.clear();
    dialogs.queueText(backupFile);
    for (int i = 0; i < yesAnswers; ++i)
        dialogs.queueAnswer(platform::MsgAnswer::Yes);
    QTest::mouseClick(backupWindow->cmdCommand3, Qt::LeftButton, {}, QPoint(2, 2));
}

} // namespace

// A timetable window open while a backup is restored shows the restored timetable,
// and what is in memory is the restored timetable too, so nothing writes the old one back.
TEST(Restore, OpenTimetableWindowShowsTheRestoredTimetable)
{
    testsupport::TempDataDir data;
    platform::ScriptedDialogs dialogs;
    platform::RecordingShell shell;
    platform::setShell(&shell);
    testsupport::SchoolBuilder school;
    school.week("高一", {4, 4, 4, 4, 4}, 2, 2);
    school.subject("高一", "语文", 10, 0, "主").subject("高一", "数学", 10, 0, "主");
    for (const char *cls : {"1班", "2班"}) {
        school.teach("高一", cls, "语文", QStringLiteral("王") + cls);
        school.teach("高一", cls, "数学", QStringLiteral("李") + cls);
    }
    ASSERT_TRUE(school.write());
    engine::QuietReporter run;
    ASSERT_EQ(session::school().schedule(run).outcome, engine::RunResult::Outcome::Finished);
    session::school().closeDatabase();
    QTemporaryDir folder;
    const QString backupFile = folder.filePath("Database_2026-12-01.db");
    ASSERT_TRUE(QFile::copy(data.file("Database.db"), backupFile));

    // Since the backup the timetable was changed, and the program holds the change.
    ASSERT_TRUE(Module1::ExecuteSql("update 课表 set 科目 = '物理' where 科目 = '语文'"));
    session::school().reloadTimetable();

    Windows::clearRegistry();
    app::registerAllWindows();
    QPointer<QWidget> mainWindow = Windows::show("主界面");
    auto *before = dynamic_cast<C2课表查询 *>(Windows::show("C2课表查询", mainWindow));
    ASSERT_TRUE(before);
    ASSERT_TRUE(gridText(before->MSFlexGrid1).contains("物理"));

    restoreThroughTheWindow(dialogs, mainWindow, folder.path(), backupFile, 1);
    EXPECT_EQ(dialogs.messages(), QStringList({"你确定要把备份的排课数据(Database_2026-12-01.db)覆盖当前的排课数据吗?\n"
                                               "成绩/监考数据不变。",
                                               "恢复排课数据完成!\n成绩/监考数据未改动。"}));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    auto *after = dynamic_cast<C2课表查询 *>(Windows::find("C2课表查询"));
    ASSERT_TRUE(after);
    EXPECT_TRUE(after->isVisible());
    const QString shown = gridText(after->MSFlexGrid1);
    EXPECT_TRUE(shown.contains("语文")) << shown.left(300).toStdString();
    EXPECT_FALSE(shown.contains("物理"));
    EXPECT_FALSE(session::school().timetable().Items().join('|').contains("物理"));
    EXPECT_EQ(Module1::State(), Module1::ConnectionState::Open);

    for (QWidget *w : QApplication::topLevelWidgets())
        w->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    platform::setShell(nullptr);
    Windows::clearRegistry();
}

// A backup made before the first run has no timetable: restored under a timetable
// window that is adjusting, the window leaves the adjusting and shows the empty
// timetable without a word beside the restore's own.
TEST(Restore, ABackupWithoutATimetableEmptiesTheAdjustingWindowQuietly)
{
    testsupport::TempDataDir data;
    platform::ScriptedDialogs dialogs;
    platform::RecordingShell shell;
    platform::setShell(&shell);
    testsupport::SchoolBuilder school;
    school.week("高一", {4, 4, 4, 4, 4}, 2, 2).subject("高一", "语文", 10, 0, "主");
    for (const char *cls : {"1班", "2班"})
        school.teach("高一", cls, "语文", QStringLiteral("王") + cls);
    ASSERT_TRUE(school.write());
    session::school().closeDatabase();
    QTemporaryDir folder;
    const QString backupFile = folder.filePath("Database_2026-12-01.db");
    ASSERT_TRUE(QFile::copy(data.file("Database.db"), backupFile));
    engine::QuietReporter run;
    ASSERT_EQ(session::school().schedule(run).outcome, engine::RunResult::Outcome::Finished);

    Windows::clearRegistry();
    app::registerAllWindows();
    QPointer<QWidget> mainWindow = Windows::show("主界面");
    auto *window = dynamic_cast<C2课表查询 *>(Windows::show("C2课表查询", mainWindow));
    ASSERT_TRUE(window);
    QTest::mouseClick(window->Command6, Qt::LeftButton);
    ASSERT_EQ(window->Command6->Caption(), "停  调");

    restoreThroughTheWindow(dialogs, mainWindow, folder.path(), backupFile, 1);
    EXPECT_EQ(dialogs.messages(), QStringList({"你确定要把备份的排课数据(Database_2026-12-01.db)覆盖当前的排课数据吗?\n"
                                               "成绩/监考数据不变。",
                                               "恢复排课数据完成!\n成绩/监考数据未改动。"}))
        << dialogs.messages().join(" | ").toStdString();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    auto *after = dynamic_cast<C2课表查询 *>(Windows::find("C2课表查询"));
    ASSERT_TRUE(after);
    EXPECT_FALSE(gridText(after->MSFlexGrid1).contains("语文"));
    EXPECT_EQ(after->Command6->Caption(), "调  整");

    for (QWidget *w : QApplication::topLevelWidgets())
        w->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    platform::setShell(nullptr);
    Windows::clearRegistry();
}

// An invigilation arrangement and its fees are open, not exported, while a backup is
// restored. A copy of main.db, where they belong: 是 to the restore and 是 to giving
// up the arrangement close both for good, rather than opening an empty arrangement and
// the old fees again over the restore's message. A copy of Database.db leaves main.db
// as it was: nothing asks about the arrangement, and it stays open as arranged.
TEST(Restore, OnlyTheWindowsOfTheRestoredDatabaseAreAskedAndClosed)
{
    const QString arrangementQuestion = "监考安排已改动，还没有导出，关闭后将不再保留。确定关闭吗？";
    struct Case {
        const char *backup;
        QStringList said;
        bool arrangementKept;
    } cases[] = {
        {"main_2026-12-01.db",
         {"你确定要把备份的成绩/监考数据(main_2026-12-01.db)覆盖当前的成绩/监考数据吗?\n排课数据不变。",
          arrangementQuestion, "恢复成绩/监考数据完成!\n排课数据未改动。"},
         false},
        {"Database_2026-12-01.db",
         {"你确定要把备份的排课数据(Database_2026-12-01.db)覆盖当前的排课数据吗?\n成绩/监考数据不变。",
          "恢复排课数据完成!\n成绩/监考数据未改动。"},
         true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.backup);
        testsupport::TempDataDir data;
        platform::ScriptedDialogs dialogs;
        platform::RecordingShell shell;
        platform::setShell(&shell);
        invigilationtest::exams({"语文", "数学"});
        invigilationtest::rooms({1, 1});
        invigilationtest::plainTeachers(4);
        session::school().closeDatabase();
        QTemporaryDir folder;
        const QString backupFile = folder.filePath(c.backup);
        const bool mainDb = QString(c.backup).startsWith("main");
        ASSERT_TRUE(QFile::copy(mainDb ? 连监考::MainDbPath() : Module1::DatabasePath(), backupFile));

        Windows::clearRegistry();
        app::registerAllWindows();
        QPointer<QWidget> mainWindow = Windows::show("主界面");
        QPointer<监考安排> arrangement = dynamic_cast<监考安排 *>(Windows::show("监考安排", mainWindow));
        ASSERT_TRUE(arrangement);
        QTest::mouseClick(arrangement->Command1, Qt::LeftButton);
        QTest::mouseClick(arrangement->Command3, Qt::LeftButton);
        QPointer<QWidget> fees = Windows::find("监考费用");
        ASSERT_TRUE(fees);
        const QString arranged = arrangement->MSFlexGrid1->TextMatrix(4, 2);

        restoreThroughTheWindow(dialogs, mainWindow, folder.path(), backupFile, 2);
        EXPECT_EQ(dialogs.messages(), c.said);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(Windows::find("监考安排") != nullptr, c.arrangementKept);
        EXPECT_EQ(Windows::find("监考费用") != nullptr, c.arrangementKept);
        if (c.arrangementKept) {
            EXPECT_EQ(Windows::find("监考安排"), arrangement.data()) << "the same window, not a fresh one";
            EXPECT_EQ(Windows::find("监考费用"), fees.data());
            EXPECT_TRUE(arrangement->hasUnsavedEdits());
            EXPECT_NE(arrangement->arrangement(), nullptr);
            EXPECT_EQ(arrangement->MSFlexGrid1->TextMatrix(4, 2), arranged);
            arrangement->forgetEdits();
        }

        for (QWidget *w : QApplication::topLevelWidgets())
            w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        platform::setShell(nullptr);
        Windows::clearRegistry();
    }
}
