#pragma once
// Small services many windows share: keeping a window above all others, fitting
// grid columns to their text, and the cursor point the hover timers read.

#include <QPoint>

class QWidget;
namespace platform {
class FlexGrid;
}

namespace 移动窗体 {

struct PointAPI {
    int x = 0;
    int y = 0;
};

// The cursor's screen position.
PointAPI ReadCursorPos();

// Puts the window into the topmost band without changing its place and size; it
// opens or stays active as any other window would.
void MakeTopmost(QWidget *window);

// Sets each visible column to its widest text (header row included), measured in
// the grid's font, plus the extra width and 250 twips. Hidden columns stay hidden.
void AutoFitColumns(QWidget *window, platform::FlexGrid *grid, double extraTwips = 0);

} // namespace 移动窗体
