#pragma once
// What the invigilation windows share: the texts of a grid as rows, and an export
// that tells the user when the workbook could not be written.

#include <QRect>
#include <QStringList>
#include <vector>

class QWidget;

namespace platform {
class FlexGrid;
class WorkbookWriter;
} // namespace platform

namespace invigilation {

// Places a widget by a rectangle in twips, as the windows' layouts are given.
template <typename W> W *placeTwips(W *widget, const QString &name, const QRect &twips);
void setTwipsGeometry(QWidget *widget, const QRect &twips);


// Saves the workbook into the export folder and shows it; a failure is told in a
// message box that starts with `description`. Whether it was saved.
bool exportAndReport(const platform::WorkbookWriter &book, const QString &description);

template <typename W> W *placeTwips(W *widget, const QString &name, const QRect &twips)
{
    widget->setObjectName(name);
    setTwipsGeometry(widget, twips);
    return widget;
}

} // namespace invigilation
