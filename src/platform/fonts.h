#pragma once
// Fonts named by the old windows ("宋体", "黑体", "Tahoma" …) that Debian lacks fall
// back to Noto CJK and DejaVu here, in one place.

#include <QFont>
#include <QString>

namespace platform {

// The installed family that stands for a family name of the old windows.
QString fontFamily(const QString &name);

// A font of that family at a point size.
QFont uiFont(const QString &name = QStringLiteral("宋体"), double pointSize = 9, bool bold = false);

} // namespace platform
