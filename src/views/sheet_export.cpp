/*
 * Lets the caller fill the only sheet of a new workbook, then exports it and returns the path. The
 * workbook is local, so fill must not keep the sheet's reference.
 */
#include "sheet_export.h"

#include "platform/dialogs.h"
#include "platform/workbook/export_folder.h"
#include "platform/workbook/workbook_writer.h"

namespace views {

QString exportOneSheet(const QString &description, const std::function<void(platform::SheetWriter &)> &fill)
{
    platform::WorkbookWriter workbook;
    fill(workbook.addSheet(QStringLiteral("Sheet1")));
    QString error;
    const QString path = platform::exportWorkbook(workbook, description, &error);
    if (path.isEmpty())
        platform::dialogs().msgBox(platform::exportFailedMessage(description, error), platform::MsgButtons::OK,
                                   platform::MsgIcon::Exclamation);
    return path;
}

} // namespace views
