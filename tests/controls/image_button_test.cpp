/*
 * Drives the Command button with synthetic mouse events and reads its state back from rendered
 * pixels and recorded signals. The fixture gives it a face picture with one colour per state, so
 * the centre pixel tells which cell was drawn and the corner pixel which frame. Hover also depends
 * on the real cursor position, which the button polls, so those tests move the cursor and keep the
 * event loop running. The remaining tests cover font height, caption offset and saving to a
 * property bag.
 */
#include "controls/image_button.h"
#include "platform/fonts.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCursor>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>

namespace {

const QRgb kNormal = qRgb(255, 0, 0), kHover = qRgb(0, 255, 0), kPressed = qRgb(0, 0, 255);

// Three solid cells, normal red, hover green, pressed blue, and a wider tail that
// must never be drawn.
QImage solidCells()
{
    // The cells take columns 0 to 47, and the black tail the 16 columns from 48.
    QImage image(64, 16, QImage::Format_RGB32);
    image.fill(Qt::black);
    const QRgb cells[] = {kNormal, kHover, kPressed};
    for (int cell = 0; cell < 3; ++cell)
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
                image.setPixel(cell * 16 + x, y, cells[cell]);
    return image;
}

// Converting to RGB32 gives opaque pixels that compare directly with qRgb values.
QImage shot(Command &button) { return button.grab().toImage().convertToFormat(QImage::Format_RGB32); }

QRgb centre(Command &button) { return shot(button).pixel(button.width() / 2, button.height() / 2); }

// The held argument is the button state after the event, as Qt defines it: a press includes its
// own button, a release does not. sendEvent returns after delivery, so callers can check the
// result at once.
void send(Command &button, QEvent::Type type, Qt::MouseButton which, QPoint at,
          Qt::MouseButtons held = Qt::NoButton)
{
    QMouseEvent event(type, at, button.mapToGlobal(at), which, held, Qt::NoModifier);
    QApplication::sendEvent(&button, &event);
}

void press(Command &button, Qt::MouseButton which)
{
    send(button, QEvent::MouseButtonPress, which, {10, 10}, which);
}

void release(Command &button, Qt::MouseButton which)
{
    send(button, QEvent::MouseButtonRelease, which, {10, 10});
}

// The window has to be exposed before a test starts. At 60 by 24 the centre is (30, 12), and
// points such as (200, 10) lie outside.
struct ButtonFixture : ::testing::Test {
    ButtonFixture()
    {
        button.SetBackImage(solidCells());
        button.resize(60, 24);
        button.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&button));
    }
    Command button;
};

TEST(CommandFont, CaptionHeightFromPointsAndDpi)
{
    // The heights fit points rounded to a whole number first, halves to the even one, then scaled
    // by dpi / 72 and rounded again. 10.5 becomes 10, and 10 * 96 / 72 = 13.3 gives -13; without
    // the first step it would be -14. 11.5 becomes 12 and gives -16.
    const struct {
        double points;
        int dpi, height;
    } cases[] = {{9, 96, -12}, {10.5, 96, -13}, {11.5, 96, -16}, {8, 96, -11}, {9, 120, -15}};
    for (const auto &c : cases)
        EXPECT_EQ(Command::CaptionFontHeight(c.points, c.dpi), c.height) << c.points << " " << c.dpi;
}

TEST(CommandFont, DefaultFacesAreThreeCells)
{
    Command button;
    EXPECT_EQ(button.BackImage().size(), QSize(48, 16));
}

TEST_F(ButtonFixture, LeftPressShowsThirdCellAndClicks)
{
    QSignalSpy clicks(&button, &Command::Click);
    EXPECT_EQ(centre(button), kNormal);
    press(button, Qt::LeftButton);
    const QImage pressed = shot(button);
    // Point (30, 12) shows the face and (0, 0) the frame; they are checked apart because a right
    // press changes just the frame.
    EXPECT_EQ(pressed.pixel(30, 12), kPressed);
    EXPECT_EQ(pressed.pixel(0, 0), qRgb(162, 208, 255)) << "pressed frame";
    release(button, Qt::LeftButton);
    EXPECT_EQ(centre(button), kNormal);
    EXPECT_EQ(shot(button).pixel(0, 0), qRgb(222, 222, 222)) << "normal frame";
    EXPECT_EQ(clicks.size(), 1);
}

