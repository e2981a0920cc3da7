#pragma once
// The production shell: files and web pages open in the desktop's own programs.

#include "platform/shell.h"

#include <QString>
#include <optional>

namespace platform {

class DesktopShell : public Shell {
public:
    // `opener` is the desktop's program that shows a file in the program assigned to
    // it, and a web page in the browser.
    explicit DesktopShell(QString opener = QStringLiteral("xdg-open")) : opener_(std::move(opener)) {}

    bool openFile(const QString &path) override;
    bool openUrl(const QUrl &url) override;
    // Run the opener and watch it: it exits non-zero when it finds no program for the
    // file or no browser, though it started. Without the opener, the desktop services
    // are asked.
    bool showFile(const QString &path, const std::function<void()> &notShown) override;
    bool showUrl(const QUrl &url, const std::function<void()> &notShown) override;

private:
    // Whether the opener started on `target`; nullopt when there is no opener at all.
    std::optional<bool> runOpener(const QString &target, const std::function<void()> &notShown) const;

    QString opener_;
};

} // namespace platform
