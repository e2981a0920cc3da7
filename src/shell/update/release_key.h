#pragma once
// The check that a downloaded program was made by the maker for the version offered:
// an Ed25519 signature (64 bytes, published beside the file) of the text
// "<version>\n<SHA-256 of the file in lowercase hex>", verified against the maker's
// public key, which is built into the program and so cannot be changed by whoever
// controls the update site. Binding the version stops an older signed build from being
// served as a newer one. scripts/release-key makes keys and signs release files.

#include <QByteArray>
#include <QString>

namespace shell::update {

// The maker's public key (32 bytes), or the one a test set.
QByteArray releasePublicKey();
// Replaces the built-in key (tests sign with a throwaway key); empty restores it.
void setReleasePublicKey(const QByteArray &key);

// What is signed for a release: the version, a line break and the file's SHA-256 in hex.
QByteArray signedReleaseText(const QString &version, const QByteArray &fileSha256);

// An empty text when signature is a valid signature of version and the file's content
// under key, else the reason in words for the user.
QString verifyRelease(const QString &file, const QString &version, const QByteArray &signature,
                      const QByteArray &key);

} // namespace shell::update
