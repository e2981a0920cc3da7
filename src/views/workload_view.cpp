/*
 * Lays the collected workload out in the grid: two heading rows, then one row per teacher with the
 * name first and the total last. Text goes in before sizing, since the final column widths depend
 * on what the cells need to stay readable.
 */
#include "workload_view.h"

#include "datastore/window_utils/window_utils.h"
#include "platform/twips.h"
#include "readable_text.h"
#include "view_support.h"
#include "workload.h"

#include <QWidget>
#include <algorithm>
#include <cmath>

namespace views {

void drawWorkload(QWidget &window, platform::FlexGrid &g, bool withSubject)
{
    // Converted because the column widths computed from it below are in twips.
    const int windowWidth = platform::pixelsToTwips(window.width());
    g.Clear();
    try {
        const Workload w = teacherWorkload(withSubject);
        if (w.days == 0)
            return;
        // The total's column. With 5 days of 8 periods it is 41, after the name in column 0 and
        // the periods in 1 to 40.
        const int last = w.days * w.periods + 1;
        g.setCols(last + 1);
        g.setRows(int(w.teachers.size()) + 2);
        for (int d = 1; d <= w.days; ++d)
            for (int p = 1; p <= w.periods; ++p) {
                const int col = (d - 1) * w.periods + p;
                g.setTextMatrix(0, col, weekdayLabel(d));
                g.setTextMatrix(1, col, QString::number(p));
            }
        g.setMergeCells(1);
        g.setMergeRow(0, true);
        for (size_t t = 0; t < w.teachers.size(); ++t) {
            const int row = int(t) + 2;
            const TeacherWorkload &tw = w.teachers[t];
            g.setTextMatrix(row, 0, tw.teacher);
            for (const auto &[col, cell] : tw.cells) {
                // A day or period outside the table's size would otherwise overwrite the name or
                // the total, or fall outside the grid.
                if (col < 1 || col >= last)
                    throw ViewError(QStringLiteral("课表数据有误: ") + tw.teacher);
                g.setTextMatrix(row, col, cell.text);
                if (cell.fixed)
                    setFore(g, row, col, FixedLessonGreen);
            }
            g.setTextMatrix(row, last, QString::number(tw.lessons) + QStringLiteral(" 节"));
        }
        g.setTextMatrix(0, last, QStringLiteral("合"));
        g.setTextMatrix(1, last, QStringLiteral("计"));
        g.setTextMatrix(0, 0, QStringLiteral("星 期"));
        g.setTextMatrix(1, 0, QStringLiteral("节 次"));

        移动窗体::AutoFitColumns(&window, &g, 0);
        g.setColAlignment(-1, platform::FlexGrid::AlignCenterCenter);
        g.setFixedRows(2);
        for (int row = 2; row < g.Rows(); ++row)
            g.setRowHeight(row, withSubject ? 600 : 400);
        // Dividing by two more than the column count leaves room for the name column, which keeps
        // its fitted width. With 42 columns, a window of 13200 twips gives 300 each.
        const int width = int(std::lround(double(windowWidth) / (g.Cols() + 2)));
        for (int col = 1; col < g.Cols(); ++col)
            g.setColWidth(col, width);
        g.setRowHeight(0, 350);
        g.setRowHeight(1, 350);
        g.setWordWrap(true);
        // Runs after widths, heights and word wrap are set, as it adjusts the grid from that
        // state.
        keepTextReadable(g);
        // Every period column as wide as the widest that the readable text needed.
        int widest = 0;
        // The total's column is left out of both loops and keeps its own width.
        for (int col = 1; col < last; ++col)
            widest = std::max(widest, g.ColWidth(col));
        for (int col = 1; col < last; ++col)
            g.setColWidth(col, widest);
    } catch (const ViewError &e) {
        showError(e.description());
    }
}

} // namespace views
