/*
 * Checks how pageSetupFor() turns a sheet's sizes and print shape into an A4 page: orientation,
 * scale, repeated rows and columns, and page starts. One test runs fixed sheets with known
 * answers; the other builds 400 random sheets of blocks and checks rules that must hold whatever
 * the numbers are. Both compare scaled sizes with the paper left inside the margins, which the
 * helpers work out from the page setup under test.
 */
#include "platform/workbook/print_layout.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

// A sheet of `columns` columns of `width` characters and `rows` rows of `height` points.
SheetWriter sheetOf(int columns, double width, int rows, double height, const SheetWriter::PrintShape &shape)
{
    SheetWriter s("表");
    // The one text stands in the last row and column, so the content reaches the full size asked
    // for.
    s.setText(rows, columns, "x");
    s.setColumnWidth(1, columns, width);
    s.setRowHeight(1, rows, height);
    s.setPrintShape(shape);
    return s;
}

double printableWidth(const PageSetup &p)
{
    // Landscape turns the paper, so A4's long side becomes the width.
    return (p.landscape ? kA4Height : kA4Width) - p.margins.left - p.margins.right;
}
double printableHeight(const PageSetup &p)
{
    return (p.landscape ? kA4Width : kA4Height) - p.margins.top - p.margins.bottom;
}

// Block starts every `height` rows from `first` to `last`.
std::vector<int> every(int first, int height, int last)
{
    std::vector<int> out;
    // The end counts too: every(1, 18, 180) gives 1, 19 and so on to 163, since the next step,
    // 181, is past 180.
    for (int r = first; r <= last; r += height)
        out.push_back(r);
    return out;
}

} // namespace

TEST(PrintLayout, OrientationAndScaleFitTheWidthAndTheTallestBlock)
{
    struct Case {
        const char *what;
        int columns;
        double width;
        int rows;
        double height;
        SheetWriter::PrintShape shape;
        bool landscape;
        int lowest, highest; // scale
    };
    // The last block is 120 x 21 = 2520 points tall, about three A4 pages, so only a scale near a
    // third or less puts it on one.
    const Case cases[] = {
        {"narrow list", 3, 10, 300, 15, {}, false, 100, 100},
        // Two blocks of 378 points fit a page a little below full size.
        {"class blocks", 6, 10, 180, 21, {.headerRows = 0, .titleColumns = 0, .blockStarts = every(1, 18, 180)}, false,
         85, 99},
        {"whole school, 41 columns", 41, 5, 62, 21,
         {.headerRows = 2, .titleColumns = 1, .blockStarts = {3, 23, 43}, .pagePerBlock = true}, true, 30, 60},
        {"block taller than a page", 6, 10, 120, 21, {.headerRows = 0, .titleColumns = 0, .blockStarts = {1}}, false,
         10, 40},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const SheetWriter sheet = sheetOf(c.columns, c.width, c.rows, c.height, c.shape);
        const PageSetup p = pageSetupFor(sheet);
        EXPECT_EQ(p.landscape, c.landscape);
        EXPECT_GE(p.scale, c.lowest);
        EXPECT_LE(p.scale, c.highest);
        EXPECT_LE(c.columns * printedColumnWidth(c.width) * p.scale / 100, printableWidth(p));
        EXPECT_EQ(p.headerRows, c.shape.headerRows);
        EXPECT_EQ(p.titleColumns, c.shape.titleColumns);
    }
}

// Over many random sheets of blocks: pages begin only where a block begins, and what
// stands between two page starts (with the repeated header) fits the page.
TEST(PrintLayout, PagesBreakOnlyBetweenBlocksAndEachPageHoldsWhatItIsGiven)
{
    // A fixed seed repeats the same sheets on each run with the same C library, so a failing round
    // can be run again.
    std::srand(30);
    for (int round = 0; round < 400; ++round) {
        SCOPED_TRACE(round);
        const int header = std::rand() % 3;
        const int columns = 1 + std::rand() % 50;
        SheetWriter::PrintShape shape{.headerRows = header, .titleColumns = std::rand() % 2, .blockStarts = {}};
        SheetWriter s("表");
        // Stays one past the last row laid out, so blocks follow the header and each other without
        // a gap.
        int row = header + 1;
        const int blocks = 1 + std::rand() % 60;
        for (int b = 0; b < blocks; ++b) {
            shape.blockStarts.push_back(row);
            const int height = 1 + std::rand() % 30;
            for (int r = row; r < row + height; ++r)
                s.setRowHeight(r, r, 10 + std::rand() % 30);
            row += height;
        }
        s.setText(row - 1, columns, "x");
        s.setColumnWidth(1, columns, 2 + std::rand() % 20);
        s.setPrintShape(shape);

        const PageSetup p = pageSetupFor(s);
        ASSERT_GE(p.scale, 10);
        ASSERT_LE(p.scale, 100);
        std::vector<int> starts = p.pageStarts;
        for (int start : starts)
            ASSERT_TRUE(std::find(shape.blockStarts.begin(), shape.blockStarts.end(), start) != shape.blockStarts.end())
                << start;
        ASSERT_TRUE(std::is_sorted(starts.begin(), starts.end()));
        // No header row is given a height here, so 15 points stand in for one that reports none.
        double headerHeight = 0;
        for (int r = 1; r <= header; ++r)
            headerHeight += s.rowHeight(r) > 0 ? s.rowHeight(r) : 15;
        // Neighbouring entries now bound one page each, the end not included: one header row, page
        // starts 12 and 30 and 40 rows in all give 2, 12, 30, 41.
        starts.insert(starts.begin(), header + 1);
        starts.push_back(row);
        for (size_t k = 0; k + 1 < starts.size(); ++k) {
            double h = headerHeight;
            for (int r = starts[k]; r < starts[k + 1]; ++r)
                h += s.rowHeight(r);
            // A page that is not the scale's floor holds all that is put on it.
            if (p.scale > 10) {
                ASSERT_LE(h * p.scale / 100, printableHeight(p)) << "page " << k;
            }
        }
    }
}