TEST_F(ButtonFixture, RightClickFramesButRaisesNoClick)
{
    QSignalSpy clicks(&button, &Command::Click);
    QSignalSpy downs(&button, &Command::MouseDown);
    press(button, Qt::RightButton);
    const QImage pressed = shot(button);
    EXPECT_EQ(pressed.pixel(30, 12), kNormal);
    EXPECT_EQ(pressed.pixel(0, 0), qRgb(162, 208, 255));
    release(button, Qt::RightButton);
    EXPECT_EQ(clicks.size(), 0);
    ASSERT_EQ(downs.size(), 1);
    // The first MouseDown argument is the button number, 2 for the right one.
    EXPECT_EQ(downs[0][0].toInt(), 2);
}

TEST_F(ButtonFixture, ReleaseOutsideIsNoClick)
{
    QSignalSpy clicks(&button, &Command::Click);
    press(button, Qt::LeftButton);
    send(button, QEvent::MouseButtonRelease, Qt::LeftButton, {200, 10});
    EXPECT_EQ(clicks.size(), 0);
}

TEST_F(ButtonFixture, DoubleClickPressesAgainButClicksOnce)
{
    QSignalSpy clicks(&button, &Command::Click);
    QSignalSpy downs(&button, &Command::MouseDown);
    press(button, Qt::LeftButton);
    release(button, Qt::LeftButton);
    // Qt delivers the second press of a double click as this event in place of a MouseButtonPress.
    // It must count as a press, giving two MouseDown signals, but the release after it must not
    // add a second Click.
    send(button, QEvent::MouseButtonDblClick, Qt::LeftButton, {10, 10}, Qt::LeftButton);
    EXPECT_EQ(centre(button), kPressed);
    release(button, Qt::LeftButton);
    EXPECT_EQ(clicks.size(), 1);
    EXPECT_EQ(downs.size(), 2);
}

TEST_F(ButtonFixture, HoverUntilTheCursorPollFindsItGone)
{
    QSignalSpy outs(&button, &Command::MouseOut);
    // Both steps are needed: the sent move event starts the hover, and the real cursor position
    // keeps the poll from ending it.
    QCursor::setPos(button.mapToGlobal(QPoint(10, 10)));
    send(button, QEvent::MouseMove, Qt::NoButton, {10, 10});
    EXPECT_EQ(centre(button), kHover);
    EXPECT_EQ(shot(button).pixel(0, 0), qRgb(196, 225, 255)) << "hover frame";

    // Pressed and released while hovering: back to the hover face.
    press(button, Qt::LeftButton);
    release(button, Qt::LeftButton);
    EXPECT_EQ(centre(button), kHover);
    button.SetCaption("");
    EXPECT_EQ(centre(button), kNormal) << "a new caption shows the normal face";

    // Waiting runs the event loop, so the poll can fire while the cursor is still inside.
    QTest::qWait(250);
    EXPECT_EQ(outs.size(), 0) << "the cursor is still over the button";
    // No leave event is sent here, so MouseOut has to come from the poll noticing the new
    // position.
    QCursor::setPos(button.mapToGlobal(QPoint(200, 200)));
    EXPECT_TRUE(outs.wait(1000));
    EXPECT_EQ(centre(button), kNormal);
}

