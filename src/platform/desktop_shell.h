#pragma once
// The production shell: files and web pages open in the desktop's own programs.

#include "platform/shell.h"

namespace platform {

class DesktopShell : public Shell {
public:
    bool openFile(const QString &path) override;
    bool openUrl(const QUrl &url) override;
};

} // namespace platform
