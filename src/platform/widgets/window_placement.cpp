/*
 * Computes where a window's frame may lie and applies that at two moments. Before the first show,
 * placeNewWindow works with an estimated frame; once the window is on show, keepFrameOnScreen
 * repeats the fit with the measured one. Both leave the arithmetic to placedFrame, which touches
 * no widget.
 */
#include "window_placement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace Windows {

namespace {

// A window manager's title bar and borders, as most draw them.
constexpr QMargins kDecoration(4, 30, 4, 4);

QScreen *screenFor(const QWidget *window, const QWidget *owner)
{
    if (owner && owner->isVisible())
        if (QScreen *screen = owner->window()->screen())
            return screen;
    if (QScreen *screen = window->screen())
        return screen;
    return QGuiApplication::primaryScreen();
}

} // namespace

QRect placedFrame(const QRect &frame, const QRect &owner, const QRect &available, bool keepDesigned)
{
    // Cutting the size down first also keeps the clamps below valid: their upper bound can then
    // not fall under the lower one.
    QRect placed(QPoint(0, 0), frame.size().boundedTo(available.size()));
    if (keepDesigned)
        placed.moveTopLeft(frame.topLeft());
    else
        placed.moveCenter(owner.isValid() ? owner.center() : available.center());
    // QRect::right() is the last pixel inside, hence the + 1: on a screen from 0 to 1919 a frame
    // 800 wide may start at 1120 at most.
    placed.moveLeft(std::clamp(placed.left(), available.left(), available.right() - placed.width() + 1));
    placed.moveTop(std::clamp(placed.top(), available.top(), available.bottom() - placed.height() + 1));
    return placed;
}

void makeOwned(QWidget *window)
{
    if (!window->parentWidget() || window->windowType() != Qt::Window)
        return;
    Qt::WindowFlags flags = window->windowFlags();
    // Without explicit hints Qt chooses the buttons by window type, and a dialog would lose
    // minimise and maximise.
    if (!flags.testFlag(Qt::FramelessWindowHint) && !flags.testFlag(Qt::CustomizeWindowHint))
        flags |= Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint
            | Qt::WindowCloseButtonHint;
    // setWindowFlags hides a visible window, so this belongs before the first show.
    window->setWindowFlags((flags & ~Qt::WindowType_Mask) | Qt::Dialog);
}

void placeNewWindow(QWidget *window, QWidget *owner)
{
    QScreen *screen = screenFor(window, owner);
    if (!window->isWindow() || !screen)
        return;
    const QMargins decoration = window->windowFlags().testFlag(Qt::FramelessWindowHint) ? QMargins() : kDecoration;
    // geometry() is the client area alone: 800 x 600 becomes a frame of 808 x 634.
    const QRect frame = window->geometry().marginsAdded(decoration);
    const QRect ownerFrame = owner && owner->isVisible() ? owner->window()->frameGeometry() : QRect();
    // A window that moved itself before it was shown keeps its own place when it fits.
    const QRect placed = placedFrame(QRect(window->pos(), frame.size()), ownerFrame, screen->availableGeometry(),
                                     window->testAttribute(Qt::WA_Moved));
    // Taking the same margins off again gives the old client size unless the screen cut the frame.
    const QSize client = placed.size().shrunkBy(decoration);
    if (client != window->size())
        window->resize(client);
    window->move(placed.topLeft());
}

void keepFrameOnScreen(QWidget *window)
{
    QScreen *screen = window->screen();
    if (!screen || !window->isVisible() || window->isMaximized() || window->isFullScreen())
        return;
    const QRect frame = window->frameGeometry();
    const QRect placed = placedFrame(frame, QRect(), screen->availableGeometry(), true);
    // resize() takes the client size, so only the overrun is taken off: a frame 1100 high with
    // 1040 available makes the client 60 lower.
    if (placed.size() != frame.size())
        window->resize(window->size() - (frame.size() - placed.size()));
    if (placed.topLeft() != frame.topLeft())
        window->move(placed.topLeft());
}

} // namespace Windows
