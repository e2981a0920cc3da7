#include "ole_color.h"

#include <QGuiApplication>
#include <QPalette>

namespace controls {

namespace {

// The palette role that plays each system colour index on this desktop.
QColor systemColour(unsigned index)
{
    static const QPalette::ColorRole roles[] = {
        QPalette::Midlight,        // 0 scroll bar
        QPalette::Dark,            // 1 desktop
        QPalette::Highlight,       // 2 active caption
        QPalette::Mid,             // 3 inactive caption
        QPalette::Window,          // 4 menu
        QPalette::Base,            // 5 window
        QPalette::Shadow,          // 6 window frame
        QPalette::WindowText,      // 7 menu text
        QPalette::Text,            // 8 window text
        QPalette::HighlightedText, // 9 caption text
        QPalette::Button,          // 10 active border
        QPalette::Button,          // 11 inactive border
        QPalette::Mid,             // 12 application workspace
        QPalette::Highlight,       // 13 highlight
        QPalette::HighlightedText, // 14 highlighted text
        QPalette::Button,          // 15 button face
        QPalette::Mid,             // 16 button shadow
        QPalette::PlaceholderText, // 17 grey text
        QPalette::ButtonText,      // 18 button text
        QPalette::WindowText,      // 19 inactive caption text
        QPalette::Light,           // 20 button highlight
        QPalette::Shadow,          // 21 3-D dark shadow
        QPalette::Midlight,        // 22 3-D light
        QPalette::ToolTipText,     // 23 tooltip text
        QPalette::ToolTipBase,     // 24 tooltip background
    };
    if (index >= std::size(roles))
        return Qt::black;
    return QGuiApplication::palette().color(roles[index]);
}

} // namespace

QColor toQColor(OleColor c)
{
    if (c & 0x80000000u)
        return systemColour(c & 0x7FFFFFFFu);
    return QColor(RedPart(c), GreenPart(c), BluePart(c));
}

} // namespace controls
