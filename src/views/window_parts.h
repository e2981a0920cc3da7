#pragma once
// Placing controls in twips and making the grids of the views' smaller windows.

#include "platform/grid/flex_grid.h"

class QWidget;

namespace views {

void place(QWidget *w, int left, int top, int width, int height); // twips

struct GridLook {
    platform::ColorRef cells, fixedCells, background;
};
constexpr GridLook DarkGridOnWhite{0xFFFFFF, 0x404040, 0xFFFFFF};
constexpr GridLook DarkGridOnDark{0xFFFFFF, 0x404040, 0x404040};
constexpr GridLook EntryGrid{0xE0E0E0, 0x808080, 0xFFFFFF};

// A named grid at a place in twips: 宋体 9 pt, white text in fixed cells, white lines.
platform::FlexGrid *newGrid(QWidget *parent, const QString &name, int left, int top, int width, int height,
                            const GridLook &look);

} // namespace views
