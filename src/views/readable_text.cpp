/*
 * Finds the size at which a cell's text is drawn and enlarges the cell where that falls below
 * ReadablePixels. keepTextReadable measures each cell with drawnTextPixels and asks readableSize
 * how much room the text needs. Sizes are compared in pixels and turned into twips for the grid.
 */
#include "readable_text.h"

#include "platform/grid/flex_grid_delegate.h"
#include "platform/line_ends.h"
#include "platform/twips.h"

#include <QFontMetrics>
#include <algorithm>

namespace views {

namespace {

QRect cellArea(const platform::FlexGrid &grid, int row, int col)
{
    return QRect(0, 0, platform::twipsToPixels(grid.ColWidth(col)), platform::twipsToPixels(grid.RowHeight(row)));
}

bool merged(const platform::FlexGrid &grid, int row, int col)
{
    return grid.MergeCells() && (grid.MergeRow(row) || grid.MergeCol(col));
}

// The cell size, in pixels, that holds the text's lines at the readable size: the
// grid's insets (one pixel before, two after) and one pixel of air each way.
QSize readableSize(const platform::FlexGrid &grid, const QString &text)
{
    QFont font = grid.font();
    font.setPixelSize(ReadablePixels);
    const QFontMetrics metrics(font);
    const QStringList lines = platform::withLineFeeds(text).split(QLatin1Char('\n'));
    int widest = 0;
    for (const QString &line : lines)
        widest = std::max(widest, metrics.horizontalAdvance(line));
    // At most 11 pixels a line, so two lines need no more than 2 * 11 + 5 = 27.
    const int lineHeight = std::min(metrics.lineSpacing(), ReadablePixels + 1);
    return {widest + 5, lineHeight * int(lines.size()) + 5};
}

} // namespace

int drawnTextPixels(const platform::FlexGrid &grid, int row, int col)
{
    const QRect area = cellArea(grid, row, col);
    // A hidden row or column has no size, and a merged cell's own size says nothing about the room
    // its text has.
    if (grid.TextMatrix(row, col).isEmpty() || area.isEmpty() || merged(grid, row, col))
        return 0;
    return QFontInfo(platform::layoutCellText(grid, row, col, area).font).pixelSize();
}

void keepTextReadable(platform::FlexGrid &grid)
{
    for (int row = 0; row < grid.Rows(); ++row)
        for (int col = 0; col < grid.Cols(); ++col) {
            const int drawn = drawnTextPixels(grid, row, col);
            if (drawn == 0 || drawn >= ReadablePixels)
                continue;
            const QSize needed = readableSize(grid, grid.TextMatrix(row, col));
            // Sizes only grow, so room made for an earlier cell is not taken back; later cells are
            // measured in the enlarged column.
            if (platform::twipsToPixels(grid.ColWidth(col)) < needed.width())
                grid.setColWidth(col, platform::pixelsToTwips(needed.width()));
            if (platform::twipsToPixels(grid.RowHeight(row)) < needed.height())
                grid.setRowHeight(row, platform::pixelsToTwips(needed.height()));
        }
}

} // namespace views
