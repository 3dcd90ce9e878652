// Ed25519 signatures of an installer: only a whole, unaltered message signed
// by one of the trusted keys passes, and the keys built into the program are
// the ones the build setting names.
#include "update/installer_signature.h"

#include "update/test_signing_key.h"
#include "update/update_keys.h"

#include <gtest/gtest.h>

namespace zarnex {
namespace {

// SignedByAnyKey passes when some signature verifies with some key. The rows check that a bad
// entry in either list does not stop a later good one from counting, and that one empty list is
// enough to fail.
TEST(InstallerSignature, OnlyATrustedKeysSignatureOfTheSameBytesVerifies) {
    const test::TestSigningKey release;
    const test::TestSigningKey other;
    // flipped differs from installer only in the byte at 2500, and installer.left(4999) drops only
    // the last byte.
    const QByteArray installer(5000, 'i');
    const QByteArray good = release.sign(installer);
    QByteArray flipped = installer;
    flipped[2500] = 'j';
    // good.left(63) is one byte short of an Ed25519 signature's 64 bytes, and publicKey().left(31)
    // is one short of a 32-byte key.
    const struct {
        const char* what;
        QByteArray message;
        QList<QByteArray> signatures;
        QList<QByteArray> keys;
        bool verifies;
    } cases[] = {
        {"good", installer, {good}, {release.publicKey()}, true},
        {"unknown key", installer, {other.sign(installer)}, {release.publicKey()}, false},
        {"signature of another file",
         installer,
         {release.sign("other file")},
         {release.publicKey()},
         false},
        {"one byte of the file changed", flipped, {good}, {release.publicKey()}, false},
        {"file cut short", installer.left(4999), {good}, {release.publicKey()}, false},
        {"truncated signature", installer, {good.left(63)}, {release.publicKey()}, false},
        {"two keys, the second signs",
         installer,
         {good},
         {other.publicKey(), release.publicKey()},
         true},
        {"two signatures, the second by a trusted key",
         installer,
         {other.sign(installer), good},
         {release.publicKey()},
         true},
        {"a malformed key before the right one",
         installer,
         {good},
         {release.publicKey().left(31), release.publicKey()},
         true},
        {"no key", installer, {good}, {}, false},
        {"no signature", installer, {}, {release.publicKey()}, false},
    };
    // Each row's text names the failing case.
    for (const auto& c : cases)
        EXPECT_EQ(SignedByAnyKey(c.message, c.signatures, c.keys), c.verifies) << c.what;
}

// 64 bytes encode to 88 characters ending in "==", so text.left(84) is a complete, well-formed
// encoding of only 63 bytes. Swapping in '!' puts a character outside the alphabet into the text,
// and the leading blank is rejected too.
TEST(InstallerSignature, Base64MustGiveExactlyTheSize) {
    const QByteArray bytes(64, '\x5a');
    const QByteArray text = bytes.toBase64();
    EXPECT_EQ(DecodeBase64Exactly(text, 64), bytes);
    EXPECT_EQ(DecodeBase64Exactly(text, 63), QByteArray());
    EXPECT_EQ(DecodeBase64Exactly(text.left(84), 64), QByteArray());
    EXPECT_EQ(DecodeBase64Exactly(QByteArray(text).replace('W', '!'), 64), QByteArray());
    EXPECT_EQ(DecodeBase64Exactly(" " + text, 64), QByteArray());
}

// The setting holds Base64 keys separated by single blanks. The built-in list must match it key
// for key and in the same order.
TEST(InstallerSignature, BuiltInKeysAreTheBuildSetting) {
    QList<QByteArray> expected;
    for (const QByteArray& text : QByteArray(ZARNEX_EXPECTED_UPDATE_KEYS).split(' '))
        expected.append(QByteArray::fromBase64(text));
    const QList<QByteArray> keys = BuiltInUpdateKeys();
    ASSERT_FALSE(keys.isEmpty());
    EXPECT_EQ(keys, expected);
    for (const QByteArray& key : keys)
        EXPECT_EQ(key.size(), kEd25519KeySize);
    // A key made here is none of them.
    const test::TestSigningKey stranger;
    // stranger is made fresh here, so a signature by it that verified would mean any key passes.
    EXPECT_FALSE(SignedByAnyKey("x", {stranger.sign("x")}, keys));
}

} // namespace
} // namespace zarnex
