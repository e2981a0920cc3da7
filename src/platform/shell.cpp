/*
 * Routes requests to open files and web pages to one replaceable service, held as a plain pointer
 * that is not owned. Without an installed service, a fallback recorder answers.
 */
#include "shell.h"

#include <QFileInfo>
#include <QTimer>

namespace platform {

namespace {

Shell *g_current = nullptr;

} // namespace

Shell &shell()
{
    // The tag constructor keeps the fallback from installing itself as the current service.
    static RecordingShell fallback{RecordingShell::NotInstalled{}};
    return g_current ? *g_current : fallback;
}

void setShell(Shell *service) { g_current = service; }

bool isWebUrl(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid() && !url.host().isEmpty() && (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}

RecordingShell::RecordingShell() : previous_(g_current) { setShell(this); }

RecordingShell::~RecordingShell()
{
    // Nested recorders must be destroyed in reverse order of creation, or an outdated pointer is
    // put back.
    if (installed_)
        setShell(previous_);
}

bool RecordingShell::openFile(const QString &path)
{
    if (!QFileInfo(path).isFile())
        return false;
    files_.append(path);
    return true;
}

bool RecordingShell::showFile(const QString &path, const std::function<void()> &notShown)
{
    return openFile(path) && openerStarted(notShown);
}

bool RecordingShell::showUrl(const QUrl &url, const std::function<void()> &notShown)
{
    return openUrl(url) && openerStarted(notShown);
}

bool RecordingShell::openerStarted(const std::function<void()> &notShown) const
{
    // Queued, so the caller sees true before notShown runs.
    if (openerGivesUp_ && notShown)
        QTimer::singleShot(0, notShown);
    return true;
}

bool RecordingShell::openUrl(const QUrl &url)
{
    if (!isWebUrl(url))
        return false;
    urls_.append(url);
    return true;
}

} // namespace platform
