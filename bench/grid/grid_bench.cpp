// The whole-school view in the grid control: 60 classes × 40 periods, every lesson
// cell with a text colour, two merged header rows, fitted and fixed sizes. Prints
// `name value unit` lines: the time to fill, to paint, and both, over repeated runs.

#include "../bench_stats.h"
#include "platform/grid/flex_grid.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int Classes = 60;
constexpr int Days = 5;
constexpr int Periods = 8;
constexpr int Runs = 20;

const char *const Weekdays[] = {"星期一", "星期二", "星期三", "星期四", "星期五"};
const char *const Subjects[] = {"语文", "数学", "英语", "物理", "化学", "生物", "政治", "历史", "地理", "体育"};
const platform::ColorRef Colours[] = {0x80000008, 0x00C000, 0x0080FF, 0xFFFF00, 0xFF8080, 0x4922BF};

// Lets main tell a run that really painted from one whose measured time holds no painting.
class PaintCounter : public QObject {
public:
    int paints = 0;
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        // False passes the event on; true would swallow it and the viewport would never draw.
        return false;
    }
};

// Rebuilds the whole view for one run. The run number shifts the subjects by one, so each lesson
// cell gets a different text from the one the previous run gave it.
void fill(platform::FlexGrid &grid, int run)
{
    grid.Clear();
    grid.setCols(Days * Periods + 2);
    grid.setRows(Classes + 2);
    for (int d = 1; d <= Days; ++d)
        for (int p = 1; p <= Periods; ++p) {
            // Columns 0 and 1 hold the row headings: day 1, period 1 lands in column 2, and day 5,
            // period 8 in 4 * 8 + 8 + 1 = 41, the last of the 42.
            const int col = (d - 1) * Periods + p + 1;
            grid.setTextMatrix(0, col, QString::fromUtf8(Weekdays[d - 1]));
            grid.setTextMatrix(1, col, QString::number(p));
        }
    grid.setMergeCells(1);
    grid.setMergeRow(0, true);
    for (int c = 0; c < Classes; ++c) {
        const int row = c + 2;
        // For c = 25 the row is 27, the grade 高二 and the class 高6班, from 25 % 20 + 1.
        grid.setTextMatrix(row, 0, QString::fromUtf8(c < 20 ? "高一" : c < 40 ? "高二" : "高三"));
        grid.setTextMatrix(row, 1, QStringLiteral("高%1班").arg(c % 20 + 1));
        for (int col = 2; col < grid.Cols(); ++col) {
            grid.setTextMatrix(row, col, QString::fromUtf8(Subjects[(c + col + run) % 10]));
            // The colour setter takes no position but acts on the current cell, so row and column
            // must be set first.
            grid.setRow(row);
            grid.setCol(col);
            grid.setCellForeColor(Colours[(c * 7 + col) % 6]);
        }
    }
    // Rows 0 and 1 get the same text because merging joins neighbouring cells whose texts are
    // equal.
    grid.setTextMatrix(0, 0, QStringLiteral("总  课\r\n\r\n程  表"));
    grid.setTextMatrix(1, 0, QStringLiteral("总  课\r\n\r\n程  表"));
    grid.setTextMatrix(0, 1, QStringLiteral("星 期"));
    grid.setTextMatrix(1, 1, QStringLiteral("节 次"));
    grid.setMergeCol(0, true);
    grid.AutoSize(0, 1);
    grid.setColAlignment(-1, platform::FlexGrid::AlignCenterCenter);
    grid.setFixedRows(2);
    // Row -1 stands for all rows, so the height of row 1 has to be set afterwards or it would be
    // overwritten.
    grid.setRowHeight(-1, 480);
    grid.setRowHeight(1, 300);
    for (int col = 2; col < grid.Cols(); ++col)
        grid.setColWidth(col, 420);
    grid.setWordWrap(true);
}

} // namespace

int main(int argc, char **argv)
{
    // QApplication picks its platform plugin while it is constructed, so the default must be in
    // place before; a value set by the caller is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    platform::FlexGrid grid;
    grid.resize(1280, 800);
    grid.show();
    QCoreApplication::processEvents();
    PaintCounter counter;
    // A scroll area receives its paint events on the viewport, so the filter belongs there and not
    // on the grid.
    grid.viewport()->installEventFilter(&counter);

    std::vector<double> fills, paints, totals;
    for (int run = 0; run < Runs; ++run) {
        QElapsedTimer timer;
        timer.start();
        fill(grid, run);
        // Both readings count from the same start: 30 ms here and 50 ms after the events give 20
        // ms of painting and 50 ms in total.
        const double filled = timer.nsecsElapsed() / 1e6;
        const int before = counter.paints;
        QCoreApplication::processEvents();
        const double shown = timer.nsecsElapsed() / 1e6;
        // Without a paint event the second reading would time an idle event loop, so the benchmark
        // fails instead.
        if (counter.paints == before) {
            std::fprintf(stderr, "run %d: the grid was not painted\n", run);
            return 1;
        }
        fills.push_back(filled);
        paints.push_back(shown - filled);
        totals.push_back(shown);
    }
    std::printf("grid_cells %d cells\n", Classes * Days * Periods);
    std::printf("grid_first_fill_and_show %.2f ms\n", totals.front());
    std::printf("grid_fill_median %.2f ms\n", bench::median(fills));
    std::printf("grid_paint_median %.2f ms\n", bench::median(paints));
    std::printf("grid_fill_and_show_median %.2f ms\n", bench::median(totals));
    std::printf("grid_fill_and_show_max %.2f ms\n", *std::max_element(totals.begin(), totals.end()));
    return 0;
}
