#pragma once
// A tiny web server on 127.0.0.1 for tests: answers GET requests from a table of
// paths, on the test's own thread (it answers while the caller waits in an event loop).

#include <QByteArray>
#include <QHash>
#include <QStringList>
#include <QTcpServer>
#include <QUrl>

namespace testsupport {

class LocalWebServer {
public:
    LocalWebServer();

    // The body served for a path such as "/a/b.html" (decoded, UTF-8); other paths
    // answer 404. A status other than 200 may be given, and a redirect target.
    void serve(const QString &path, const QByteArray &body, int status = 200, const QByteArray &location = {});
    QString base() const; // "http://127.0.0.1:<port>"
    QUrl url(const QString &path) const { return QUrl(base() + path); }
    const QStringList &requested() const { return requested_; }

private:
    struct Page {
        QByteArray body;
        int status = 200;
        QByteArray location;
    };
    void answer(QTcpSocket *socket);

    QTcpServer server_;
    QHash<QString, Page> pages_;
    QStringList requested_;
};

} // namespace testsupport
