/*
 * Drives the HTTP helpers and the page view against a local web server with prepared replies. The
 * address rule is tried first without a connection, then get and download run over the same served
 * paths to show success, refusal and failure. The view test loads a page through Navigate, follows
 * a link through the view's own signal and reads each result back as plain text.
 */
#include "platform/net/http.h"
#include "platform/net/web_view.h"
#include "support/local_web_server.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace platform;

TEST(Http, OnlyHttpsOrLoopbackHttpIsAllowed)
{
    struct Case { const char *url; bool allowed; };
    for (const Case &c : {Case{"https://www.example.com/a", true}, Case{"http://127.0.0.1:8080/a", true},
                          Case{"http://localhost/a", true}, Case{"http://[::1]/a", true},
                          Case{"http://www.example.com/a", false}, Case{"ftp://127.0.0.1/a", false},
                          Case{"file:///etc/passwd", false}, Case{"http://127.0.0.1.example.com/", false}})
        EXPECT_EQ(http::isAllowed(QUrl(QString::fromUtf8(c.url))), c.allowed) << c.url;
    const http::Reply refused = http::get(QUrl(QStringLiteral("http://www.example.com/")));
    EXPECT_FALSE(refused.ok);
    EXPECT_TRUE(refused.error.contains(QStringLiteral("https://"))) << "says that https is needed: "
                                                                   << refused.error.toStdString();
}

TEST(Http, GetsTextsDownloadsFilesAndFailsCleanly)
{
    testsupport::LocalWebServer server;
    server.serve(QStringLiteral("/岚序升级/js/gg.js"), "<li>版本:V1.2</li>");
    server.serve(QStringLiteral("/big"), QByteArray(5000, 'x'));
    // A redirect that leaves loopback for plain http on an outside host, an address that isAllowed
    // refuses.
    server.serve(QStringLiteral("/away"), "", 302, "http://www.example.com/evil");

    const http::Reply page = http::get(server.url(QStringLiteral("/岚序升级/js/gg.js")));
    EXPECT_TRUE(page.ok);
    EXPECT_EQ(QString::fromUtf8(page.body), QStringLiteral("<li>版本:V1.2</li>"));

    for (const char *path : {"/missing", "/away"}) {
        const http::Reply r = http::get(server.url(QString::fromUtf8(path)));
        EXPECT_FALSE(r.ok) << path;
        EXPECT_TRUE(r.body.isEmpty()) << path;
    }
    // The body is 5000 bytes against a limit of 4096, so get must fail instead of passing off a
    // cut body as whole.
    EXPECT_FALSE(http::get(server.url(QStringLiteral("/big")), 5000, 4096).ok);

    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("download.bin"));
    EXPECT_EQ(http::download(server.url(QStringLiteral("/big")), file), QString());
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray(5000, 'x'));
    f.close();
    // The path still holds the 5000 bytes of the first download; after a failure not even that
    // earlier copy may remain.
    EXPECT_NE(http::download(server.url(QStringLiteral("/missing")), file), QString());
    EXPECT_FALSE(QFile::exists(file));
}

TEST(WebView, ShowsThePageAndFollowsItsLinks)
{
    testsupport::LocalWebServer server;
    server.serve(QStringLiteral("/a.html"), "<p>第一页</p><a href=\"b.html\">下一页</a>");
    server.serve(QStringLiteral("/b.html"), "<p>第二页</p>");
    WebView view;
    view.Navigate(server.url(QStringLiteral("/a.html")));
    // Nothing waits in between, so the page must be in place when Navigate returns.
    EXPECT_TRUE(view.toPlainText().contains(QStringLiteral("第一页")));
    emit view.anchorClicked(QUrl(QStringLiteral("b.html")));
    EXPECT_TRUE(view.toPlainText().contains(QStringLiteral("第二页")));
    EXPECT_EQ(view.LocationURL(), server.url(QStringLiteral("/b.html")));

    view.Navigate(server.url(QStringLiteral("/gone.html")));
    EXPECT_TRUE(view.toPlainText().startsWith(QStringLiteral("无法显示该网页")));
}
