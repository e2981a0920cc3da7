#include "sheet_export.h"

#include "platform/workbook/export_folder.h"
#include "platform/workbook/workbook_writer.h"
#include "view_support.h"

namespace views {

QString exportOneSheet(const QString &description, const std::function<void(platform::SheetWriter &)> &fill)
{
    platform::WorkbookWriter workbook;
    fill(workbook.addSheet(QStringLiteral("Sheet1")));
    QString error;
    const QString path = platform::exportWorkbook(workbook, description, &error);
    if (path.isEmpty())
        showError(QStringLiteral("导出失败: ") + error);
    return path;
}

} // namespace views
