#pragma once
// The check that a downloaded program was made by the maker: an Ed25519 signature of
// the whole file (64 bytes, published beside it) verified against the maker's public
// key, which is built into the program and so cannot be changed by whoever controls
// the update site. scripts/release-key makes keys and signs release files.

#include <QByteArray>
#include <QString>

namespace shell::update {

// The maker's public key (32 bytes), or the one a test set.
QByteArray releasePublicKey();
// Replaces the built-in key (tests sign with a throwaway key); empty restores it.
void setReleasePublicKey(const QByteArray &key);

// An empty text when signature is a valid signature of the file's bytes under key,
// else the reason in words for the user.
QString verifyRelease(const QString &file, const QByteArray &signature, const QByteArray &key);

} // namespace shell::update
