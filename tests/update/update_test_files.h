#pragma once

#include "update/https_test_server.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QString>

namespace zarnex::test {

// An information file naming the version, with the installer's digest.
inline QByteArray InfoFile(const char* version, const QByteArray& installer) {
    return "[ZarnexUpdate]\nVersion=" + QByteArray(version) +
           "\nSize=" + QByteArray::number(installer.size()) +
           "\nSHA256=" + QCryptographicHash::hash(installer, QCryptographicHash::Sha256).toHex() +
           "\n";
}

// A shell script of exactly `size` bytes that writes its arguments into the
// marker file, so a test sees whether and how the installer was started.
// The marker appears whole, by a rename, so a test never reads it half written.
inline QByteArray InstallerScript(const QString& marker, qsizetype size) {
    const QByteArray path = marker.toUtf8();
    QByteArray script = "#!/bin/sh\nprintf '%s\\n' \"$*\" > '" + path + ".tmp' && mv '" + path +
                        ".tmp' '" + path + "'\n#";
    script += QByteArray(size - script.size() - 1, 'x');
    script += '\n';
    return script;
}

inline Reply Send(const QByteArray& body) {
    Reply r;
    r.body = body;
    return r;
}

inline Reply Kind(Reply::Kind kind, const QByteArray& body = {}) {
    Reply r;
    r.kind = kind;
    r.body = body;
    return r;
}

inline Reply RedirectTo(const QString& url) {
    Reply r;
    r.status = 302;
    r.headers.append({"Location", url.toUtf8()});
    return r;
}

} // namespace zarnex::test
