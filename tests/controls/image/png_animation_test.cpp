/*
 * Loads small APNG files into the png control and checks which frame shows, when it changes and
 * what the canvas then holds. Loading finishes in the event loop, so tests wait for load state -1
 * before they rely on later frames. Playback then starts by itself unless a handler of
 * FinishedLoadingAnimation clears the flag it is handed; tests that check exact pixels do so and
 * move on with SetAction(3).
 */
#include "controls/image/png_control.h"
#include "png_fixtures.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

using namespace fixtures;

namespace {

// Runs the event loop until loading ends, for at most 3 seconds. It returns false on a timeout, so
// callers assert on it.
bool waitLoaded(png &control) { return QTest::qWaitFor([&] { return control.loadState() == -1; }, 3000); }

// Reads the canvas, before any stretching to the control's size. Colours are premultiplied:
// half-transparent white reads as 128, 128, 128, 128.
QRgb at(const png &control, int x, int y) { return control.canvas().image().pixel(x, y); }

} // namespace

TEST(PngAnimation, LoadsFramesThenPlays)
{
    png control;
    QSignalSpy finished(&control, &png::FinishedLoadingAnimation);
    QSignalSpy frames(&control, &png::FrameChanged);
    ASSERT_TRUE(control.LoadPicture_Stream(threeColours()));
    // Nothing has run the event loop yet: the load call itself has shown frame 0 and sent
    // FrameChanged(0, false), and the other frames are still to come.
    EXPECT_EQ(control.loadState(), 1);
    EXPECT_EQ(frames.count(), 1);
    EXPECT_EQ(frames.at(0).at(0).toInt(), 0);
    EXPECT_FALSE(frames.at(0).at(1).toBool());
    ASSERT_TRUE(waitLoaded(control));
    ASSERT_EQ(finished.count(), 1);
    EXPECT_EQ(finished.at(0).at(0).toInt(), 3);
    // No handler cleared the start flag, so the control plays by itself.
    EXPECT_EQ(control.Action(), 1);
    // One signal came from the load, so a count of four needs three more from playback.
    ASSERT_TRUE(QTest::qWaitFor([&] { return frames.count() >= 4; }, 3000));
    EXPECT_TRUE(frames.at(1).at(1).toBool()) << "stepped by the timer";
}

TEST(PngAnimation, HostKeepsItStillAndSteps)
{
    png control;
    // The handler runs inside the signal's emission, so the control finds the flag cleared when
    // the call returns and stays at action 0.
    QObject::connect(&control, &png::FinishedLoadingAnimation, [](int, bool *start) { *start = false; });
    ASSERT_TRUE(control.LoadPicture_Stream(threeColours()));
    ASSERT_TRUE(waitLoaded(control));
    EXPECT_EQ(control.Action(), 0);
    // Created after loading, so it counts just the four steps below and not the signal sent by the
    // load.
    QSignalSpy frames(&control, &png::FrameChanged);
    // The first step goes to frame 0, not to frame 1, although the load has already shown frame 0.
    control.SetAction(3);
    EXPECT_EQ(control.CurrentFrame(), 0);
    EXPECT_EQ(at(control, 0, 0), qRgba(255, 0, 0, 255));
    control.SetAction(3);
    control.SetAction(3);
    EXPECT_EQ(at(control, 0, 0), qRgba(0, 0, 255, 255));
    control.SetAction(3); // past the last frame: back to frame 0
    EXPECT_EQ(control.CurrentFrame(), 0);
    EXPECT_EQ(control.Action(), 2);
    EXPECT_EQ(frames.count(), 4);

    // Stretch changed while stopped rewinds to frame 0 with FrameChanged(0, false).
    control.SetAction(0);
    control.SetAction(3);
    control.SetAction(0);
    // Drops the signals of the steps above, so the one counted next comes from SetStretch.
    frames.clear();
    control.SetStretch(2);
    ASSERT_EQ(frames.count(), 1);
    EXPECT_EQ(frames.at(0).at(0).toInt(), 0);
    EXPECT_FALSE(frames.at(0).at(1).toBool());
}

