/*
 * Turns twip measurements into widget geometry and builds grids that share one font and white
 * lines, differing only in the colours of the given look.
 */
#include "window_parts.h"

#include "platform/fonts.h"
#include "platform/twips.h"

namespace views {

void place(QWidget *w, int left, int top, int width, int height)
{
    using platform::twipsToPixels;
    w->setGeometry(twipsToPixels(left), twipsToPixels(top), twipsToPixels(width), twipsToPixels(height));
}

platform::FlexGrid *newGrid(QWidget *parent, const QString &name, int left, int top, int width, int height,
                            const GridLook &look)
{
    // The parent widget owns the grid and deletes it with its other children.
    auto *g = new platform::FlexGrid(parent);
    g->setObjectName(name);
    g->move(platform::twipsToPixels(left), platform::twipsToPixels(top));
    // Only the position is converted to pixels above; the size goes to the grid's own setters as
    // given.
    g->setWidth(width);
    g->setHeight(height);
    g->setFont(platform::uiFont(QStringLiteral("宋体"), 9));
    g->setBackColor(look.cells);
    g->setBackColorFixed(look.fixedCells);
    g->setForeColorFixed(0xFFFFFF);
    g->setGridColor(0xFFFFFF);
    g->setGridColorFixed(0xFFFFFF);
    g->setBackColorBkg(look.background);
    return g;
}

} // namespace views
