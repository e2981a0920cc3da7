/*
 * Places widgets by rectangles given in twips, and exports a workbook while turning a failed
 * export into a message box and a false result.
 */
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


bool exportAndReport(const platform::WorkbookWriter &book, const QString &description)
{
    QString error;
    // An empty result means the export failed; `error`, filled in by the same call, then supplies
    // the reason shown.
    if (!platform::exportWorkbook(book, description, &error).isEmpty())
        return true;
    platform::dialogs().msgBox(platform::exportFailedMessage(description, error), platform::MsgButtons::OK,
                               platform::MsgIcon::Exclamation);
    return false;
}

} // namespace invigilation
