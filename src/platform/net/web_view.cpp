/*
 * Shows one fetched page at a time; link clicks are resolved against the current address and come
 * back through Navigate, which blocks until the answer or an error note is shown.
 */
#include "web_view.h"

#include "http.h"

namespace platform {

WebView::WebView(QWidget *parent) : QTextBrowser(parent)
{
    setOpenLinks(false);
    QObject::connect(this, &QTextBrowser::anchorClicked, this, [this](const QUrl &link) {
        const QUrl target = location_.resolved(link);
        if (http::isAllowed(target))
            Navigate(target);
    });
}

void WebView::Navigate(const QUrl &url)
{
    location_ = url;
    const http::Reply reply = http::get(url);
    if (reply.ok)
        setHtml(QString::fromUtf8(reply.body));
    else
        setPlainText(QStringLiteral("无法显示该网页。\n%1").arg(reply.error));
}

// An empty answer keeps QTextBrowser from loading images or style sheets itself.
QVariant WebView::loadResource(int, const QUrl &) { return {}; }

} // namespace platform
