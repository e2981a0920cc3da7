#pragma once
// Whose a window is and where it opens: owned windows stay over their owner, and
// every window opens over its owner and wholly on the screen.

#include <QMargins>
#include <QRect>

class QWidget;

namespace Windows {

// The frame a window of `frame` size gets: centred on `owner` (the screen's centre when
// there is no owner), or at `designed` when the window placed itself; then moved (and,
// only when larger than the screen, shrunk) into `available`.
QRect placedFrame(const QRect &frame, const QRect &owner, const QRect &available, bool keepDesigned);

// Makes a window that has an owner a dialog window of it, so that the window manager
// keeps it above the owner and minimises it with the owner (X11 window managers are
// told the owner of dialog windows only). Its frame and buttons stay as they were.
void makeOwned(QWidget *window);

// Places a window that is about to be shown for the first time. The window manager's
// frame is not known before the window is shown: a decorated window is given room for
// a title bar and borders.
void placeNewWindow(QWidget *window, QWidget *owner);

// Once the window manager has framed a window that is on show: a frame that reaches
// past the screen (a title bar taller than the room given for it) is moved, and only
// when larger than the screen shrunk, back onto it.
void keepFrameOnScreen(QWidget *window);

} // namespace Windows
