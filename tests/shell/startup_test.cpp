#include "controls/image/png_control.h"
#include "datastore/database.h"
#include "platform/component_registry.h"
#include "platform/dialogs.h"
#include "platform/widgets/window_registry.h"
#include "shell/shell_windows.h"
#include "shell/startup/startup_window.h"
#include "support/temp_data_dir.h"

#include <QDir>
#include <QFile>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using platform::MsgAnswer;
namespace components = platform::components;

namespace {

QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class StartupTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(system.isValid());
        // Set before any window is built, so that component files are installed into the temporary
        // folder.
        qputenv("LANXU_SYSTEM_DIR", system.path().toUtf8());
        // The built-in list outlives a single test, so it is kept here and put back in TearDown.
        builtIn = components::builtInComponents();
        Windows::clearRegistry();
        shell::registerWindows();
        Windows::registerWindow("主界面", [this](QWidget *owner) {
            ++mainShown;
            mainOwner = owner;
            return new QWidget(owner, Qt::Window);
        });
    }
    void TearDown() override
    {
        for (const char *name : {"启动", "主界面"})
            if (QWidget *w = Windows::find(name))
                w->close();
        // No event loop runs between tests, so closed windows waiting for deletion are destroyed
        // here, before the registry is cleared.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Windows::clearRegistry();
        qunsetenv("LANXU_SYSTEM_DIR");
        components::setBuiltInComponents(builtIn);
    }
    // Gives null when the start ended the program instead of leaving a window open.
    启动 *start() { return static_cast<启动 *>(Windows::show("启动")); }

    testsupport::TempDataDir data;
    QTemporaryDir system;
    platform::ScriptedDialogs dialogs;
    int mainShown = 0;
    // A non-null marker that is never dereferenced. A later null therefore proves that the main
    // window was built without an owner.
    QWidget *mainOwner = reinterpret_cast<QWidget *>(1);
    QStringList builtIn;
};

// A registry that does not know the grid control as part of the program: the first
// start has to install it.
class GridNotBuiltInTest : public StartupTest {
protected:
    void SetUp() override
    {
        // The base saves the built-in list, so it must run before the list is emptied; otherwise
        // TearDown would restore an empty list for later tests.
        StartupTest::SetUp();
        components::setBuiltInComponents({});
    }
};

} // namespace

