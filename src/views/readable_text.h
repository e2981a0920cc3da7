#pragma once
// A grid draws a cell's text smaller where it does not fit the cell. Below about
// 10 pixels Chinese names can no longer be read: these grids grow the cell instead.

#include "platform/grid/flex_grid.h"

namespace views {

constexpr int ReadablePixels = 10;

// The pixel size the text of a cell is drawn at in the cell's present size (0 for an
// empty, hidden or merged header cell, which is drawn across its neighbours).
int drawnTextPixels(const platform::FlexGrid &grid, int row, int col);

// Widens the columns and heightens the rows whose text would be drawn below
// ReadablePixels, just enough for it to be drawn at that size at least.
void keepTextReadable(platform::FlexGrid &grid);

} // namespace views
