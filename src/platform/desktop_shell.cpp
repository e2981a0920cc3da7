/*
 * Hands files and web pages to an external opener program and turns to QDesktopServices only when
 * that program cannot be found. A true result after running the opener means only that it started;
 * its later failure is told through notShown, once the event loop sees the process end.
 */
#include "desktop_shell.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

namespace platform {

bool DesktopShell::openFile(const QString &path) { return showFile(path, {}); }

bool DesktopShell::openUrl(const QUrl &url) { return showUrl(url, {}); }

bool DesktopShell::showFile(const QString &path, const std::function<void()> &notShown)
{
    const QFileInfo info(path);
    if (!info.isFile())
        return false;
    const QString file = info.absoluteFilePath();
    // A false from runOpener is an answer too: an opener that was found but did not start is not
    // followed by the fallback.
    if (const std::optional<bool> started = runOpener(file, notShown))
        return *started;
    // Here notShown is not called; the return value is the only report.
    return QDesktopServices::openUrl(QUrl::fromLocalFile(file));
}

bool DesktopShell::showUrl(const QUrl &url, const std::function<void()> &notShown)
{
    if (!isWebUrl(url))
        return false;
    if (const std::optional<bool> started = runOpener(url.toString(QUrl::FullyEncoded), notShown))
        return *started;
    return QDesktopServices::openUrl(url);
}

std::optional<bool> DesktopShell::runOpener(const QString &target, const std::function<void()> &notShown) const
{
    const QString opener = QStandardPaths::findExecutable(opener_);
    if (opener.isEmpty())
        return std::nullopt;

    // The opener may wait for the program it starts, so it is watched, never waited for.
    auto *process = new QProcess(QCoreApplication::instance());
    process->setProgram(opener);
    process->setArguments({target});
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());
    QObject::connect(process, &QProcess::finished, process,
                     [process, notShown](int exitCode, QProcess::ExitStatus status) {
                         if ((status != QProcess::NormalExit || exitCode != 0) && notShown)
                             notShown();
                         process->deleteLater();
                     });
    process->start();
    // Blocks for at most five seconds, for the start alone. A process that fails to start emits no
    // finished signal, so it is deleted here, not in the handler.
    if (!process->waitForStarted(5000)) {
        delete process;
        return false;
    }
    return true;
}

} // namespace platform
