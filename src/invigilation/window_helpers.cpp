#include "window_helpers.h"

#include "platform/dialogs.h"
#include "platform/grid/flex_grid.h"
#include "platform/twips.h"
#include "platform/workbook/export_folder.h"

#include <QWidget>

namespace invigilation {

void setTwipsGeometry(QWidget *widget, const QRect &twips)
{
    using platform::twipsToPixels;
    widget->setGeometry(twipsToPixels(twips.x()), twipsToPixels(twips.y()), twipsToPixels(twips.width()),
                        twipsToPixels(twips.height()));
}

std::vector<QStringList> gridTexts(const platform::FlexGrid &grid)
{
    std::vector<QStringList> rows;
    for (int r = 0; r < grid.Rows(); ++r) {
        QStringList row;
        for (int c = 0; c < grid.Cols(); ++c)
            row.append(grid.TextMatrix(r, c));
        rows.push_back(row);
    }
    return rows;
}

void exportAndReport(const platform::WorkbookWriter &book, const QString &description)
{
    QString error;
    if (platform::exportWorkbook(book, description, &error).isEmpty())
        platform::dialogs().msgBox(description + QStringLiteral("导出失败：") + error);
}

} // namespace invigilation
