// Actions that would drop what is typed in open entry windows ask first: the main
// window's close mark and a restore from a backup.

#include "all_windows.h"
#include "close_mark.h"
#include "substitute_proposal.h"
#include "datastore/database.h"
#include "engine/auto_schedule.h"
#include "entry/grid_editor_window.h"
#include "platform/dialogs.h"
#include "platform/grid/flex_grid.h"
#include "platform/shell.h"
#include "platform/widgets/window_registry.h"
#include "shell/backup/backup_window.h"
#include "shell/main_window/main_window.h"
#include "shell/run_dialog/run_dialog.h"
#include "controls/image/png_control.h"
#include "controls/image_button.h"
#include "support/school_builder.h"
#include "support/table_rows.h"
#include "support/temp_data_dir.h"
#include "session/school.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QLineEdit>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using platform::MsgAnswer;
using testsupport::tableRows;

namespace {

void settle() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

void writeSchool()
{
    testsupport::SchoolBuilder school;
    school.week("高一", {4, 4, 4, 4, 4}, 2, 2);
    school.subject("高一", "语文", 10, 0, "主");
    school.teach("高一", "1班", "语文", "王老师");
    ASSERT_TRUE(school.write());
    session::school().closeDatabase();
}

// The sample school written, every window registered and the main window shown.
主界面 *openMainOverSchool()
{
    writeSchool();
    Windows::clearRegistry();
    app::registerAllWindows();
    return dynamic_cast<主界面 *>(Windows::show("主界面"));
}

entry::GridEditorWindow *openEntry(const char *name, QWidget *main)
{
    return dynamic_cast<entry::GridEditorWindow *>(Windows::show(QString::fromUtf8(name), main));
}

QStringList titles(const platform::ScriptedDialogs &dialogs)
{
    QStringList all;
    for (const auto &q : dialogs.asked())
        if (q.text == "是否保存修改?")
            all << q.title;
    return all;
}

void closeAll() { apptest::closeAllWindows(); }

// Restores the backup file through the backup window: 是 to the restore, then
// `answer` to the question about the unsaved edits.
void restoreAnswering(platform::ScriptedDialogs &dialogs, D9备份恢复 *backupWindow, const QString &backupFile,
                      MsgAnswer answer)
{
    backupWindow->Text1->setText(QFileInfo(backupFile).path());
    dialogs.clear();
    dialogs.queueText(backupFile);
    for (MsgAnswer a : {MsgAnswer::Yes, answer, MsgAnswer::OK, MsgAnswer::OK})
        dialogs.queueAnswer(a);
    QTest::mouseClick(backupWindow->cmdCommand3, Qt::LeftButton, {}, QPoint(2, 2));
    settle();
}

} // namespace

