#pragma once
// What the invigilation windows share: the texts of a grid as rows, and an export
// that tells the user when the workbook could not be written.

#include <QStringList>
#include <vector>

namespace platform {
class FlexGrid;
class WorkbookWriter;
} // namespace platform

namespace invigilation {

std::vector<QStringList> gridTexts(const platform::FlexGrid &grid);

// Saves the workbook into the export folder and shows it; a failure is told in a
// message box that starts with `description`.
void exportAndReport(const platform::WorkbookWriter &book, const QString &description);

} // namespace invigilation
