// The information file is read line by line the way published files have
// always been read, and the verdict decides between silence, "no newer
// version" and the popup.
#include "update/update_info.h"

#include <gtest/gtest.h>

namespace zarnex {
namespace {

// 64 hexadecimal digits; a digest line carrying them decodes to the 32 bytes of 0xaa that the
// digest check below expects.
const QByteArray kDigestHex(64, 'a');
// Ends in a line feed, because the cases show an unterminated last line is not read.
const QByteArray kDigestLine = "SHA256=" + kDigestHex + "\n";

// In these cases the marker line is the first line containing "[ZarnexUpdate]" with that exact
// case, and the next two lines yield version and size. A complete line must end in a line feed,
// and a trailing carriage return is dropped. Fewer than three complete lines give NoMarker even
// when the marker is there: "[ZarnexUpdate]\nVersion=1.240\n" has two. Adding "x\n" in front makes
// three, and the missing size line then gives Incomplete.
TEST(UpdateInfo, ReadsTheLinesAfterTheMarker) {
    using S = UpdateInfo::Status;
    // One row per case: `what` labels the trace, and `digest` says whether the 32-byte digest must
    // come out of `text`.
    const struct {
        const char* what;
        QByteArray text;
        S status;
        const char* version;
        const char* size;
        bool digest;
    } cases[] = {
        {"plain file", "[ZarnexUpdate]\nVersion=1.240\nSize=4711\n" + kDigestLine, S::Read, "1.240",
         "4711", true},
        {"carriage returns dropped",
         "[ZarnexUpdate]\r\nVersion=1.240\r\nSize=4711\r\n" + kDigestLine, S::Read, "1.240", "4711",
         true},
        {"marker inside a line, text before it",
         "; comment\nx[ZarnexUpdate]x\nVersion=1.3\nSize=9\n", S::Read, "1.3", "9", false},
        {"first marker line counts", "[ZarnexUpdate]\nVersion=1.240\nSize=1\n[ZarnexUpdate]\n",
         S::Read, "1.240", "1", false},
        {"keys skipped by length, not compared", "[ZarnexUpdate]\nXXXXXXXX2.001\nYYYYY77\n",
         S::Read, "2.001", "77", false},
        {"short lines give empty values", "[ZarnexUpdate]\nVer\nSi\n", S::Read, "", "", false},
        {"two lines are too few", "[ZarnexUpdate]\nVersion=1.240\n", S::NoMarker, "", "", false},
        {"last line without line feed not taken", "[ZarnexUpdate]\nVersion=1.240\nSize=4711",
         S::NoMarker, "", "", false},
        {"size line missing", "x\n[ZarnexUpdate]\nVersion=1.240\n", S::Incomplete, "", "", false},
        {"size line without line feed", "x\n[ZarnexUpdate]\nVersion=1.240\nSize=4711",
         S::Incomplete, "", "", false},
        {"no marker", "[Other]\nVersion=1.240\nSize=4711\n", S::NoMarker, "", "", false},
        {"marker in other letter case", "[zarnexupdate]\nVersion=1.240\nSize=4711\n", S::NoMarker,
         "", "", false},
        {"empty", "", S::NoMarker, "", "", false},
        {"only line feeds", "\n\n\n\n", S::NoMarker, "", "", false},
        {"digest without line feed", "[ZarnexUpdate]\nVersion=1.240\nSize=1\nSHA256=" + kDigestHex,
         S::Read, "1.240", "1", false},
        {"digest too short",
         "[ZarnexUpdate]\nVersion=1.240\nSize=1\nSHA256=" + kDigestHex.left(63) + "\n", S::Read,
         "1.240", "1", false},
        {"digest not hexadecimal",
         "[ZarnexUpdate]\nVersion=1.240\nSize=1\nSHA256=" + kDigestHex.left(63) + "g\n", S::Read,
         "1.240", "1", false},
        {"digest under another key",
         "[ZarnexUpdate]\nVersion=1.240\nSize=1\nSHA-256=" + kDigestHex + "\n", S::Read, "1.240",
         "1", false},
        {"digest in capitals with trailing blank",
         "[ZarnexUpdate]\nVersion=1.240\nSize=1\nSHA256=" + kDigestHex.toUpper() + " \n", S::Read,
         "1.240", "1", true},
    };
    // A digest is read only from a terminated "SHA256=" line of exactly 64 hex digits. Upper case
    // and a trailing blank are accepted; 63 digits, a non-hex digit or the key "SHA-256=" leave it
    // empty.
    for (const auto& c : cases) {
        // Names the failing case in gtest's output, since all rows share the same EXPECT lines.
        SCOPED_TRACE(c.what);
        const UpdateInfo info = ParseUpdateInfo(c.text);
        // The version and size columns are checked even when the status is not Read, so a failed
        // read must leave both empty.
        EXPECT_EQ(info.status, c.status);
        EXPECT_EQ(info.netVersion, QString::fromUtf8(c.version));
        EXPECT_EQ(info.netVersionSize, QString::fromUtf8(c.size));
        // An unread digest must be an empty array, not 32 zero bytes.
        EXPECT_EQ(info.sha256, c.digest ? QByteArray(32, char(0xaa)) : QByteArray());
    }
}

// Signature lines carry base64 of a 64-byte signature under the case-sensitive key "ED25519=".
// They are read after the size line, before or after the digest, in file order. Blanks and a
// carriage return around the text are dropped. A decoded length other than 64, a missing line feed
// or a position after another section header means no signature. From a fifth line on, nothing is
// kept.
TEST(UpdateInfo, ReadsTheSignatureLinesAfterTheSizeLine) {
    // Two different 64-byte signatures, so the file-order case can tell them apart.
    const QByteArray sigA(64, 'A');
    const QByteArray sigB(64, 'B');
    // A complete marker, version and size, so every case's extra lines fall where signatures may
    // stand.
    const QByteArray head = "[ZarnexUpdate]\nVersion=1.240\nSize=1\n";
    // A well-formed signature line; the broken cases build theirs by hand.
    const auto line = [](const QByteArray& signature) {
        return "ED25519=" + signature.toBase64() + "\n";
    };
    const struct {
        const char* what;
        QByteArray text;
        QList<QByteArray> signatures;
        bool digest;
    } cases[] = {
        {"after the digest", head + kDigestLine + line(sigA), {sigA}, true},
        {"before the digest", head + line(sigA) + kDigestLine, {sigA}, true},
        {"two keys' signatures in file order",
         head + line(sigB) + line(sigA) + kDigestLine,
         {sigB, sigA},
         true},
        {"blank and carriage return around the text",
         head + "ED25519= " + sigA.toBase64() + " \r\n",
         {sigA},
         false},
        {"truncated", head + "ED25519=" + sigA.toBase64().left(80) + "\n", {}, false},
        {"one byte short", head + line(sigA.left(63)), {}, false},
        {"one byte long", head + line(sigA + 'x'), {}, false},
        {"not base64", head + "ED25519=" + sigA.toBase64().replace('Q', '*') + "\n", {}, false},
        {"without line feed", head + "ED25519=" + sigA.toBase64(), {}, false},
        {"key in other letter case", head + "ed25519=" + sigA.toBase64() + "\n", {}, false},
        {"in the size line's place", "[ZarnexUpdate]\nVersion=1.240\n" + line(sigA), {}, false},
        {"behind the next section", head + "[Other]\n" + line(sigA) + kDigestLine, {}, false},
        {"at most four",
         head + line(sigA) + line(sigA) + line(sigA) + line(sigA) + line(sigB),
         {sigA, sigA, sigA, sigA},
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const UpdateInfo info = ParseUpdateInfo(c.text);
        EXPECT_EQ(info.signatures, c.signatures);
        // Here the digest only confirms that signature lines do not disturb it: 32 bytes when
        // kDigestLine is present, none otherwise.
        EXPECT_EQ(info.sha256.size(), c.digest ? 32 : 0);
    }
}

// VersionNumber takes the characters at indexes 0, 2, 3 and 4 as ASCII digits. "1.234" gives 1234;
// "1.2345" ignores the fifth digit; "1x234" shows index 1 is never checked. "10.001" fails because
// index 2 is '.', "1.23" is too short, and a sign, a blank or a non-ASCII digit also gives
// nullopt.
TEST(UpdateInfo, VersionNumberJoinsPositionsOneThreeFourFive) {
    const struct {
        const char16_t* text;
        std::optional<int> number;
    } cases[] = {
        {u"1.234", 1234},
        {u"1.240", 1240},
        {u"1.001", 1001},
        {u"0.000", 0},
        {u"1.2345", 1234},
        {u"1x234", 1234},
        {u"1.23", std::nullopt},
        {u"", std::nullopt},
        {u"1.2a4", std::nullopt},
        {u"+.234", std::nullopt},
        {u"1.2 4", std::nullopt},
        {u"10.001", std::nullopt},
        {u"\u0661.234", std::nullopt},
    };
    // The streamed text names the input on failure, as SCOPED_TRACE does in the other tests.
    for (const auto& c : cases)
        EXPECT_EQ(VersionNumber(QStringView(c.text)), c.number)
            << QString::fromUtf16(c.text).toStdString();
}

// Newer needs status Read, a parsable server version above the running one, a digest and at least
// one signature. A missing piece on a newer version, unparsable digits (even where the result
// would be older) or Incomplete give Silent. NoMarker, an equal version and an older version give
// NoNewer, and digest and signatures are then not required.
TEST(UpdateInfo, VerdictBetweenSilenceNoNewerAndNewer) {
    // Newer is expected with these bytes, so in these cases the verdict depends on whether a
    // digest and signatures are present, not on their content.
    const QByteArray digest(32, '\x01');
    const QList<QByteArray> oneSignature{QByteArray(64, '\x02')};
    // Builds a Read result with a size of "1"; each case varies only version, digest and
    // signatures.
    const auto read = [&](const char* version, const QByteArray& sha,
                          const QList<QByteArray>& signatures) {
        UpdateInfo info;
        info.status = UpdateInfo::Status::Read;
        info.netVersion = QString::fromUtf8(version);
        info.netVersionSize = QStringLiteral("1");
        info.sha256 = sha;
        info.signatures = signatures;
        return info;
    };
    using V = UpdateVerdict;
    const struct {
        const char* what;
        UpdateInfo info;
        const char* running;
        V verdict;
    } cases[] = {
        {"newer", read("1.240", digest, oneSignature), "1.234", V::Newer},
        {"equal", read("1.240", digest, oneSignature), "1.240", V::NoNewer},
        {"older", read("1.100", digest, oneSignature), "1.240", V::NoNewer},
        {"no marker: the running version stands", UpdateInfo{}, "1.234", V::NoNewer},
        {"incomplete", UpdateInfo{UpdateInfo::Status::Incomplete, {}, {}, {}, {}}, "1.234",
         V::Silent},
        {"bad digits from the server", read("1.2x0", digest, oneSignature), "1.234", V::Silent},
        {"older with bad digits is silent too", read("a.000", digest, oneSignature), "1.234",
         V::Silent},
        {"newer without a digest cannot be verified", read("1.240", {}, oneSignature), "1.234",
         V::Silent},
        {"newer without a signature cannot be trusted", read("1.240", digest, {}), "1.234",
         V::Silent},
        {"equal without digest or signature", read("1.234", {}, {}), "1.234", V::NoNewer},
    };
    // The streamed `what` names the failing row.
    for (const auto& c : cases)
        EXPECT_EQ(EvaluateUpdate(c.info, QString::fromUtf8(c.running)), c.verdict) << c.what;
}

} // namespace
} // namespace zarnex