TEST(PngAnimation, DelaysAndLoops)
{
    struct Case {
        int frameDelay, minFrameDelay, steppedDelay, expected;
    };
    // A frame's delay is raised to the minimum, so 20 becomes 50 while 120 stays. A stepped delay
    // above 0 replaces both, even below the minimum: 20 with minimum 50 and stepped 30 gives 30.
    for (const Case &c : {Case{20, 50, 0, 50}, Case{120, 50, 0, 120}, Case{20, 50, 30, 30}}) {
        png control;
        control.SetMinFrameDelay(c.minFrameDelay);
        control.SetSteppedDelay(c.steppedDelay);
        ASSERT_TRUE(control.LoadPicture_Stream(threeColours(0, uint16_t(c.frameDelay))));
        ASSERT_TRUE(waitLoaded(control));
        std::vector<qint64> times;
        QElapsedTimer clock;
        clock.start();
        QObject::connect(&control, &png::FrameChanged, [&](int, bool) { times.push_back(clock.elapsed()); });
        ASSERT_TRUE(QTest::qWaitFor([&] { return times.size() >= 3; }, 3000));
        // Measured between the second and third signals, because the clock starts at an arbitrary
        // point of the wait before the first one.
        const qint64 step = times[2] - times[1];
        EXPECT_GE(step, c.expected) << c.frameDelay << "/" << c.minFrameDelay << "/" << c.steppedDelay;
        // The upper limit is loose, since a busy machine can deliver timer events late.
        EXPECT_LT(step, c.expected + 400);
    }

    png control;
    // Without a low minimum, the 10 ms frames could be slowed down. 10 is also the smallest value
    // the setter accepts.
    control.SetMinFrameDelay(10);
    QSignalSpy ended(&control, &png::LoopsEnded);
    ASSERT_TRUE(control.LoadPicture_Stream(threeColours(2, 10)));
    EXPECT_EQ(control.Loops(), 2);
    ASSERT_TRUE(QTest::qWaitFor([&] { return ended.count() == 1; }, 3000));
    // After the last loop the animation does not rest on its blue last frame: it goes back to
    // frame 0 and stops.
    EXPECT_EQ(control.CurrentFrame(), 0);
    EXPECT_EQ(control.Action(), 0);
    EXPECT_EQ(control.LoopsRemaining(), 0);
    EXPECT_EQ(at(control, 0, 0), qRgba(255, 0, 0, 255));
}

// Composition against a reference worked out by hand: a red canvas, a green 2×2 frame
// at (1,1) with dispose op 2 (previous), a blue 1×1 frame at (0,0) blended over, and a
// half-transparent white 4×4 frame with blend op source.
TEST(PngAnimation, DisposeAndBlendOps)
{
    // Each row holds width, height, x, y, the delay as a fraction of a second (1/10), dispose op,
    // blend op and then the colour.
    const QByteArray file = apng(4, 4,
                                 {{4, 4, 0, 0, 1, 10, 0, 0, 255, 0, 0, 255},
                                  {2, 2, 1, 1, 1, 10, 2, 1, 0, 255, 0, 255},
                                  {1, 1, 0, 0, 1, 10, 1, 1, 0, 0, 255, 255},
                                  {4, 4, 0, 0, 1, 10, 0, 0, 255, 255, 255, 128}});
    for (bool background : {false, true}) {
        png control;
        if (background) {
            control.SetSolidBkgColor(0x000000);
            control.SetSolidBkgColorUsed(true);
        }
        QObject::connect(&control, &png::FinishedLoadingAnimation, [](int, bool *start) { *start = false; });
        ASSERT_TRUE(control.LoadPicture_Stream(file));
        ASSERT_TRUE(waitLoaded(control));
        control.SetAction(3); // frame 0
        control.SetAction(3); // frame 1: green over red
        EXPECT_EQ(at(control, 1, 1), qRgba(0, 255, 0, 255));
        EXPECT_EQ(at(control, 0, 0), qRgba(255, 0, 0, 255));
        control.SetAction(3); // frame 2: the area under frame 1 restored
        EXPECT_EQ(at(control, 1, 1), qRgba(255, 0, 0, 255)) << background;
        EXPECT_EQ(at(control, 0, 0), qRgba(0, 0, 255, 255));
        control.SetAction(3); // frame 3: frame 2's area disposed to background, then replaced
        // White at alpha 128 is stored as 128 in each channel. Over opaque black the channels stay
        // 128 and alpha becomes 255; with no background colour alpha stays 128. Had the frame been
        // blended over the red canvas, red would read 255.
        const QRgb expected = background ? qRgba(128, 128, 128, 255) : qRgba(128, 128, 128, 128);
        EXPECT_EQ(at(control, 0, 0), expected) << background;
        EXPECT_EQ(at(control, 3, 3), expected) << background << ": source replaces, over the background only";
        control.SetAction(3); // a new play starts from a clear canvas
        EXPECT_EQ(at(control, 2, 2), qRgba(255, 0, 0, 255));
    }
}

