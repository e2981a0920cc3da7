#pragma once
// The invigilation table as a printable sheet: a merged title, merged date heads, a
// corner cell with a diagonal line, borders and one font. It takes the texts the
// arrangement window shows, manual swaps included.

#include "platform/workbook/workbook_writer.h"

#include <QStringList>
#include <vector>

namespace invigilation {

// The spaced corner text over the room and time heads.
QString cornerText();

// `table` holds the window's rows (title, dates, times, subjects, one per room), each
// with the room, its place and one text per exam.
void buildArrangementWorkbook(platform::WorkbookWriter &book, const std::vector<QStringList> &table);

} // namespace invigilation
