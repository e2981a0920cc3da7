#pragma once
// The production shell: files and web pages open in the desktop's own programs.

#include "platform/shell.h"

#include <QString>

namespace platform {

class DesktopShell : public Shell {
public:
    // `opener` is the desktop's program that shows a file in the program assigned to it.
    explicit DesktopShell(QString opener = QStringLiteral("xdg-open")) : opener_(std::move(opener)) {}

    bool openFile(const QString &path) override;
    bool openUrl(const QUrl &url) override;
    // Runs the opener and watches it: it exits non-zero when it finds no program for
    // the file, though it started. Without the opener, the desktop services are asked.
    bool showFile(const QString &path, const std::function<void()> &notShown) override;

private:
    QString opener_;
};

} // namespace platform
