#pragma once
// Places of controls kept in twips, as designed: the frames and
// markers are placed by twips offsets, and a round trip through whole pixels would
// shift them by a pixel.

#include <QRect>
#include <QWidget>

namespace shell::twips {

// The control's place in twips; controls placed by pixels read back from pixels.
QRect place(const QWidget *w);
void setPlace(QWidget *w, const QRect &twips);
inline void setPlace(QWidget *w, int left, int top, int width, int height)
{
    setPlace(w, QRect(left, top, width, height));
}
void move(QWidget *w, int left, int top);
inline void setLeft(QWidget *w, int left) { move(w, left, place(w).top()); }

// Whether a screen point lies on the control's twips place, corners converted to
// pixels with halves to the even number and moved by its container's screen origin,
// edges included. Only the place counts: neither clipping nor what lies on top.
bool underCursor(const QWidget *w, const QPoint &cursor);

} // namespace shell::twips
