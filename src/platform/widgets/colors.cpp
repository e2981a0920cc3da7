/*
 * Packs and unpacks colours with red in the lowest byte; a system colour is looked up in the
 * application palette at each call, so converting it back gives the RGB of that moment and not its
 * index.
 */
#include "colors.h"

#include <QApplication>
#include <QPalette>

namespace platform {

QColor fromColorRef(std::uint32_t value)
{
    if (value & 0x80000000u) {
        const QPalette pal = QApplication::palette();
        switch (value & 0xFFu) {
        case 0x05: return pal.color(QPalette::Base);            // window background
        case 0x08: return pal.color(QPalette::WindowText);      // window text
        case 0x0D: return pal.color(QPalette::Highlight);       // highlight
        case 0x0E: return pal.color(QPalette::HighlightedText); // highlighted text
        case 0x0F: return pal.color(QPalette::Button);          // button face
        case 0x12: return pal.color(QPalette::ButtonText);      // button text
        // An index without a case of its own gets the plain window colour.
        default: return pal.color(QPalette::Window);
        }
    }
    // For example, 0x00FF8000 gives red 0, green 128, blue 255.
    return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
}

std::uint32_t toColorRef(const QColor &color)
{
    return static_cast<std::uint32_t>(color.red()) | (static_cast<std::uint32_t>(color.green()) << 8)
        | (static_cast<std::uint32_t>(color.blue()) << 16);
}

} // namespace platform
