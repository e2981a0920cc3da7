// Every writer of the school's database saves whatever another window did before it:
// a window's close mark, the run dialog's, a close answered 是, the main window's close
// answered 是 while the program stays, and a restore. Each writer acts through the real
// widgets, and what it saved is read back from the file.

#include "all_windows.h"
#include "close_mark.h"
#include "substitute_proposal.h"
#include "datastore/database.h"
#include "entry/grid_editor_window.h"
#include "entry/subject_groups_form.h"
#include "exchange/import_window.h"
#include "exchange/templates/school_templates.h"
#include "platform/dialogs.h"
#include "platform/grid/flex_grid.h"
#include "platform/shell.h"
#include "platform/widgets/window_registry.h"
#include "session/school.h"
#include "shell/backup/backup_window.h"
#include "shell/school_settings/school_settings_window.h"
#include "shell/run_dialog/run_dialog.h"
#include "support/school_builder.h"
#include "support/table_rows.h"
#include "support/temp_data_dir.h"
#include "views/timetable_window.h"
#include "views/view_support.h"

#include "controls/image_button.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

using platform::MsgAnswer;
using testsupport::tableRows;

namespace {

void settle()
{
    QCoreApplication::processEvents();
    // processEvents alone leaves deleteLater deletions pending when no event loop is running, so
    // they are sent by hand. Without this a closed window could still exist and be found when the
    // test looks for it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Two classes of 高一, one row in every rule table, and a saved timetable.
void writeSchool()
{
    ASSERT_TRUE(testsupport::oneRowInEveryRuleTable({"李1班", "李2班"}).write());
    // The run needs the rules already in the database, so it comes after the write, and it must
    // finish for the school to start with a timetable.
    engine::QuietReporter run;
    ASSERT_EQ(session::school().schedule(run).outcome, engine::RunResult::Outcome::Finished);
}

QWidget *mainWindow() { return Windows::find("主界面"); }

// Shows a registered window as a child of the main window and waits until it is on screen, so that
// later mouse clicks reach laid-out widgets.
template <class W>
W *open(const char *name)
{
    // The cast gives null both when nothing was shown and when the window is of another type. A
    // function that returns a value cannot use ASSERT, so the failure is noted here and the caller
    // has to check for null.
    auto *w = dynamic_cast<W *>(Windows::show(QString::fromUtf8(name), mainWindow()));
    EXPECT_TRUE(w) << name;
    if (w)
        QTest::qWaitForWindowExposed(w);
    return w;
}

void click(QWidget *button)
{
    // The click lands two pixels inside the top left corner instead of the default centre. What it
    // posts has been handled before the caller goes on.
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(2, 2));
    settle();
}

// The grid column with this header.
int column(const platform::FlexGrid *grid, const QString &header)
{
    for (int c = 0; c < grid->Cols(); ++c)
        if (grid->TextMatrix(0, c) == header)
            return c;
    // The test has failed by now; column 1 is returned only so that the caller can go on with an
    // index.
    ADD_FAILURE() << "no column " << header.toStdString();
    return 1;
}

// An edit that the checks take: 科目课时's first 课时 between 5 and 4.
void editWeeklyCount(entry::GridEditorWindow *w)
{
    platform::FlexGrid *grid = w->MSFlexGrid1;
    const int c = column(grid, "课时");
    // Flipping the value makes every call a real change, even when an earlier step has already
    // saved one: a stored 5 becomes 4, the next call makes it 5 again, and any other value becomes
    // 5. The edit stays in the grid until the window is told to save.
    grid->setTextMatrix(1, c, grid->TextMatrix(1, c) == "5" ? "4" : "5");
}

// One way of closing, with the name that a failure shows. act gets the scripted dialogs so that it
// can queue its answers before the box that needs them comes up.
struct Step {
    const char *what;
    std::function<void(platform::ScriptedDialogs &)> act;
};

// ---- ways a window closes or reopens the connection ----

Step closeMark(const char *name)
{
    // The lambda keeps only the pointer to the name, which is enough because the names passed in
    // are string literals and live as long as the program.
    return {name, [name](platform::ScriptedDialogs &) {
                auto *w = open<chrome::FramedWindow>(name);
                ASSERT_TRUE(w);
                apptest::clickCloseMark(w);
                settle();
                // The window may have been deleted by settle, so the registry is asked first and w
                // is touched only while its name is still found. Both a window that is gone and
                // one that is merely hidden count as closed.
                EXPECT_FALSE(w && Windows::find(QString::fromUtf8(name)) && w->isVisible()) << name;
            }};
}

std::vector<Step> closers(const QString &backupFile)
{
    std::vector<Step> all;
    for (const char *name : {"A1教学课时", "A2科目课时", "A3教师信息", "A4科目组合", "B1固定科目", "B2合班课",
                             "B3教师特定", "B4某时间不安排", "B5教师互斥", "B6主课设置", "C1自动排课",
                             "D1导入所有", "D2打开文件", "E代课", "D3设置", "D9备份恢复", "D4基本情况", "C4所有课表",
                             "D10某天某节", "数据导入", "班主任报表"})
        all.push_back(closeMark(name));
    all.push_back({"a close answered 是", [](platform::ScriptedDialogs &dialogs) {
                       auto *w = open<entry::GridEditorWindow>("A2科目课时");
                       ASSERT_TRUE(w);
                       editWeeklyCount(w);
                       // The answer has to wait in the queue before the click, since the box opens
                       // while the close mark is being handled.
                       dialogs.queueAnswer(MsgAnswer::Yes);
                       apptest::clickCloseMark(w);
                       settle();
                       // Message 0 is the question and message 1 the report of the save. value()
                       // gives an empty string if there was no second message, so the check fails
                       // instead of reading past the end.
                       EXPECT_EQ(dialogs.messages().value(1), "数据保存成功！");
                       EXPECT_EQ(Windows::find("A2科目课时"), nullptr);
                   }});
    all.push_back({"the main window's close answered 是, the program staying", [](platform::ScriptedDialogs &dialogs) {
                       auto *counts = open<entry::GridEditorWindow>("A2科目课时");
                       auto *teaching = open<entry::GridEditorWindow>("A3教师信息");
                       ASSERT_TRUE(counts && teaching);
                       editWeeklyCount(counts);
                       teaching->MSFlexGrid1->setTextMatrix(1, 4, "周老师");
                       // Two windows hold edits, so the answers run in order: Yes saves the first,
                       // OK accepts the report that this was saved, and Cancel at the next
                       // question stops the close. The nonzero result below is that refusal.
                       for (MsgAnswer a : {MsgAnswer::Yes, MsgAnswer::OK, MsgAnswer::Cancel})
                           dialogs.queueAnswer(a);
                       EXPECT_NE(apptest::clickCloseMark(static_cast<主界面 *>(mainWindow())), 0);
                       EXPECT_EQ(dialogs.messages().value(1), "数据保存成功！");
                       // Cancel left edits unsaved here. They are dropped before close() so that
                       // it has nothing to ask about, as no answer is left in the queue.
                       teaching->forgetEdits();
                       teaching->close();
                       counts->close();
                       settle();
                   }});
    // Puts back the copy that the test takes right after building the school, so what earlier
    // writers saved in this round is undone before the next one acts.
    all.push_back({"a restore", [backupFile](platform::ScriptedDialogs &dialogs) {
                       auto *w = open<D9备份恢复>("D9备份恢复");
                       ASSERT_TRUE(w);
                       w->Text1->setText(QFileInfo(backupFile).path());
                       dialogs.queueText(backupFile);
                       dialogs.queueAnswer(MsgAnswer::Yes);
                       click(w->cmdCommand3);
                       EXPECT_TRUE(dialogs.messages().last().startsWith("恢复排课数据完成!"));
                       w->close();
                       settle();
                   }});
    return all;
}

// ---- writers: each acts, then says whether what it wrote is in the file ----

struct Writer {
    // write returns true only if the change is found by reading the tables again, not merely
    // because the window said so. Failing to open its window also gives false.
    const char *what;
    std::function<bool(platform::ScriptedDialogs &)> write;
};

// Deletes the grid's last row and saves: the table holds one row less.
Writer deleteAndSave(const char *name, const char *table)
{
    return {name, [name, table](platform::ScriptedDialogs &dialogs) {
                // Counted before the window opens. Row 0 of the grid is the header, so at least
                // two grid rows are needed for one to delete.
                const size_t before = tableRows(table).size();
                auto *w = open<entry::GridEditorWindow>(name);
                if (!w || w->MSFlexGrid1->Rows() < 2)
                    return false;
                w->MSFlexGrid1->setRow(w->MSFlexGrid1->Rows() - 1);
                dialogs.queueAnswer(MsgAnswer::Yes);
                click(w->Command2);
                click(w->Command3);
                // Read before the window closes, so that no later box can take the place of the
                // save report. With no messages the index is -1 and value() gives an empty string,
                // which counts as not saved.
                const bool saved = dialogs.messages().value(dialogs.messages().size() - 1).startsWith("数据保存成功！");
                w->close();
                settle();
                // Adding one to the new count avoids subtracting from an unsigned size: a table
                // that held 1 row must now hold 0, and 0 + 1 equals 1.
                return saved && tableRows(table).size() + 1 == before;
            }};
}

// Looks up one lesson in the saved 课表: columns 2, 3 and 4 are matched as class, day and period,
// and column 5 is handed back. Returns 1 at the first match, otherwise 0 with subject left as it
// was, so a caller's fresh string stays empty for a free slot.
int timetableRowsWith(const QString &cls, int day, int period, QString *subject)
{
    const auto rows = tableRows("课表");
    for (const QStringList &r : rows)
        if (r[2] == cls && r[3].toInt() == day && r[4].toInt() == period) {
            *subject = r[5];
            return 1;
        }
    return 0;
}

// The writers share one database in each round, so their order counts: the run empties and refills
// 课表 before the swap reads lessons from it.
std::vector<Writer> writers(const QString &workbook)
{
    std::vector<Writer> all;
    for (auto [name, table] : {std::pair{"A1教学课时", "每天课时"}, {"A3教师信息", "教师课程"},
                               {"A4科目组合", "组合科目"}, {"B1固定科目", "固定科目"}, {"B2合班课", "合班科目"},
                               {"B3教师特定", "教师特定安排"}, {"B4某时间不安排", "固定不安排"}, {"B5教师互斥", "教师互斥"}})
        all.push_back(deleteAndSave(name, table));
    all.push_back({"科目课时设置's save", [](platform::ScriptedDialogs &dialogs) {
                       auto *w = open<entry::GridEditorWindow>("A2科目课时");
                       if (!w)
                           return false;
                       editWeeklyCount(w);
                       // Remembered from the grid, because the value depends on which way the flip
                       // went. The edit is in the first data row, so the first table row is the
                       // one read back.
                       const QString typed = w->MSFlexGrid1->TextMatrix(1, column(w->MSFlexGrid1, "课时"));
                       click(w->Command3);
                       w->close();
                       settle();
                       return dialogs.messages().last() == "数据保存成功！" && tableRows("科目课时")[0].contains(typed);
                   }});
    all.push_back({"科目组合设置's 添加", [](platform::ScriptedDialogs &) {
                       auto *w = open<A4科目组合>("A4科目组合");
                       if (!w)
                           return false;
                       w->Text1->setText("理科");
                       w->Text2->setText("数学,体育");
                       click(w->Command4);
                       w->close();
                       settle();
                       const auto rows = tableRows("组合科目");
                       return std::any_of(rows.begin(), rows.end(), [](const QStringList &r) { return r.contains("理科"); });
                   }});
    all.push_back({"学校设置's 保存", [](platform::ScriptedDialogs &) {
                       auto *w = open<D3设置>("D3设置");
                       if (!w)
                           return false;
                       // Picks whichever name is not shown now, so that finding it in the file
                       // proves a new save. The single row asked for below means the save replaced
                       // the settings and did not add a second set.
                       const QString name = w->Text2->text() == "第一中学" ? "第二中学" : "第一中学";
                       w->Text1->setText("上学期");
                       w->Text2->setText(name);
                       click(w->Command1);
                       w->close();
                       settle();
                       const auto rows = tableRows("学校设置");
                       return rows.size() == 1 && rows[0].contains(name);
                   }});
    all.push_back({"the run", [](platform::ScriptedDialogs &dialogs) {
                       platform::SqlConnection own;
                       // The old timetable is deleted through a separate connection first;
                       // otherwise its rows would make the final check pass even if the run saved
                       // nothing.
                       EXPECT_TRUE(own.open(Module1::DatabasePath()) && own.execute("delete from 课表"));
                       auto *w = open<C1自动排课>("C1自动排课");
                       if (!w)
                           return false;
                       dialogs.queueAnswer(MsgAnswer::Yes);
                       dialogs.queueAnswer(MsgAnswer::No);
                       click(w->Command1);
                       w->close();
                       settle();
                       return !tableRows("课表").empty();
                   }});
    all.push_back({"a swap in 课表查询", [](platform::ScriptedDialogs &dialogs) {
                       auto *w = open<C2课表查询>("C2课表查询");
                       if (!w)
                           return false;
                       QTest::mouseClick(w->Command6, Qt::LeftButton);
                       platform::FlexGrid *grid = w->MSFlexGrid1;
                       auto cell = [grid](int r, int c) { return grid->cellRect(r, c).center(); };
                       // 1班: the first lesson that has a light-blue target is swapped with it.
                       int row = 1;
                       while (row < grid->Rows() && w->wholeSchool().classOf(row) != "1班")
                           ++row;
                       // Columns before 2 are not slots. Each click on a lesson picks it up, and
                       // the colours then show where it may go; if no cell turns light blue, it is
                       // let go and the next one is tried.
                       for (int from = 2; from < grid->Cols(); ++from) {
                           QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell(row, from));
                           for (int to = 2; to < grid->Cols(); ++to) {
                               if (views::foreAt(*grid, row, to) != views::TargetBlue)
                                   continue;
                               const views::Slot a = w->wholeSchool().slotOf(from), b = w->wholeSchool().slotOf(to);
                               // Both subjects are read from the file before the swap. With 语文 in
                               // the first slot and 数学 in the target, before is 语文, moved is 数学,
                               // and after must be 数学.
                               QString before, after, moved;
                               timetableRowsWith("1班", a.day, a.period, &before);
                               timetableRowsWith("1班", b.day, b.period, &moved);
                               const size_t asked = dialogs.asked().size();
                               QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell(row, to));
                               timetableRowsWith("1班", a.day, a.period, &after);
                               w->close();
                               settle();
                               // The swap must raise no question. Two equal subjects would look
                               // the same swapped or not, so before != moved is required for the
                               // result to prove anything.
                               return dialogs.asked().size() == asked && after == moved && before != moved;
                           }
                           QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell(row, from)); // let go
                       }
                       ADD_FAILURE() << "no light-blue target";
                       return false;
                   }});
    all.push_back({"保存代课", [](platform::ScriptedDialogs &dialogs) {
                       const size_t before = tableRows("调代课表").size();
                       auto *w = open<E代课>("E代课");
                       if (!w)
                           return false;
                       if (!apptest::proposeSubstitutes(w, "王语"))
                           return false;
                       click(w->Command2);
                       const bool said = dialogs.messages().contains("保存资料完成!");
                       w->close();
                       settle();
                       // One proposal can save several lessons, so the table only has to grow, not
                       // by an exact number.
                       return said && tableRows("调代课表").size() > before;
                   }});
    all.push_back({"an import", [workbook](platform::ScriptedDialogs &dialogs) {
                       auto *w = open<D1导入所有>("D1导入所有");
                       if (!w)
                           return false;
                       // Queued before the clicks, so the path is ready when the window asks for a
                       // file.
                       dialogs.queueText(workbook);
                       click(w->Command4);
                       click(w->Command3);
                       w->close();
                       settle();
                       const auto rows = tableRows("教师课程");
                       return rows.size() > 4;
                   }});
    return all;
}

} // namespace

