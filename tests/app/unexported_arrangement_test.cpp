// Nothing of an invigilation arrangement is stored until it is exported: ending the
// program from the main window asks about it, as closing 监考安排 itself does.

#include "all_windows.h"
#include "close_mark.h"
#include "invigilation/arrangement_window.h"
#include "invigilation/main_db_fixture.h"
#include "platform/dialogs.h"
#include "platform/widgets/window_registry.h"

#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>

using platform::MsgAnswer;

// Runs three cases through the main window's close mark, each with its own data folder, dialogs
// and newly registered windows. The arrangement is made or left out, the answers are queued, and
// the exit code, the messages and the surviving window are then compared with the case.
TEST(UnexportedArrangement, TheMainCloseMarkAsksBeforeDroppingIt)
{
    const QString question = QStringLiteral("监考安排已改动，还没有导出，关闭后将不再保留。确定关闭吗？");
    struct Case {
        const char *what;
        bool arranged;
        std::vector<MsgAnswer> answers;
        bool asks, ends;
    } cases[] = {
        {"nothing arranged: ends at once", false, {}, false, true},
        {"否 keeps the program and the arrangement", true, {MsgAnswer::No}, true, false},
        {"是 lets it go", true, {MsgAnswer::Yes}, true, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::TempDataDir data;
        platform::ScriptedDialogs dialogs;
        invigilationtest::exams({"语文", "数学"});
        invigilationtest::rooms({1, 1});
        invigilationtest::plainTeachers(4);
        Windows::clearRegistry();
        app::registerAllWindows();
        auto *main = dynamic_cast<主界面 *>(Windows::show("主界面"));
        ASSERT_TRUE(main);
        auto *arrangement = dynamic_cast<监考安排 *>(Windows::show("监考安排", main));
        ASSERT_TRUE(arrangement);
        if (c.arranged)
            QTest::mouseClick(arrangement->Command1, Qt::LeftButton);
        // Setup has to be silent, because the whole message list is compared after the click.
        ASSERT_TRUE(dialogs.asked().empty()) << dialogs.messages().join("|").toStdString();
        const QString arranged = arrangement->MSFlexGrid1->TextMatrix(4, 2);
        // Queued before the click, since the question is put and answered while clickCloseMark
        // runs.
        for (MsgAnswer a : c.answers)
            dialogs.queueAnswer(a);

        const int code = apptest::clickCloseMark(main);
        // Exit code 0 counts as the program ending; after 否 the code must be something else.
        EXPECT_EQ(code == 0, c.ends);
        EXPECT_EQ(dialogs.messages(), c.asks ? QStringList{question} : QStringList{});
        if (!c.ends) {
            EXPECT_TRUE(arrangement->isVisible());
            EXPECT_TRUE(arrangement->hasUnsavedEdits()) << "the arrangement is kept";
            EXPECT_EQ(arrangement->MSFlexGrid1->TextMatrix(4, 2), arranged);
        }
        // After 否 the arrangement still holds its edits, so they are dropped before the window is
        // deleted.
        arrangement->forgetEdits();
        delete arrangement;
        delete main;
        // Runs the deletions still pending while this round's data folder and dialogs exist.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Windows::clearRegistry();
    }
}
