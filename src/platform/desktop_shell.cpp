#include "desktop_shell.h"

#include <QDesktopServices>
#include <QFileInfo>

namespace platform {

bool DesktopShell::openFile(const QString &path)
{
    const QFileInfo info(path);
    return info.isFile() && QDesktopServices::openUrl(QUrl::fromLocalFile(info.absoluteFilePath()));
}

bool DesktopShell::openUrl(const QUrl &url)
{
    return isWebUrl(url) && QDesktopServices::openUrl(url);
}

} // namespace platform
