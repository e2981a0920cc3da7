/*
 * Runs blocking GET requests and tells whether the system is online. Both fetches go through
 * runGet, which checks the address, then turns a local event loop while the body's pieces pass to
 * the caller's sink: get collects them in memory, download writes them to disk. An empty error
 * text means success throughout.
 */
#include "http.h"

#include <QEventLoop>
#include <QFile>
#include <QHostAddress>
#include <QNetworkAccessManager>
#include <QNetworkInformation>
#include <QNetworkReply>
#include <QTimer>

namespace platform::http {

namespace {

std::function<bool()> &onlineCheck()
{
    static std::function<bool()> check;
    return check;
}

// Why an address is refused; a plain http address on the web only lacks its "s".
QString refusedAddress(const QUrl &url)
{
    QString said = QStringLiteral("不允许的地址: %1").arg(url.toDisplayString());
    if (url.scheme().compare(QLatin1String("http"), Qt::CaseInsensitive) == 0)
        said += QStringLiteral("（只能使用以 https:// 开头的安全地址）");
    return said;
}

// Runs one GET to its end; each piece of the body goes to sink, which answers false
// to stop. Returns the error text, empty on success.
QString runGet(const QUrl &url, int timeoutMs, qint64 maxBytes, const std::function<bool(const QByteArray &)> &sink)
{
    if (!url.isValid() || !isAllowed(url))
        return refusedAddress(url);
    QNetworkAccessManager manager;
    QNetworkRequest request(url);
    // Each redirect waits for redirectAllowed(), so an https page cannot lead on to a plain http
    // host elsewhere.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::UserVerifiedRedirectPolicy);
    request.setTransferTimeout(timeoutMs);
    QNetworkReply *reply = manager.get(request);

    QString failure;
    qint64 received = 0;
    QEventLoop loop;
    QTimer deadline;
    deadline.setSingleShot(true);
    // The first reason is kept: abort() gives the reply an error of its own, which would otherwise
    // hide why it was stopped. It also finishes the reply, which ends the loop.
    auto fail = [&](const QString &why) {
        if (failure.isEmpty())
            failure = why;
        reply->abort();
    };
    QObject::connect(reply, &QNetworkReply::redirected, reply, [&](const QUrl &target) {
        if (isAllowed(target))
            emit reply->redirectAllowed();
        else
            fail(refusedAddress(target));
    });
    QObject::connect(reply, &QNetworkReply::readyRead, reply, [&] {
        const QByteArray piece = reply->readAll();
        received += piece.size();
        if (received > maxBytes)
            fail(QStringLiteral("回应太大"));
        else if (!sink(piece))
            fail(QStringLiteral("写入失败"));
    });
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QObject::connect(&deadline, &QTimer::timeout, &loop, [&] { fail(QStringLiteral("连接超时")); });
    // The transfer timeout catches only a stalled connection; this timer limits the whole
    // exchange, even one that trickles on.
    deadline.start(timeoutMs);
    // User input is held back so that a click cannot start another action inside this nested loop.
    if (!reply->isFinished())
        loop.exec(QEventLoop::ExcludeUserInputEvents);

    if (failure.isEmpty() && reply->error() != QNetworkReply::NoError)
        failure = reply->errorString();
    // Bytes left unread at the end count towards the limit too: with maxBytes 100 and 90 received,
    // a rest of 10 passes and 11 fails.
    if (failure.isEmpty()) {
        const QByteArray rest = reply->readAll();
        if (received + rest.size() > maxBytes)
            failure = QStringLiteral("回应太大");
        else if (!rest.isEmpty() && !sink(rest))
            failure = QStringLiteral("写入失败");
    }
    delete reply;
    return failure;
}

} // namespace

bool isAllowed(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("https"))
        return !url.host().isEmpty();
    if (scheme != QLatin1String("http"))
        return false;
    const QString host = url.host();
    // A host name makes a null QHostAddress, which is not loopback, so localhost is matched by its
    // text and numeric addresses by the second test.
    return host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0 || QHostAddress(host).isLoopback();
}

Reply get(const QUrl &url, int timeoutMs, qint64 maxBytes)
{
    Reply r;
    r.error = runGet(url, timeoutMs, maxBytes, [&](const QByteArray &piece) {
        r.body += piece;
        return true;
    });
    r.ok = r.error.isEmpty();
    if (!r.ok)
        r.body.clear();
    return r;
}

QString download(const QUrl &url, const QString &file, int timeoutMs, qint64 maxBytes)
{
    QFile out(file);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return out.errorString();
    QString error = runGet(url, timeoutMs, maxBytes,
                           [&](const QByteArray &piece) { return out.write(piece) == piece.size(); });
    // QFile buffers its writes, so a full disk may show only here.
    if (error.isEmpty() && !out.flush())
        error = out.errorString();
    out.close();
    if (!error.isEmpty())
        out.remove();
    return error;
}

bool isOnline()
{
    if (onlineCheck())
        return onlineCheck()();
    if (!QNetworkInformation::instance() && !QNetworkInformation::loadBackendByFeatures(QNetworkInformation::Feature::Reachability))
        return true;
    // Reachability limited to the local network counts as online too.
    return QNetworkInformation::instance()->reachability() != QNetworkInformation::Reachability::Disconnected;
}

void setOnlineCheck(std::function<bool()> check) { onlineCheck() = std::move(check); }

} // namespace platform::http
