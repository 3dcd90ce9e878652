#pragma once

#include <QByteArray>
#include <QList>

namespace zarnex {

// The raw Ed25519 public keys this build trusts for update downloads, from
// the build setting ZARNEX_UPDATE_KEYS (the build writes the definition).
QList<QByteArray> BuiltInUpdateKeys();

} // namespace zarnex
