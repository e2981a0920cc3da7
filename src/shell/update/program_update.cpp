#include "program_update.h"

#include "platform/net/http.h"
#include "platform/file_replace.h"

#include <QCryptographicHash>
#include <QFile>
#include <QRegularExpression>

namespace shell::update {

namespace {

QByteArray publishedDigest(const QUrl &programUrl)
{
    QUrl digestUrl = programUrl;
    digestUrl.setPath(programUrl.path() + QStringLiteral(".sha256"));
    const platform::http::Reply reply = platform::http::get(digestUrl, platform::http::DefaultTimeoutMs, 4096);
    if (!reply.ok)
        return {};
    static const QRegularExpression hex(QStringLiteral("^\\s*([0-9A-Fa-f]{64})(\\s|$)"));
    const auto m = hex.match(QString::fromLatin1(reply.body));
    return m.hasMatch() ? m.captured(1).toLower().toLatin1() : QByteArray();
}

QByteArray fileDigest(const QString &path)
{
    QFile file(path);
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!file.open(QIODevice::ReadOnly) || !hash.addData(&file))
        return {};
    return hash.result().toHex();
}

} // namespace

UpdateResult replaceProgram(const QUrl &programUrl, const QString &programFile)
{
    const QString downloaded = programFile + QStringLiteral(".tmp");
    if (!platform::http::download(programUrl, downloaded).isEmpty())
        return UpdateResult::DownloadFailed;
    const QByteArray expected = publishedDigest(programUrl);
    if (expected.isEmpty() || fileDigest(downloaded) != expected) {
        QFile::remove(downloaded);
        return UpdateResult::CheckFailed;
    }
    QFile::Permissions permissions = QFile::permissions(programFile);
    if (permissions == QFile::Permissions())
        permissions = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup
                      | QFile::ReadOther | QFile::ExeOther;
    QFile::setPermissions(downloaded, permissions);
    return platform::renameOver(downloaded, programFile).isEmpty() ? UpdateResult::Replaced : UpdateResult::ReplaceFailed;
}

} // namespace shell::update
