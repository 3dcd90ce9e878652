#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>

namespace zarnex {

// Ed25519 keys and signatures as update.ini and the build setting write them:
// base64 of the raw 32-byte public key and of the raw 64-byte signature.
inline constexpr qsizetype kEd25519KeySize = 32;
inline constexpr qsizetype kEd25519SignatureSize = 64;

// The raw bytes of a base64 text of exactly `size` bytes; empty for anything
// else (wrong length, characters outside the alphabet).
QByteArray DecodeBase64Exactly(QByteArrayView text, qsizetype size);

// True when one of the signatures is a valid Ed25519 signature of `message`
// by one of the raw public keys. Keys and signatures of the wrong size never
// verify.
bool SignedByAnyKey(QByteArrayView message, const QList<QByteArray>& signatures,
                    const QList<QByteArray>& publicKeys);

} // namespace zarnex