// When the default image is no frame, the first frame may be smaller than the canvas:
// around it the canvas shows the background colour from frame 0 on.
TEST(PngAnimation, BackgroundColourFillsTheCanvasAroundASmallFirstFrame)
{
    // The IDAT comes before the first fcTL, which makes it a default image outside the animation,
    // so its dark grey must not show up in a frame. The fcTL and fdAT chunks share one run of
    // sequence numbers, 0 to 3.
    const QByteArray file = signature() + chunk("IHDR", ihdrData(4, 4, 8, 6)) + actl(2, 0) +
                            chunk("IDAT", solidRgba(4, 4, 9, 9, 9, 255)) + fctl(0, 2, 2, 1, 1, 1, 10) +
                            fdat(1, solidRgba(2, 2, 0, 255, 0, 255)) + fctl(2, 4, 4, 0, 0, 1, 10) +
                            fdat(3, solidRgba(4, 4, 0, 0, 255, 255)) + iend();
    png control;
    control.SetSolidBkgColor(0x0000FF); // red, as a COLORREF
    control.SetSolidBkgColorUsed(true);
    QObject::connect(&control, &png::FinishedLoadingAnimation, [](int, bool *start) { *start = false; });
    ASSERT_TRUE(control.LoadPicture_Stream(file));
    ASSERT_TRUE(waitLoaded(control));
    for (int play = 0; play < 2; ++play) { // the first frame, then again after the last
        control.SetAction(3);
        ASSERT_EQ(control.CurrentFrame(), 0);
        EXPECT_EQ(at(control, 1, 1), qRgba(0, 255, 0, 255)) << play;
        for (const QPoint &outside : {QPoint(0, 0), QPoint(3, 3), QPoint(3, 0), QPoint(0, 3)})
            EXPECT_EQ(at(control, outside.x(), outside.y()), qRgba(255, 0, 0, 255)) << play << " at " << outside.x()
                                                                                    << "," << outside.y();
        // Frame 1 paints the whole canvas blue, so the second round passes only if the background
        // is filled in again before frame 0 is drawn.
        control.SetAction(3);
        EXPECT_EQ(at(control, 3, 3), qRgba(0, 0, 255, 255));
    }
}

TEST(PngAnimation, HidingPausesShowingResumes)
{
    png control;
    control.show();
    ASSERT_TRUE(control.LoadPicture_Stream(threeColours()));
    ASSERT_TRUE(waitLoaded(control));
    EXPECT_EQ(control.Action(), 1);
    // No event loop runs between these calls and their checks, so the pause and the resume must
    // happen within hide() and show() themselves.
    control.hide();
    EXPECT_EQ(control.Action(), 2);
    control.show();
    EXPECT_EQ(control.Action(), 1);
}

