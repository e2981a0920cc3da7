/*
 * Turns a 32-bit colour value into a QColor, either through a palette role or from its own bytes.
 */
#include "colorref.h"

namespace platform {

namespace {

QPalette::ColorRole systemRole(ColorRef index)
{
    switch (index) {
    case 0x05: return QPalette::Base;            // window background
    case 0x08: return QPalette::WindowText;      // window text
    case 0x0D: return QPalette::Highlight;
    case 0x0E: return QPalette::HighlightedText;
    case 0x0F: return QPalette::Button;          // button face
    case 0x10: return QPalette::Dark;            // button shadow
    case 0x12: return QPalette::ButtonText;
    case 0x14: return QPalette::Light;           // button highlight
    default: return QPalette::NoRole;
    }
}

} // namespace

QColor colorFromRef(ColorRef value, const QPalette &palette)
{
    if (value & 0x80000000u) {
        const QPalette::ColorRole role = systemRole(value & 0xFFu);
        // An index without a role gives black. The Active group is named so that the colour does
        // not depend on the palette's current group.
        return role == QPalette::NoRole ? QColor(Qt::black) : palette.color(QPalette::Active, role);
    }
    // Red is the lowest byte: 0x000080FF gives red 255, green 128, blue 0.
    return QColor(int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF));
}

} // namespace platform
