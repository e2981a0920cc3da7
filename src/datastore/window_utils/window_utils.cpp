#include "window_utils.h"

#include "platform/grid/flex_grid.h"
#include "platform/line_ends.h"
#include "platform/twips.h"

#include <QCursor>
#include <QFontMetrics>
#include <QWidget>

namespace 移动窗体 {

PointAPI ReadCursorPos()
{
    const QPoint p = QCursor::pos();
    return {p.x(), p.y()};
}

void MakeTopmost(QWidget *window)
{
    if (!window)
        return;
    const bool visible = window->isVisible();
    const QRect geometry = window->geometry();
    const bool placed = window->testAttribute(Qt::WA_Moved);
    // Changing window flags hides the window; show it again where it was. The window
    // keeps its activation: a topmost dialog the user opened takes the keyboard.
    window->setWindowFlag(Qt::WindowStaysOnTopHint, true);
    window->setGeometry(geometry);
    // A window made topmost before it was shown is still to be placed over its owner.
    window->setAttribute(Qt::WA_Moved, placed);
    if (visible)
        window->show();
}

void AutoFitColumns(QWidget *, platform::FlexGrid *grid, double extraTwips)
{
    if (!grid)
        return;
    // Measured in the grid's own font: the text is drawn in it, not in the window's.
    const QFontMetrics metrics(grid->font());
    for (int col = 0; col < grid->Cols(); ++col) {
        if (grid->ColWidth(col) == 0)
            continue;
        int widest = 0;
        for (int row = 0; row < grid->Rows(); ++row) {
            const QString text = platform::withLineFeeds(grid->TextMatrix(row, col));
            for (const QString &line : text.split(QLatin1Char('\n')))
                widest = std::max(widest, platform::pixelsToTwips(metrics.horizontalAdvance(line)));
        }
        grid->setColWidth(col, static_cast<int>(widest + extraTwips + 250));
    }
}

} // namespace 移动窗体
