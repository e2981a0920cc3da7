/*
 * Checks how the main window answers the pointer and its timers: title buttons that light by
 * place, frames that mark the entry pointed at, and the short run of the progress bar. Where a
 * test steps a timer by hand it stops it first, so nothing else moves the state; pointer moves are
 * sent as events through the fixture. Expected places are given in twips and compared in pixels,
 * 15 twips to the pixel.
 */
#include "main_window_fixture.h"


#include <QCursor>

TEST_F(MainWindowTest, TitleButtonLitUpToItsLastPixel)
{
    主界面 &w = open();
    // A running timer would read the real cursor and could change the pictures between the calls
    // below.
    w.Timer1->stop();
    // gb1: left 12720, width 384 twips → pixels 848 to 873.6, rounded 874; top 0 to 24.
    const QPoint origin = w.mapToGlobal(QPoint(0, 0));
    struct Case { QPoint at; bool lit; };
    const std::vector<Case> cases = {
        {{848, 0}, true}, {{874, 24}, true}, {{875, 10}, false}, {{860, 25}, false}, {{847, 10}, false},
    };
    for (const Case &c : cases) {
        w.updateTitleHover(origin + c.at);
        EXPECT_EQ(w.gb2->isVisible(), c.lit) << c.at.x() << "," << c.at.y();
        EXPECT_FALSE(w.zx2->isVisible());
    }
    // Each button is tested on its own place.
    w.updateTitleHover(origin + QPoint(platform::twipsToPixels(11256) + 3, 3));
    EXPECT_TRUE(w.gf02->isVisible());
    EXPECT_FALSE(w.gb2->isVisible());
}

TEST_F(MainWindowTest, TimerFollowsTheCursorEvenOutsideTheWindow)
{
    主界面 &w = open();
    w.Timer1->stop();
    const QPoint overClose = w.mapToGlobal(QPoint(platform::twipsToPixels(12720) + 5, 5));
    QCursor::setPos(overClose);
    // Some platforms ignore or alter setPos, so the position is read back and the test is skipped
    // rather than failed.
    if (QCursor::pos() != overClose)
        GTEST_SKIP() << "the platform cannot place the cursor";
    w.Timer1_Timer();
    EXPECT_TRUE(w.gb2->isVisible());
    // Beyond the right edge and above the top no move event reaches the window; only polling the
    // cursor can put the light out.
    QCursor::setPos(w.mapToGlobal(QPoint(w.width() + 40, -30)));
    w.Timer1_Timer();
    EXPECT_FALSE(w.gb2->isVisible());
}

TEST_F(MainWindowTest, FramesFollowThePointerAndBackgroundsHideThem)
{
    主界面 &w = open();
    for (QWidget *frame : {w.pj1, w.pj, w.pj2, static_cast<QWidget *>(w.pj02), static_cast<QWidget *>(w.pj04)})
        EXPECT_FALSE(frame->isVisible());

    moveOver(w.jbsj[0]);
    EXPECT_TRUE(w.pj1->isVisible());
    EXPECT_EQ(w.pj1->pos(), twips(460, 2705));
    moveOver(w.png1[0]); // its own icon
    moveOver(w.Lab1[0]); // its description
    EXPECT_TRUE(w.pj1->isVisible());
    moveOver(w.png4);
    EXPECT_FALSE(w.pj1->isVisible());

    moveOver(w.P1[2]);
    EXPECT_EQ(w.pj02->pos(), twips(10055 - 210, 3952 - 100));
    moveOver(w.jwgj[3]);
    EXPECT_EQ(w.pj04->pos(), twips(720 - 180, 7080 - 50));
    // Each background clears the frame of its own area: png20 puts out pj04 and leaves pj02 lit.
    moveOver(w.png20);
    EXPECT_FALSE(w.pj04->isVisible());
    EXPECT_TRUE(w.pj02->isVisible());
    moveOver(w.png5);
    EXPECT_FALSE(w.pj02->isVisible());

    click(w.Label18);
    moveOver(w.pktj[3]);
    EXPECT_EQ(w.pj->pos(), twips(4080 - 400, 3045 - 340));
    moveOver(w.jwgj[4]);
    moveOver(w.P1[5]);
    moveOver(&w); // the window's own background hides every frame
    for (QWidget *frame : {w.pj1, w.pj, w.pj2, static_cast<QWidget *>(w.pj02), static_cast<QWidget *>(w.pj04)})
        EXPECT_FALSE(frame->isVisible());

    // A tab hides every frame: the entry it marked belonged to the tab left. The frame
    // of 自动排课 would otherwise lie over the first hint line of 课表查询.
    moveOver(w.pktj[0]);
    click(w.Label1);
    EXPECT_FALSE(w.pj->isVisible());
    moveOver(w.zbpk[1]);
    EXPECT_EQ(w.pj2->pos(), twips(960 - 400, 4875 - 340));
    click(w.Label19);
    EXPECT_FALSE(w.pj2->isVisible());
    moveOver(w.zbpk[0]);
    ASSERT_TRUE(w.pj2->isVisible());
    // The geometries are compared while Label17 is still hidden, to prove that a frame left on
    // would really cover it.
    EXPECT_TRUE(w.pj2->geometry().intersects(w.Label17->geometry()));
    click(w.Label1);
    EXPECT_FALSE(w.pj2->isVisible());
    moveOver(w.zbpk[2]);
    click(w.Label16);
    EXPECT_FALSE(w.pj2->isVisible());
}

TEST_F(MainWindowTest, ProgressRunsNineStepsAndHides)
{
    ASSERT_TRUE(Module1::ExecuteSql("insert into 课表 values (1, '高一', '1班', 1, 1, '语文', '王语', '')"));
    主界面 &w = open();
    click(w.Label1);
    click(w.zbpk[1]);
    w.Timer2->stop(); // stepped by hand below
    for (int step = 1; step <= 9; ++step) {
        w.Timer2_Timer();
        EXPECT_EQ(w.ProgressBar1->Value(), step);
        EXPECT_TRUE(w.ProgressBar1->isVisible());
    }
    // Started again so that finding it inactive below shows that the tenth step stopped it.
    w.Timer2->start();
    w.Timer2_Timer();
    EXPECT_EQ(w.ProgressBar1->Value(), 0);
    EXPECT_FALSE(w.ProgressBar1->isVisible());
    EXPECT_FALSE(w.Timer2->isActive());

    // Left to its timer, the animation ends by itself.
    Windows::find("C2课表查询")->close();
    click(w.zbpk[1]);
    // qWaitFor runs the event loop, without which the timer would not fire; ten ticks at 1 ms fit
    // well within the limit.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !w.ProgressBar1->isVisible(); }, 2000));
    EXPECT_EQ(w.ProgressBar1->Value(), 0);
}