// The close mark ends the program at once unless a window holds edits: then each
// such window asks, naming itself, and 取消 (or a refused save) keeps everything.
TEST(UnsavedEdits, TheMainCloseMarkAsksEachEditedWindow)
{
    struct Case {
        const char *what;
        const char *grade, *teacher; // typed into 每周每天节数设置 and 教师任课编辑 (nullptr: untouched)
        std::vector<MsgAnswer> answers;
        QStringList asked;            // titles of the questions
        bool ends;
        const char *storedGrade, *storedTeacher;
    } cases[] = {
        {"nothing typed: ends at once", nullptr, nullptr, {}, {}, true, "高一", "王老师"},
        {"only the edited window asks", nullptr, "赵老师", {MsgAnswer::No}, {"教师任课编辑"}, true, "高一", "王老师"},
        {"yes saves one, no drops the other", "初一", "赵老师", {MsgAnswer::Yes, MsgAnswer::OK, MsgAnswer::No},
         {"每周每天节数设置", "教师任课编辑"}, true, "初一", "王老师"},
        {"cancel in the second keeps the program", "初一", "赵老师", {MsgAnswer::No, MsgAnswer::Cancel},
         {"每周每天节数设置", "教师任课编辑"}, false, "高一", "王老师"},
        {"a refused save stops at once", "初_一", "赵老师", {MsgAnswer::Yes, MsgAnswer::OK},
         {"每周每天节数设置"}, false, "高一", "王老师"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::TempDataDir data;
        platform::ScriptedDialogs dialogs;
        auto *main = openMainOverSchool();
        ASSERT_TRUE(main);
        auto *week = openEntry("A1教学课时", main);
        auto *teaching = openEntry("A3教师信息", main);
        ASSERT_TRUE(week && teaching);
        if (c.grade)
            week->MSFlexGrid1->setTextMatrix(1, 1, QString::fromUtf8(c.grade));
        if (c.teacher)
            teaching->MSFlexGrid1->setTextMatrix(1, 4, QString::fromUtf8(c.teacher));
        for (MsgAnswer a : c.answers)
            dialogs.queueAnswer(a);

        const int code = apptest::clickCloseMark(main);
        EXPECT_EQ(code == 0, c.ends);
        EXPECT_EQ(titles(dialogs), c.asked);
        EXPECT_EQ(tableRows("每天课时")[0][1], QString::fromUtf8(c.storedGrade));
        EXPECT_EQ(tableRows("教师课程")[0][4], QString::fromUtf8(c.storedTeacher));
        if (!c.ends) {
            EXPECT_TRUE(week->isVisible() && teaching->isVisible());
            EXPECT_TRUE(week->hasUnsavedEdits() && teaching->hasUnsavedEdits()) << "the edits are kept";
        }
        closeAll();
    }
}

// A cell typed into and left open (no Enter) counts however its window closes: by its
// own close mark, which takes no focus, by the window manager's close, or by the main
// window's close mark. The question comes, and each answer does what it says.
TEST(UnsavedEdits, ACellLeftOpenIsAskedAboutHoweverTheWindowCloses)
{
    enum class How { OwnCloseMark, WindowManager, MainCloseMark };
    struct Case {
        const char *what;
        How how;
        MsgAnswer answer;
        const char *stored; // 至几节 of the second row afterwards
        bool closed; // the window, or the program by the main close mark
    } cases[] = {
        {"own close mark, yes saves it", How::OwnCloseMark, MsgAnswer::Yes, "3", true},
        {"own close mark, no lets it go", How::OwnCloseMark, MsgAnswer::No, "1", true},
        {"own close mark, cancel keeps it", How::OwnCloseMark, MsgAnswer::Cancel, "1", false},
        {"window manager's close, yes saves it", How::WindowManager, MsgAnswer::Yes, "3", true},
        {"main close mark, yes saves it", How::MainCloseMark, MsgAnswer::Yes, "3", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::TempDataDir data;
        platform::ScriptedDialogs dialogs;
        writeSchool();
        testsupport::SchoolBuilder blocked;
        blocked.blocked("高一", "1班", "语文", 1, 1, 1, 1).blocked("高一", "1班", "语文", 2, 2, 1, 1);
        ASSERT_TRUE(blocked.write());
        session::school().closeDatabase();
        Windows::clearRegistry();
        app::registerAllWindows();
        auto *main = dynamic_cast<主界面 *>(Windows::show("主界面"));
        ASSERT_TRUE(main);
        QPointer<entry::GridEditorWindow> window = openEntry("B4某时间不安排", main);
        ASSERT_TRUE(window);
        platform::FlexGrid *grid = window->MSFlexGrid1;
        int col = 0;
        while (col < grid->Cols() && grid->TextMatrix(0, col) != "至几节")
            ++col;
        ASSERT_LT(col, grid->Cols());
        ASSERT_EQ(grid->TextMatrix(2, col), "1");

        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, grid->cellRect(2, col).center());
        auto *box = grid->findChild<QLineEdit *>();
        ASSERT_TRUE(box && box->isVisible());
        box->selectAll();
        QTest::keyClicks(box, "3");
        ASSERT_EQ(grid->TextMatrix(2, col), "1") << "typed, not yet in the cell";
        for (MsgAnswer a : {c.answer, MsgAnswer::OK})
            dialogs.queueAnswer(a);

        switch (c.how) {
        case How::OwnCloseMark: apptest::clickCloseMark(static_cast<chrome::FramedWindow *>(window.data())); break;
        case How::WindowManager: window->close(); break;
        case How::MainCloseMark: EXPECT_EQ(apptest::clickCloseMark(main), 0); break;
        }
        settle();
        EXPECT_EQ(titles(dialogs), QStringList{"某时间不安排某科目"});
        EXPECT_EQ(tableRows("固定不安排")[1][6], QString::fromUtf8(c.stored));
        if (c.how != How::MainCloseMark) // there the program's end is the loop's exit code
            EXPECT_EQ(!window || !window->isVisible(), c.closed);
        if (!c.closed) {
            ASSERT_TRUE(window);
            EXPECT_EQ(grid->TextMatrix(2, col), "3");
            EXPECT_TRUE(window->hasUnsavedEdits()) << "the edit is kept";
        }
        closeAll();
    }
}

// A restore reopens every window on the restored data: edits are settled before the
// file is replaced, so a 是 never writes an old grid over the restored tables, and
// 取消 leaves the current database in place.
TEST(UnsavedEdits, ARestoreAsksBeforeReplacingTheDatabase)
{
    struct Case {
        const char *what;
        MsgAnswer answer;
        bool restored;
        const char *storedGrade; // 年级 of 每天课时's first row afterwards
        bool savedBeforeRestore; // the current database got the edit before it was replaced
    } cases[] = {
        {"cancel keeps the current database and the edit", MsgAnswer::Cancel, false, "初二", false},
        {"no drops the edit and restores", MsgAnswer::No, true, "高一", false},
        {"yes saves into the current database, then restores", MsgAnswer::Yes, true, "高一", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::TempDataDir data;
        platform::ScriptedDialogs dialogs;
        platform::RecordingShell shell;
        platform::setShell(&shell);
        writeSchool();
        QTemporaryDir folder;
        const QString backupFile = folder.filePath("Database_2026-12-01.db");
        ASSERT_TRUE(QFile::copy(data.file("Database.db"), backupFile));
        // Since the backup the grade was renamed.
        ASSERT_TRUE(Module1::ExecuteSql("update 每天课时 set 年级 = '初二'"));
        session::school().closeDatabase();

        Windows::clearRegistry();
        app::registerAllWindows();
        QWidget *main = Windows::show("主界面");
        auto *week = openEntry("A1教学课时", main);
        ASSERT_TRUE(week);
        week->MSFlexGrid1->setTextMatrix(1, 1, "初三");
        auto *backupWindow = dynamic_cast<D9备份恢复 *>(Windows::show("D9备份恢复", main));
        ASSERT_TRUE(backupWindow);
        restoreAnswering(dialogs, backupWindow, backupFile, c.answer);

        QStringList expected{"你确定要把备份的排课数据(" + QFileInfo(backupFile).fileName() + ")覆盖当前的排课数据吗?\n"
                             "成绩/监考数据不变。",
                             "是否保存修改?"};
        if (c.answer == MsgAnswer::Yes)
            expected << "数据保存成功！";
        if (c.restored)
            expected << "恢复排课数据完成!\n成绩/监考数据未改动。";
        QStringList said = dialogs.messages();
        if (c.answer == MsgAnswer::Yes && said.size() > 2) {
            // Saved, and named: no class of 教师课程 is in 初三 or 初二.
            EXPECT_TRUE(said[2].startsWith("数据保存成功！但下面的行排课时排不到任何班级")) << said[2].toStdString();
            said[2] = "数据保存成功！";
        }
        EXPECT_EQ(said, expected);
        EXPECT_EQ(tableRows("每天课时")[0][1], QString::fromUtf8(c.storedGrade));
        // The replaced file is kept as a safety copy: it shows what the live file held.
        bool editSaved = false;
        for (const QFileInfo &f : QDir(data.path()).entryInfoList({"*.db"}, QDir::Files))
            if (f.fileName() != "Database.db" && f.fileName() != "main.db")
                editSaved = editSaved || tableRows("每天课时", f.filePath())[0][1] == "初三";
        if (c.restored) {
            EXPECT_EQ(editSaved, c.savedBeforeRestore);
        }
        auto *shown = dynamic_cast<entry::GridEditorWindow *>(Windows::find("A1教学课时"));
        ASSERT_TRUE(shown);
        EXPECT_TRUE(shown->isVisible());
        EXPECT_EQ(shown->MSFlexGrid1->TextMatrix(1, 1), QString::fromUtf8(c.restored ? "高一" : "初三"));
        closeAll();
        platform::setShell(nullptr);
    }
}

// An automatic substitution proposal not yet saved is asked about before a restore,
// as an entry window's edits are: 取消 keeps it and the database, 否 lets it go, 是
// saves its records into the database being replaced. Each question opens over the
// window it is about: the restore's over the backup window, the proposal's over
// 临时调课代课.
TEST(UnsavedEdits, ARestoreAsksAboutAnUnsavedSubstitutionProposal)
{
    struct Case {
        const char *what;
        MsgAnswer answer;
        bool restored, savedBeforeRestore;
    } cases[] = {
        {"cancel keeps the proposal and the database", MsgAnswer::Cancel, false, false},
        {"no lets the proposal go and restores", MsgAnswer::No, true, false},
        {"yes saves the proposal, then restores", MsgAnswer::Yes, true, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::TempDataDir data;
        platform::ScriptedDialogs dialogs;
        platform::RecordingShell shell;
        platform::setShell(&shell);
        ASSERT_TRUE(testsupport::oneRowInEveryRuleTable({"李1班", "李2班"}).write());
        engine::QuietReporter run;
        ASSERT_EQ(session::school().schedule(run).outcome, engine::RunResult::Outcome::Finished);
        QTemporaryDir folder;
        const QString backupFile = folder.filePath("Database_2026-12-01.db");
        ASSERT_TRUE(QFile::copy(data.file("Database.db"), backupFile));

        Windows::clearRegistry();
        app::registerAllWindows();
        QWidget *main = Windows::show("主界面");
        QPointer<E代课> substitutes = dynamic_cast<E代课 *>(Windows::show("E代课", main));
        ASSERT_TRUE(substitutes);
        ASSERT_TRUE(apptest::proposeSubstitutes(substitutes, "王语"));
        auto *backupWindow = dynamic_cast<D9备份恢复 *>(Windows::show("D9备份恢复", main));
        ASSERT_TRUE(backupWindow);
        // Another window opened last: the questions still go to the windows they are about.
        ASSERT_TRUE(Windows::show("D4基本情况", main));
        restoreAnswering(dialogs, backupWindow, backupFile, c.answer);

        const auto &asked = dialogs.asked();
        ASSERT_GE(asked.size(), 3u) << dialogs.messages().join(" | ").toStdString();
        EXPECT_TRUE(asked[1].text.startsWith("你确定要把备份的排课数据"));
        EXPECT_EQ(asked[1].owner, backupWindow);
        EXPECT_EQ(asked[2].text, "是否保存修改?");
        EXPECT_EQ(asked[2].title, "临时调课代课");
        EXPECT_EQ(asked[2].owner, substitutes.data());
        EXPECT_EQ(dialogs.messages().last().startsWith("恢复排课数据完成!"), c.restored);
        EXPECT_EQ(dialogs.messages().contains("保存资料完成!"), c.savedBeforeRestore);
        // What the replaced file held, kept aside by the restore.
        size_t savedRecords = 0;
        for (const QFileInfo &f : QDir(data.path()).entryInfoList({"Database_*.db"}, QDir::Files))
            savedRecords += tableRows("调代课表", f.filePath()).size();
        EXPECT_EQ(savedRecords > 0, c.savedBeforeRestore);
        if (!c.restored) {
            ASSERT_TRUE(substitutes);
            EXPECT_TRUE(substitutes->hasUnsavedEdits()) << "the proposal is kept";
        } else {
            auto *reopened = dynamic_cast<E代课 *>(Windows::find("E代课"));
            ASSERT_TRUE(reopened);
            EXPECT_FALSE(reopened->hasUnsavedEdits());
        }
        EXPECT_TRUE(tableRows("调代课表").empty());
        closeAll();
        platform::setShell(nullptr);
    }
}

// The run reads the rules as stored: edits held by an entry window of a rule table are
// settled first, as an import settles them.
TEST(UnsavedEdits, TheRunAsksAboutEditsOfTheRulesFirst)
{
    struct Case {
        const char *what;
        std::vector<MsgAnswer> answers; // after "您确定要排课？" is answered Yes
        int lessons;                    // of 语文 in 课表 after the run (-1: no run)
    } cases[] = {
        {"yes saves the typed count and runs on it", {MsgAnswer::Yes, MsgAnswer::OK}, 4},
        {"no runs on the stored count", {MsgAnswer::No}, 10},
        {"cancel runs nothing", {MsgAnswer::Cancel}, -1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::TempDataDir data;
        platform::ScriptedDialogs dialogs;
        auto *main = openMainOverSchool();
        ASSERT_TRUE(main);
        auto *counts = openEntry("A2科目课时", main);
        ASSERT_TRUE(counts);
        ASSERT_EQ(counts->MSFlexGrid1->TextMatrix(1, 3), "10");
        counts->MSFlexGrid1->setTextMatrix(1, 3, "4");
        auto *run = dynamic_cast<C1自动排课 *>(Windows::show("C1自动排课", main));
        ASSERT_TRUE(run);
        dialogs.queueAnswer(MsgAnswer::Yes);
        for (MsgAnswer a : c.answers)
            dialogs.queueAnswer(a);
        dialogs.queueAnswer(MsgAnswer::No); // "是否打开课表?"
        run->Command1_Click();
        EXPECT_EQ(titles(dialogs), QStringList{"科目课时设置"});
        auto rs = Module1::OpenRecordset("select count(*) from 课表 where 科目='语文'");
        ASSERT_TRUE(rs);
        if (c.lessons < 0) {
            EXPECT_EQ(rs->TextAt(0, 0), "0");
            EXPECT_TRUE(run->Label1->text().contains("没有排课")) << run->Label1->text().toStdString();
        } else {
            EXPECT_EQ(rs->TextAt(0, 0), QString::number(c.lessons));
        }
        closeAll();
    }
}
