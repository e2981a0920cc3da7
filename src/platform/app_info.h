#pragma once

#include <QString>

namespace platform {

// The caption of a message box that names no title of its own.
inline QString programTitle() { return QStringLiteral("岚序排课"); }

} // namespace platform
