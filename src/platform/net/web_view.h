#pragma once
// A page viewer in place of a browser control: shows the HTML that Http fetched.
// Links to other allowed pages open in the same view; images and scripts are not
// fetched.

#include <QTextBrowser>
#include <QUrl>

namespace platform {

class WebView : public QTextBrowser {
public:
    explicit WebView(QWidget *parent = nullptr);

    // Shows the page; an unreachable page shows a short note instead.
    void Navigate(const QUrl &url);
    QUrl LocationURL() const { return location_; }

protected:
    QVariant loadResource(int type, const QUrl &name) override;

private:
    QUrl location_;
};

} // namespace platform
