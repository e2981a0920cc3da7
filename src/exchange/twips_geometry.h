#pragma once
// Control positions of the exchange windows, given in twips as the windows were laid out.

#include "platform/twips.h"

#include <QWidget>

namespace exchange {

inline void place(QWidget *w, int left, int top, int width, int height)
{
    using platform::twipsToPixels;
    w->setGeometry(twipsToPixels(left), twipsToPixels(top), twipsToPixels(width), twipsToPixels(height));
}

} // namespace exchange