TEST_F(StartupTest, BuiltInGridControlNeedsNoQuestionNoFileAndNoRestart)
{
    启动 *w = start();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(dialogs.asked().empty());
    EXPECT_FALSE(w->programEnded());
    EXPECT_TRUE(w->Timer1->isActive());
    EXPECT_TRUE(QDir(system.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());
    EXPECT_TRUE(components::registeredComponents().isEmpty());
}

TEST_F(GridNotBuiltInTest, FirstStartInstallsTheGridControlAndEnds)
{
    dialogs.queueAnswer(MsgAnswer::Yes);
    EXPECT_EQ(start(), nullptr);

    // The question comes first, then the notice to restart; the program ends without ever building
    // the main window.
    ASSERT_EQ(dialogs.asked().size(), 2u);
    const auto &question = dialogs.asked()[0];
    EXPECT_EQ(question.text, "因您是第一次使用该软件，系统将自动注册软件必需的组件！\r\n注意：\r\n"
                             "1.注册组件时,如果您的电脑安装有360软件,请放行注册组件.\r\n"
                             "2.如果没有注册组件,岚序排课将无法正常使用!\r\n\r\n请点击( 是 ) 进行组件注册!");
    EXPECT_EQ(question.title, "组件注册");
    EXPECT_EQ(question.buttons, platform::MsgButtons::YesNo);
    EXPECT_EQ(dialogs.asked()[1].text, "组件已注册,请重启岚序排课...");
    EXPECT_EQ(dialogs.asked()[1].title, "岚序排课");

    const QByteArray manifest = readAll(data.file("kj/vsFlex8.ocx"));
    ASSERT_FALSE(manifest.isEmpty());
    // The one source file is copied under both names, but only the .ocx is registered.
    EXPECT_EQ(readAll(components::systemFile("vsFlex8.ocx")), manifest);
    EXPECT_EQ(readAll(components::systemFile("vsFlex8.oca")), manifest);
    EXPECT_EQ(components::registeredComponents(), QStringList({components::systemFile("vsFlex8.ocx")}));
    EXPECT_EQ(mainShown, 0);
    EXPECT_EQ(Windows::find("启动"), nullptr);

    // The next start finds it and asks nothing.
    dialogs.clear();
    ASSERT_NE(start(), nullptr);
    EXPECT_TRUE(dialogs.asked().empty());
}

TEST_F(GridNotBuiltInTest, NoSkipsTheInstallationAndAsksAgainNextTime)
{
    dialogs.queueAnswer(MsgAnswer::No);
    启动 *w = start();
    ASSERT_NE(w, nullptr);
    EXPECT_FALSE(w->programEnded());
    EXPECT_TRUE(w->Timer1->isActive());
    EXPECT_FALSE(components::isInstalled("vsFlex8.ocx"));
    EXPECT_FALSE(components::isInstalled("vsFlex8.oca"));
    EXPECT_EQ(dialogs.asked().size(), 1u);
    w->close();
    // Destroys the closed window so that the next start() builds a new one and repeats the check.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    dialogs.clear();
    dialogs.queueAnswer(MsgAnswer::No);
    ASSERT_NE(start(), nullptr);
    EXPECT_EQ(dialogs.asked().size(), 1u);
}

TEST_F(GridNotBuiltInTest, FailedInstallationIsReportedAndTheStartGoesOn)
{
    // Without the source file the installation cannot succeed even though the answer is Yes.
    ASSERT_TRUE(QFile::remove(data.file("kj/vsFlex8.ocx")));
    dialogs.queueAnswer(MsgAnswer::Yes);
    启动 *w = start();
    ASSERT_NE(w, nullptr);
    // The question and the failure notice. Unlike a successful installation, a failed one leaves
    // the window open with its fade timer running.
    ASSERT_EQ(dialogs.asked().size(), 2u);
    EXPECT_TRUE(dialogs.asked()[1].text.startsWith("组件注册失败!")) << dialogs.asked()[1].text.toStdString();
    EXPECT_EQ(dialogs.asked()[1].icon, platform::MsgIcon::Exclamation);
    EXPECT_TRUE(components::registeredComponents().isEmpty());
    EXPECT_TRUE(w->Timer1->isActive());
}

TEST_F(StartupTest, SchoolNameIsTheLastRow)
{
    EXPECT_EQ(start()->Label1->text(), "");
    // The name is read when the window is built, so the first window has to be gone before the
    // inserted rows can show up.
    Windows::find("启动")->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    ASSERT_TRUE(Module1::ExecuteSql("insert into 学校设置 values (1, '上学期', '第一中学')"));
    ASSERT_TRUE(Module1::ExecuteSql("insert into 学校设置 values (2, '下学期', '第二中学')"));
    EXPECT_EQ(start()->Label1->text(), "第二中学");
}

// Each tick raises the level by 3, so 85 ticks reach 85 * 3 = 255, fully opaque. The next tick
// finds the fade complete and shows the main window.
TEST_F(StartupTest, FadeShowsTheMainWindowOnThe86thTick)
{
    QPointer<启动> w = start();
    ASSERT_TRUE(w);
    w->Timer1->stop(); // stepped by hand
    // Showing the window can let one tick of the 10 ms timer through on a busy
    // machine, so the count starts from the level reached.
    const int ticksDone = w->fadeLevel() / 3;
    ASSERT_LE(ticksDone, 1);
    EXPECT_NEAR(w->windowOpacity(), ticksDone * 3 / 255.0, 1e-9) << "invisible until the first tick";
    w->Timer1_Timer();
    EXPECT_NEAR(w->windowOpacity(), (ticksDone + 1) * 3 / 255.0, 0.01);
    // One tick has just been made by hand, hence the + 2. From level 0 this loop adds ticks 2 to
    // 85; if one had slipped through, it adds 3 to 85, and both end at 255.
    for (int tick = ticksDone + 2; tick <= 85; ++tick)
        w->Timer1_Timer();
    EXPECT_EQ(w->fadeLevel(), 255);
    EXPECT_DOUBLE_EQ(w->windowOpacity(), 1.0);
    EXPECT_EQ(mainShown, 0);
    EXPECT_TRUE(w->isVisible());

    // Runs the timer again so that the test also covers an active timer going away with its
    // window.
    w->Timer1->start(); // the 86th tick ends the fade
    w->Timer1_Timer();
    EXPECT_EQ(mainShown, 1);
    EXPECT_EQ(mainOwner, nullptr);
    EXPECT_TRUE(Windows::find("主界面")->isVisible());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(w); // closed and gone, its timer with it
}

TEST_F(StartupTest, FadeRunsByItselfAndAClickSkipsIt)
{
    QPointer<启动> w = start();
    // The whole fade takes roughly 86 * 10 ms, well under a second; the long limit allows for a
    // slow machine.
    ASSERT_TRUE(QTest::qWaitFor([&] { return mainShown == 1; }, 5000));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(w);
    Windows::find("主界面")->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    w = start();
    ASSERT_TRUE(w);
    // Level 30 is the tenth tick, so the click arrives in the middle of the fade.
    ASSERT_TRUE(QTest::qWaitFor([&] { return w->fadeLevel() >= 30; }, 2000));
    QTest::mouseClick(w->png1, Qt::LeftButton, {}, QPoint(20, 20));
    EXPECT_EQ(mainShown, 2);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(w);
    // Waits about five timer periods: a timer that outlived the click would show the main window
    // again.
    QTest::qWait(50);
    EXPECT_EQ(mainShown, 2);
}
