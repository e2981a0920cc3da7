#pragma once
// Opening files and web pages in the desktop's own programs goes through this
// service, so that tests see what would have been opened. The production
// implementation (QDesktopServices) lives in the widget-side library; until one is
// installed a recording implementation answers, which opens nothing.

#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <functional>

namespace platform {

class Shell {
public:
    virtual ~Shell() = default;

    // Shows an existing local file in the program the desktop assigns to it.
    virtual bool openFile(const QString &path) = 0;
    // As openFile, for a caller that must know when the file did not show: false when
    // the desktop cannot start showing it; when its opener starts and then gives up
    // (it finds no program for the file), `notShown` is called later from the event loop.
    virtual bool showFile(const QString &path, const std::function<void()> &notShown)
    {
        Q_UNUSED(notShown);
        return openFile(path);
    }
    // Shows a web page (http or https only) in the desktop's browser.
    virtual bool openUrl(const QUrl &url) = 0;
    // As showFile, for a web page: `notShown` is called later when the browser did not
    // come up though its opener started.
    virtual bool showUrl(const QUrl &url, const std::function<void()> &notShown)
    {
        Q_UNUSED(notShown);
        return openUrl(url);
    }
};

Shell &shell();
void setShell(Shell *service);

// Only web addresses are handed to the desktop: any other scheme could start a
// program of the desktop's choosing.
bool isWebUrl(const QUrl &url);

class RecordingShell : public Shell {
public:
    // Installs itself as the service for its lifetime and restores the previous one.
    RecordingShell();
    ~RecordingShell() override;

    // Record what would be opened; refused requests (a missing file, an address
    // that is not http or https) are not recorded and return false.
    bool openFile(const QString &path) override;
    bool openUrl(const QUrl &url) override;
    // Record like openFile and openUrl; with setOpenerGivesUp(true) the recorded opener
    // then reports, from the event loop, that it could not show what it was given.
    bool showFile(const QString &path, const std::function<void()> &notShown) override;
    bool showUrl(const QUrl &url, const std::function<void()> &notShown) override;
    void setOpenerGivesUp(bool givesUp) { openerGivesUp_ = givesUp; }

    const QStringList &openedFiles() const { return files_; }
    const QList<QUrl> &openedUrls() const { return urls_; }
    void clear()
    {
        files_.clear();
        urls_.clear();
    }

private:
    friend Shell &shell();
    struct NotInstalled {};
    explicit RecordingShell(NotInstalled) : installed_(false) {}
    bool openerStarted(const std::function<void()> &notShown) const;

    bool installed_ = true;
    bool openerGivesUp_ = false;
    Shell *previous_ = nullptr;
    QStringList files_;
    QList<QUrl> urls_;
};

} // namespace platform
