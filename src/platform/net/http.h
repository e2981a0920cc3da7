#pragma once
// Getting a text and downloading a file from the web, each waiting for its answer
// with a time-out. Only https addresses are accepted, plain http only for the
// loopback host (local test servers); redirects must obey the same rule.

#include <QByteArray>
#include <QString>
#include <QUrl>
#include <functional>

namespace platform::http {

bool isAllowed(const QUrl &url);

struct Reply {
    bool ok = false;
    QByteArray body;
    QString error; // why it failed, for the user
};

constexpr int DefaultTimeoutMs = 15000;

// The body of a GET; larger bodies than maxBytes fail.
Reply get(const QUrl &url, int timeoutMs = DefaultTimeoutMs, qint64 maxBytes = 8 << 20);

// Saves the body of a GET into file, replacing it. An empty text on success, else
// the reason; a failed download leaves no file behind.
QString download(const QUrl &url, const QString &file, int timeoutMs = 120000, qint64 maxBytes = 512ll << 20);

// Whether the system reports a network connection; unknown counts as connected.
bool isOnline();
// Replaces the system's answer (tests); an empty function restores it.
void setOnlineCheck(std::function<bool()> check);

} // namespace platform::http
