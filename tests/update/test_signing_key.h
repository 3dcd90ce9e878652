#pragma once

#include <QByteArray>

namespace zarnex::test {

// A throw-away Ed25519 key pair made at test time, standing in for the
// project's release key.
class TestSigningKey {
public:
    TestSigningKey();

    // Raw 32 bytes, as the client's trusted-key list takes them.
    QByteArray publicKey() const { return m_public; }
    // Base64 of the raw key, as the build setting and the signing tool write it.
    QByteArray publicKeyBase64() const { return m_public.toBase64(); }
    // The raw 64-byte signature of the message.
    QByteArray sign(const QByteArray& message) const;

private:
    QByteArray m_private;
    QByteArray m_public;
};

// The key the tests' releases are signed with; the clients under test trust it.
const TestSigningKey& ReleaseKey();

} // namespace zarnex::test
