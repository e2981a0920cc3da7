/*
 * Keeps a widget's place in twips as a property beside its pixel geometry, so that repeated moves
 * do not build up rounding. The kept place wins over the real geometry: after setPlace, a plain
 * QWidget::move goes unseen here.
 */
#include "twips_place.h"

#include "platform/twips.h"

#include <QVariant>

namespace shell::twips {

namespace {
const char *const Property = "twipsPlace";
}

QRect place(const QWidget *w)
{
    const QVariant kept = w->property(Property);
    if (kept.isValid())
        return kept.toRect();
    using platform::pixelsToTwips;
    return {pixelsToTwips(w->x()), pixelsToTwips(w->y()), pixelsToTwips(w->width()), pixelsToTwips(w->height())};
}

void setPlace(QWidget *w, const QRect &t)
{
    using platform::twipsToPixels;
    w->setProperty(Property, t);
    w->setGeometry(twipsToPixels(t.left()), twipsToPixels(t.top()), twipsToPixels(t.width()), twipsToPixels(t.height()));
}

void move(QWidget *w, int left, int top)
{
    QRect t = place(w);
    t.moveTo(left, top);
    setPlace(w, t);
}

} // namespace shell::twips
