#pragma once

#include "update/https_test_server.h"
#include "update/test_signing_key.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QList>
#include <QString>

namespace zarnex::test {

// The signature line of update.ini for a raw signature.
inline QByteArray SignatureLine(const QByteArray& signature) {
    return "ED25519=" + signature.toBase64() + "\n";
}

// An information file naming the version, with the installer's digest and
// the given signature lines.
inline QByteArray InfoFile(const char* version, const QByteArray& installer,
                           const QList<QByteArray>& signatureLines) {
    QByteArray text = "[ZarnexUpdate]\nVersion=" + QByteArray(version) +
                      "\nSize=" + QByteArray::number(installer.size()) + "\nSHA256=" +
                      QCryptographicHash::hash(installer, QCryptographicHash::Sha256).toHex() +
                      "\n";
    for (const QByteArray& line : signatureLines)
        text += line;
    return text;
}

// An information file for the installer as the release key signed it.
inline QByteArray InfoFile(const char* version, const QByteArray& installer) {
    return InfoFile(version, installer, {SignatureLine(ReleaseKey().sign(installer))});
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
