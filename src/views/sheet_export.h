#pragma once
// A new one-sheet workbook in the export folder, left open for the user to print or
// save.

#include <QString>
#include <functional>

namespace platform {
class SheetWriter;
}

namespace views {

// Fills the sheet, saves the workbook and shows it; a failure is shown in the error
// box. The path of the new file, or an empty text.
QString exportOneSheet(const QString &description, const std::function<void(platform::SheetWriter &)> &fill);

} // namespace views
