#include "print_layout.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

constexpr double kDefaultColumnWidth = 8.43; // characters
constexpr double kDefaultRowHeight = 15;     // points
// Spreadsheet programs measure widths and heights a little differently; what is
// laid out to fit keeps this much room to spare.
constexpr double kSlack = 0.96;
// How much smaller than its fitting scale a sheet of blocks may print to save pages.
constexpr double kSmallerBy = 0.15;
// The format caps manual page breaks.
constexpr int kMostPageBreaks = 1023;

struct Extent {
    double width = 0;   // of every used column, points
    double header = 0;  // of the repeated rows, points
    std::vector<double> rowHeights; // index = row, from 1
};

Extent measure(const SheetWriter &sheet, const CellRange &used)
{
    Extent e;
    for (int c = 1; c <= used.lastColumn; ++c) {
        const double chars = sheet.columnWidth(c);
        e.width += printedColumnWidth(chars > 0 ? chars : kDefaultColumnWidth);
    }
    const double plain = sheet.defaultRowHeight().value_or(kDefaultRowHeight);
    e.rowHeights.assign(size_t(used.lastRow) + 1, 0);
    for (int r = 1; r <= used.lastRow; ++r) {
        const double h = sheet.rowHeight(r);
        e.rowHeights[size_t(r)] = h > 0 ? h : plain;
    }
    const int header = std::min(sheet.printShape().headerRows, used.lastRow);
    for (int r = 1; r <= header; ++r)
        e.header += e.rowHeights[size_t(r)];
    return e;
}

// Rows [first, last] of each declared block, skipping starts outside the sheet or
// out of order.
std::vector<std::pair<int, int>> blocks(const SheetWriter::PrintShape &shape, int lastRow)
{
    std::vector<int> starts;
    for (int s : shape.blockStarts)
        if (s >= 1 && s <= lastRow && (starts.empty() || s > starts.back()))
            starts.push_back(s);
    std::vector<std::pair<int, int>> out;
    for (size_t i = 0; i < starts.size(); ++i)
        out.push_back({starts[i], i + 1 < starts.size() ? starts[i + 1] - 1 : lastRow});
    return out;
}

double rowsHeight(const Extent &e, int first, int last)
{
    double h = 0;
    for (int r = first; r <= last; ++r)
        h += e.rowHeights[size_t(r)];
    return h;
}

// The largest whole percentage, 10 to 100, at which the sheet fits the page's width
// and its tallest block (under the repeated rows) the page's height.
int fittingScale(double pageWidth, double pageHeight, const SheetWriter::Margins &m, const Extent &e,
                 double tallestBlock)
{
    double scale = 1;
    if (e.width > 0)
        scale = std::min(scale, kSlack * (pageWidth - m.left - m.right) / e.width);
    if (tallestBlock > 0)
        scale = std::min(scale, kSlack * (pageHeight - m.top - m.bottom) / (e.header + tallestBlock));
    return std::clamp(int(std::floor(scale * 100)), 10, 100);
}

// Rows that begin a page: each block that would not fit under what the page holds.
std::vector<int> pageStarts(const std::vector<std::pair<int, int>> &blockRows, const Extent &e, double pageHeight,
                            const SheetWriter::Margins &m, int scale)
{
    std::vector<int> starts;
    if (blockRows.empty())
        return starts;
    const double room = kSlack * (pageHeight - m.top - m.bottom) * 100.0 / scale - e.header;
    // The first page holds the rows above the first block (the header among them).
    double filled = rowsHeight(e, 1, blockRows.front().first - 1) - e.header;
    for (const auto &[first, last] : blockRows) {
        const double h = rowsHeight(e, first, last);
        if (filled > 0 && filled + h > room && int(starts.size()) < kMostPageBreaks) {
            starts.push_back(first);
            filled = 0;
        }
        filled += h;
    }
    return starts;
}

struct Pages {
    int scale = 100;
    std::vector<int> starts;
};

} // namespace

double printedColumnWidth(double characters)
{
    // A width counts characters of the default font. The spreadsheet of its origin
    // draws a column the width of 7 pixels per character and 5 pixels of padding (a
    // pixel is 0.75 points) and stores it in characters of 7 pixels; LibreOffice
    // multiplies the stored width by the digit width of the font standing in for the
    // default one, which on a desktop without that font is 7 points. The wider
    // measure, a pixel read as a point, holds for both.
    return characters < 1 ? std::round(characters * 12) : std::round(characters * 7) + 5;
}

PageSetup pageSetupFor(const SheetWriter &sheet)
{
    const SheetWriter::PrintShape &shape = sheet.printShape();
    PageSetup setup;
    setup.margins = sheet.margins().value_or(kPrintMargins);
    const CellRange used = sheet.usedRange();
    if (used.isEmpty())
        return setup;
    setup.headerRows = std::min(shape.headerRows, used.lastRow);
    setup.titleColumns = std::min(shape.titleColumns, used.lastColumn);

    const Extent e = measure(sheet, used);
    const std::vector<std::pair<int, int>> blockRows = blocks(shape, used.lastRow);
    double tallest = 0;
    for (const auto &[first, last] : blockRows)
        tallest = std::max(tallest, rowsHeight(e, first, last));

    // Each orientation at its fitting scale, or a little smaller where that puts one
    // more block on each page; the fewer pages win, then the larger print, then portrait.
    const auto layOut = [&](bool landscape) {
        const double width = landscape ? kA4Height : kA4Width, height = landscape ? kA4Width : kA4Height;
        const int fitting = fittingScale(width, height, setup.margins, e, tallest);
        Pages best{fitting, {}};
        if (shape.pagePerBlock) {
            for (size_t k = 1; k < blockRows.size() && int(k) <= kMostPageBreaks; ++k)
                best.starts.push_back(blockRows[k].first);
            return best;
        }
        best.starts = pageStarts(blockRows, e, height, setup.margins, fitting);
        for (int scale = fitting - 1; !blockRows.empty() && scale >= std::max(10, int(fitting * (1 - kSmallerBy)));
             --scale) {
            std::vector<int> starts = pageStarts(blockRows, e, height, setup.margins, scale);
            if (starts.size() < best.starts.size())
                best = {scale, std::move(starts)};
        }
        return best;
    };
    const Pages portrait = layOut(false);
    const Pages landscape = layOut(true);
    setup.landscape = landscape.starts.size() < portrait.starts.size()
        || (landscape.starts.size() == portrait.starts.size() && landscape.scale > portrait.scale);
    const Pages &chosen = setup.landscape ? landscape : portrait;
    setup.scale = chosen.scale;
    setup.pageStarts = chosen.starts;
    return setup;
}

} // namespace platform
