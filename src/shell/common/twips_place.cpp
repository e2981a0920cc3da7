/*
 * Keeps a widget's design rectangle in twips as a dynamic property beside its pixel geometry.
 * setPlace writes both, and place believes the property only while it still converts to the
 * current geometry; otherwise it works back from the pixels.
 */
#include "twips_place.h"

#include "platform/twips.h"

#include <QVariant>
#include <cmath>

namespace shell::twips {

namespace {

const char *const Property = "twipsPlace";

QRect toPixels(const QRect &t)
{
    using platform::twipsToPixels;
    return {twipsToPixels(t.left()), twipsToPixels(t.top()), twipsToPixels(t.width()), twipsToPixels(t.height())};
}

} // namespace

QRect place(const QWidget *w)
{
    // Another window may have moved the control by pixels since: then the pixels count.
    const QVariant kept = w->property(Property);
    if (kept.isValid() && toPixels(kept.toRect()) == w->geometry())
        return kept.toRect();
    using platform::pixelsToTwips;
    return {pixelsToTwips(w->x()), pixelsToTwips(w->y()), pixelsToTwips(w->width()), pixelsToTwips(w->height())};
}

void setPlace(QWidget *w, const QRect &t)
{
    w->setProperty(Property, t);
    w->setGeometry(toPixels(t));
}

void move(QWidget *w, int left, int top)
{
    // Starting from the kept twips preserves the exact size, which pixels could not give back.
    QRect t = place(w);
    t.moveTo(left, top);
    setPlace(w, t);
}

bool underCursor(const QWidget *w, const QPoint &cursor)
{
    // In the default rounding mode 2.5 gives 2 and 3.5 gives 4.
    auto pixels = [](int twips) { return int(std::nearbyint(double(twips) / platform::TwipsPerPixel)); };
    const QRect t = place(w);
    const QWidget *container = w->parentWidget();
    const QPoint topLeft = container->mapToGlobal(QPoint(pixels(t.left()), pixels(t.top())));
    // left + width is used because QRect::right() is one less than that.
    const QPoint bottomRight = container->mapToGlobal(QPoint(pixels(t.left() + t.width()), pixels(t.top() + t.height())));
    return topLeft.x() <= cursor.x() && cursor.x() <= bottomRight.x() && topLeft.y() <= cursor.y()
           && cursor.y() <= bottomRight.y();
}

} // namespace shell::twips