// The hover face takes no press: a click at once, between the cursor polls or a quarter
// of a second after the pointer came onto the button is a click, and so is one whose
// pointer the poll last saw outside (it came back before the next poll).
TEST_F(ButtonFixture, PressRightAfterTheHoverClicks)
{
    QSignalSpy clicks(&button, &Command::Click);
    const QPoint away = button.mapToGlobal(QPoint(200, 200));
    const QPoint onto = button.mapToGlobal(QPoint(10, 10));
    const struct {
        int delayMs;
        bool cursorSeenOutside;
    } cases[] = {{0, false}, {120, false}, {250, false}, {250, true}};
    for (const auto &c : cases) {
        QCursor::setPos(away); // the poll ends the last case's hover
        // Waits in steps of 20 ms, up to a second, until the normal face is back, so that a case
        // does not start in the hover of the one before.
        for (int waited = 0; centre(button) != kNormal && waited < 1000; waited += 20)
            QTest::qWait(20);
        // The spy keeps counting over all cases, so each is judged by the increase.
        const qsizetype before = clicks.size();
        QCursor::setPos(onto);
        send(button, QEvent::MouseMove, Qt::NoButton, {10, 10});
        ASSERT_EQ(centre(button), kHover) << c.delayMs;
        // The cursor leaves without a mouse event, which the button can learn of just through its
        // poll; the press that follows must still click.
        if (c.cursorSeenOutside)
            QCursor::setPos(away);
        QTest::qWait(c.delayMs);
        press(button, Qt::LeftButton);
        release(button, Qt::LeftButton);
        EXPECT_EQ(clicks.size(), before + 1) << c.delayMs << (c.cursorSeenOutside ? " seen outside" : "");
    }
}

// The dark caption pixels' bounding box inside the frame.
QRect captionBox(const QImage &image)
{
    // Uniting with a null rectangle gives the other one, so the box starts at the first dark
    // pixel. The outermost pixels are skipped to keep the frame out of it.
    QRect box;
    for (int y = 1; y < image.height() - 1; ++y)
        for (int x = 1; x < image.width() - 1; ++x)
            if (qGray(image.pixel(x, y)) < 128)
                box |= QRect(x, y, 1, 1);
    return box;
}

TEST(CommandCaption, PressedCaptionMovesTwoPixels)
{
    Command button;
    // An all-white face leaves the caption as the dark part inside the frame.
    QImage white(48, 16, QImage::Format_RGB32);
    white.fill(Qt::white);
    button.SetBackImage(white);
    button.resize(100, 30);
    button.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&button));
    button.SetCaption("自 动 排 课");
    const QRect normal = captionBox(shot(button));
    ASSERT_FALSE(normal.isEmpty());
    press(button, Qt::LeftButton);
    // Equal rectangles mean the caption moved by two pixels both ways and kept its size.
    EXPECT_EQ(captionBox(shot(button)), normal.translated(2, 2));
}

TEST(CommandSettings, SavedAndReloaded)
{
    Command fresh;
    platform::PropertyBag defaults;
    fresh.WriteProperties(defaults);
    EXPECT_EQ(defaults.values().keys(), QStringList{"BackImage"}) << "only the picture by default";

    Command saved;
    saved.SetCaption("取消排课");
    saved.SetForeColor(0x0000FF);
    QFont bold = platform::uiFont("黑体", 12, true);
    saved.SetFont(bold);
    saved.SetBackImage(solidCells());
    platform::PropertyBag bag;
    saved.WriteProperties(bag);

    Command loaded;
    loaded.ReadProperties(bag);
    EXPECT_EQ(loaded.Caption(), "取消排课");
    EXPECT_EQ(loaded.ForeColor(), 0x0000FFu);
    EXPECT_EQ(loaded.Font(), bold);
    EXPECT_TRUE(loaded.captionFont().bold());
    EXPECT_EQ(loaded.BackImage(), solidCells());

    Command withoutPicture;
    // The bag has no BackImage entry, so reading it must not clear the picture the button started
    // with.
    withoutPicture.ReadProperties(platform::PropertyBag({{"Caption", "确定"}}));
    EXPECT_EQ(withoutPicture.BackImage(), fresh.BackImage()) << "keeps its default picture";
}

} // namespace
