/*
 * Answers HTTP requests from a table of pages filled by serve(). Each connection gathers its
 * request until the header is complete, gets one response and is then closed. The requested paths
 * are recorded in order, unknown ones included.
 */
#include "local_web_server.h"

#include <QTcpSocket>

namespace testsupport {

LocalWebServer::LocalWebServer()
{
    // Port 0 lets the system choose a free port; base() reports which one it was.
    server_.listen(QHostAddress::LocalHost, 0);
    QObject::connect(&server_, &QTcpServer::newConnection, [this] {
        while (QTcpSocket *socket = server_.nextPendingConnection()) {
            QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { answer(socket); });
            QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        }
    });
}

void LocalWebServer::serve(const QString &path, const QByteArray &body, int status, const QByteArray &location)
{
    pages_.insert(path, Page{body, status, location});
}

QString LocalWebServer::base() const { return QStringLiteral("http://127.0.0.1:%1").arg(server_.serverPort()); }

void LocalWebServer::answer(QTcpSocket *socket)
{
    // A request may arrive in several pieces, so what has come so far is kept on the socket until
    // the blank line ends the header.
    QByteArray request = socket->property("request").toByteArray() + socket->readAll();
    socket->setProperty("request", request);
    if (!request.contains("\r\n\r\n"))
        return;
    const QList<QByteArray> words = request.left(request.indexOf("\r\n")).split(' ');
    const QString path = words.size() > 1 ? QUrl::fromPercentEncoding(words[1]) : QString();
    requested_ << path;
    const auto it = pages_.constFind(path);
    const Page page = it == pages_.constEnd() ? Page{"not found", 404, {}} : *it;
    QByteArray head = "HTTP/1.1 " + QByteArray::number(page.status) + " X\r\nContent-Length: "
                      + QByteArray::number(page.body.size()) + "\r\nConnection: close\r\n";
    if (!page.location.isEmpty())
        head += "Location: " + page.location + "\r\n";
    socket->write(head + "\r\n" + page.body);
    // Qt sends the data still waiting before it closes the connection.
    socket->disconnectFromHost();
}

} // namespace testsupport