TEST(PngAnimation, DesignTimeNeverAnimates)
{
    png control;
    control.setRunMode(false);
    ASSERT_TRUE(control.LoadPicture_Stream(threeColours()));
    // Nothing has waited here: at design time the load is complete on return, and the frames are
    // counted but not played.
    EXPECT_EQ(control.loadState(), -1);
    EXPECT_EQ(control.FrameCount(), 3);
    control.SetAction(1);
    EXPECT_EQ(control.Action(), 0);
    // Gives a timer a chance to fire, had one been started. Current frame -1 means that no frame
    // has been shown.
    QTest::qWait(50);
    EXPECT_EQ(control.CurrentFrame(), -1);
}

// A still PNG and a playing APNG in a window: pixels of two different frames.
TEST(PngAnimation, ShownInAWindow)
{
    // Declared before its children, so they are destroyed first and leave its child list. In the
    // other order the window would try to delete objects on the stack.
    QWidget window;
    window.resize(100, 50);
    png still(&window), moving(&window);
    still.move(0, 0);
    moving.move(50, 0);
    still.SetStretch(4);
    moving.SetStretch(4);
    ASSERT_TRUE(still.LoadPicture_Stream(solidPng(8, 8, 0, 0, 255)));
    ASSERT_TRUE(moving.LoadPicture_Stream(threeColours(0, 60)));
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    ASSERT_TRUE(waitLoaded(moving));

    // Collects colours over many polls, since one grab shows a single frame and two polls can hit
    // the same one.
    std::set<QRgb> seen;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            const QImage shot = window.grab().toImage();
            EXPECT_EQ(shot.pixel(4, 4), qRgb(0, 0, 255));
            // Alpha is forced to 255 so that the pixel compares equal to qRgb values. Point (52,
            // 2) lies inside the 4×4 animation placed at x = 50.
            seen.insert(shot.pixel(52, 2) | 0xFF000000u);
            return seen.count(qRgb(255, 0, 0)) && seen.count(qRgb(0, 255, 0));
        },
        3000));
}

// Mirrored is drawn exactly once: while frames load, once loading ends held still, and
// when a frame fails to load and the animation is given up.
TEST(PngAnimation, MirroredOnceWhateverTheState)
{
    // A 2×1 default image, red then blue, and a second frame that is whole or damaged.
    const QByteArray redBlue = compress(packImage({255, 0, 0, 255, 0, 0, 255, 255}, 2, 1, 8, 6, false));
    const auto animation = [&](bool damaged) {
        // The damaged frame keeps a well-formed chunk, but its five bytes do not inflate to an
        // image, so the failure comes when the frame is decoded.
        const QByteArray second = damaged ? QByteArray("\x78\x9c\xff\xff\xff", 5) : solidRgba(2, 1, 0, 255, 0, 255);
        return signature() + chunk("IHDR", ihdrData(2, 1, 8, 6)) + actl(2, 0) + fctl(0, 2, 1, 0, 0, 1, 10) +
               chunk("IDAT", redBlue) + fctl(1, 2, 1, 0, 0, 1, 10) + fdat(2, second) + iend();
    };
    // Grabs the drawn widget and not the canvas, so it sees mirroring wherever it is applied, in
    // the canvas or in painting.
    const auto leftPixel = [](png &control) { return control.grab().toImage().pixel(0, 0); };
    // The image is red then blue, so mirroring once puts blue on the left; mirroring twice would
    // bring red back.
    const QRgb blue = qRgb(0, 0, 255);

    for (const bool damaged : {false, true}) {
        png control;
        QObject::connect(&control, &png::FinishedLoadingAnimation, [](int, bool *start) { *start = false; });
        control.SetStretch(4);
        control.SetMirrored(1);
        ASSERT_TRUE(control.LoadPicture_Stream(animation(damaged)));
        EXPECT_EQ(leftPixel(control), blue) << "while loading, damaged " << damaged;
        ASSERT_TRUE(waitLoaded(control));
        // With the second frame lost, the control goes on as a still image of one frame, and the
        // mirroring must survive that change.
        EXPECT_EQ(control.FrameCount(), damaged ? 1 : 2);
        EXPECT_EQ(leftPixel(control), blue) << "loaded, damaged " << damaged;
    }
}
