/*
 * Checks a downloaded file against a detached signature and the release key. The file is hashed,
 * the hash is joined with the version into the signed text, and libsodium verifies that text.
 * Every failure returns a message, so an empty result means that all the steps passed.
 */
#include "release_key.h"

#include <QCryptographicHash>
#include <QFile>
#include <sodium.h>

namespace shell::update {

namespace {

// The public half of the release key. Its secret half is kept offline by the maker
// and is never part of the sources.
constexpr char kReleaseKeyHex[] = "65459005afb57a2590616cd93635016c6a2285c755e46b7ab52bbea322e030fd";

QByteArray &testKey()
{
    static QByteArray key;
    return key;
}

} // namespace

QByteArray releasePublicKey()
{
    // The 64 hex digits decode to the 32 bytes that verifyRelease expects of a key.
    return testKey().isEmpty() ? QByteArray::fromHex(kReleaseKeyHex) : testKey();
}

void setReleasePublicKey(const QByteArray &key) { testKey() = key; }

QByteArray signedReleaseText(const QString &version, const QByteArray &fileSha256)
{
    // The signing side must build exactly these bytes: for version 1.2, "1.2", a line feed and 64
    // lowercase hex digits, with no line break at the end.
    return version.toUtf8() + '\n' + fileSha256.toHex();
}

QString verifyRelease(const QString &file, const QString &version, const QByteArray &signature,
                      const QByteArray &key)
{
    // Negative only on failure; a repeated call returns 1 and does no harm.
    if (sodium_init() < 0)
        return QStringLiteral("无法初始化签名检查");
    // Key and signature lengths are checked here because the verify call receives bare pointers
    // and reads fixed sizes from them.
    if (key.size() != crypto_sign_PUBLICKEYBYTES)
        return QStringLiteral("程序内的发布公钥无效");
    if (signature.isEmpty())
        return QStringLiteral("更新网站没有提供签名");
    if (signature.size() != crypto_sign_BYTES)
        return QStringLiteral("签名的长度不对");
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly))
        return in.errorString();
    QCryptographicHash sha256(QCryptographicHash::Sha256);
    // Reads from the open file to its end, so the whole content is covered.
    if (!sha256.addData(&in))
        return in.errorString();
    const QByteArray message = signedReleaseText(version, sha256.result());
    if (crypto_sign_verify_detached(reinterpret_cast<const unsigned char *>(signature.constData()),
                                    reinterpret_cast<const unsigned char *>(message.constData()),
                                    static_cast<unsigned long long>(message.size()),
                                    reinterpret_cast<const unsigned char *>(key.constData()))
        != 0)
        return QStringLiteral("签名与文件或版本 V%1 不符,或不是用发布者的密钥签的").arg(version);
    return {};
}

} // namespace shell::update
