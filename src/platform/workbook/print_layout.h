#pragma once
// How a saved sheet prints: on A4, in the orientation that shows it largest, scaled
// so that it fits one page wide (and a block the sheet declares fits one page tall),
// with a page break wherever the next block would not fit, the header rows and title
// columns repeated and the content centred between the margins.
//
// The scale is computed here rather than left to the spreadsheet's "fit to pages",
// since a fit to pages makes spreadsheet programs ignore the page breaks.

#include "platform/workbook/workbook_writer.h"

#include <vector>

namespace platform {

struct PageSetup {
    bool landscape = false;
    int scale = 100; // percent
    SheetWriter::Margins margins{};
    int headerRows = 0;
    int titleColumns = 0;
    std::vector<int> pageStarts; // rows that begin a new page
};

// A4 in points.
inline constexpr double kA4Width = 595.3;
inline constexpr double kA4Height = 841.9;
// The margins of a sheet that sets none.
inline constexpr SheetWriter::Margins kPrintMargins{36, 36, 28, 28};

// The page setup of a sheet, from its print shape, margins, column widths and row
// heights.
PageSetup pageSetupFor(const SheetWriter &sheet);

// A column width in characters as printed, in points.
double printedColumnWidth(double characters);

} // namespace platform