// Pairs 24 ways of closing with 15 writers, 360 in all. Each way gets a fresh data folder and main
// window, and is repeated before every writer, so each save comes directly after that close.
TEST(OneDoor, EveryWriterSavesAfterEveryWayAWindowCloses)
{
    QTemporaryDir folder;
    const QString workbook = folder.filePath("小学.xlsx");
    ASSERT_TRUE(exchange::writeTemplateWorkbook(*exchange::schoolTemplate("小学"), workbook));
    const QString backupFile = folder.filePath("Database_2026-12-01.db");
    for (const Step &closer : closers(backupFile)) {
        SCOPED_TRACE(closer.what);
        testsupport::TempDataDir data;
        platform::ScriptedDialogs dialogs;
        platform::RecordingShell shell;
        platform::setShell(&shell);
        writeSchool();
        // QFile::copy refuses to overwrite, so the copy from the previous round has to go first.
        QFile::remove(backupFile);
        ASSERT_TRUE(QFile::copy(data.file("Database.db"), backupFile));
        // The registry outlives a round, so it is emptied before the windows are registered again.
        Windows::clearRegistry();
        app::registerAllWindows();
        ASSERT_TRUE(Windows::show("主界面"));

        for (const Writer &writer : writers(workbook)) {
            SCOPED_TRACE(writer.what);
            dialogs.clear();
            closer.act(dialogs);
            // Drops the closer's messages and unused answers. The writers look at the last message
            // and answer boxes in order, so leftovers would mislead them.
            dialogs.clear();
            EXPECT_TRUE(writer.write(dialogs)) << dialogs.messages().join(" | ").toStdString();
        }
        apptest::closeAllWindows();
        // shell is local to this round, so the global pointer is reset before it is destroyed.
        platform::setShell(nullptr);
    }
}
