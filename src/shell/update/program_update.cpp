/*
 * Runs an update in a fixed order: download, signature check, permissions, rename. Each failing
 * step returns at once with its own result and reason, and the program file is not touched before
 * the final rename.
 */
#include "program_update.h"

#include "platform/file_replace.h"
#include "platform/net/http.h"
#include "release_key.h"

#include <QFile>

namespace shell::update {

namespace {

// The signature published beside the file; empty when there is none.
QByteArray publishedSignature(const QUrl &programUrl)
{
    QUrl signatureUrl = programUrl;
    // Only the path gets the suffix, so a query stays behind it: /a.exe?x=1 becomes
    // /a.exe.sig?x=1.
    signatureUrl.setPath(programUrl.path() + QStringLiteral(".sig"));
    const platform::http::Reply reply = platform::http::get(signatureUrl, platform::http::DefaultTimeoutMs, 1024);
    // A failed request gives an empty signature, which verifyRelease refuses, so it ends as
    // CheckFailed.
    return reply.ok ? reply.body : QByteArray();
}

} // namespace

UpdateOutcome replaceProgram(const QUrl &programUrl, const QString &programFile, const QString &version)
{
    const QString downloaded = programFile + QStringLiteral(".tmp");
    if (const QString reason = platform::http::download(programUrl, downloaded); !reason.isEmpty())
        return {UpdateResult::DownloadFailed, reason, {}};
    if (const QString reason = verifyRelease(downloaded, version, publishedSignature(programUrl), releasePublicKey());
        !reason.isEmpty()) {
        QFile::remove(downloaded);
        return {UpdateResult::CheckFailed, reason, {}};
    }
    // The new file takes over the old one's permissions, or rwxr-xr-x when none can be read. This
    // precedes the rename, so that the program is not left in place without its execute bits.
    QFile::Permissions permissions = QFile::permissions(programFile);
    if (permissions == QFile::Permissions())
        permissions = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup
                      | QFile::ReadOther | QFile::ExeOther;
    QFile::setPermissions(downloaded, permissions);
    if (const QString reason = platform::renameOver(downloaded, programFile); !reason.isEmpty())
        return {UpdateResult::ReplaceFailed, reason, {}};
    return {UpdateResult::Replaced, {}, version};
}

} // namespace shell::update
