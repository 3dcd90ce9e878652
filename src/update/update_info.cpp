/*
 * Turns the update information text into an UpdateInfo and judges it against the running version.
 * ParseUpdateInfo splits the bytes into lines that end in a line feed and finds the first marker
 * line. It takes the next two lines by position as version and size, then scans the lines up to
 * the next section header for a hex digest and base64 signatures. VersionNumber turns a version
 * text into an integer. EvaluateUpdate compares the two numbers and answers Newer only when a
 * 32-byte digest and at least one signature were parsed.
 */
#include "update/update_info.h"

#include "update/installer_signature.h"

#include <QList>

namespace zarnex {

namespace {

// Two hex digits per byte: 64 digits decode to the 32-byte SHA-256 that EvaluateUpdate requires.
constexpr qsizetype kDigestHexLength = 64;

// The lines of the text, each ended by a line feed; a rest after the last
// line feed is no line.
QList<QByteArray> EndedLines(const QByteArray& text) {
    QList<QByteArray> lines;
    qsizetype from = 0;
    // Example: the text a CR LF b LF c gives the lines a and b; c has no ending line feed and is
    // dropped.
    for (qsizetype lf = text.indexOf('\n'); lf >= 0; lf = text.indexOf('\n', from)) {
        QByteArray line = text.mid(from, lf - from);
        // Removes every carriage return in the line, not only a trailing one.
        line.replace('\r', QByteArray());
        lines.append(line);
        from = lf + 1;
    }
    return lines;
}

// The line's text after its first keyLength characters; empty when it is shorter.
QString AfterKey(const QByteArray& line, int keyLength) {
    // Decoding first means keyLength counts characters, not bytes.
    return QString::fromUtf8(line).mid(keyLength);
}

QByteArray Digest(const QByteArray& line) {
    const QByteArray key(update_file::kDigestKey);
    if (!line.startsWith(key))
        return {};
    // Whitespace around the hex is trimmed, so trailing spaces do not fail the length test.
    const QByteArray hex = line.mid(key.size()).trimmed();
    if (hex.size() != kDigestHexLength)
        return {};
    for (const char c : hex) {
        const bool isHex =
            (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
        if (!isHex)
            return {};
    }
    // Only reached with 64 checked hex digits, so fromHex yields exactly 32 bytes.
    return QByteArray::fromHex(hex);
}

QByteArray Signature(const QByteArray& line) {
    const QByteArray key(update_file::kSignatureKey);
    if (!line.startsWith(key))
        return {};
    // An empty result makes ReadProofs skip the line.
    return DecodeBase64Exactly(line.mid(key.size()).trimmed(), kEd25519SignatureSize);
}

// The digest and signature lines after the size line, up to the next section.
void ReadProofs(const QList<QByteArray>& lines, qsizetype from, UpdateInfo& info) {
    // Stops at the first line that starts with '[', so proofs of a later section are not taken.
    for (qsizetype i = from; i < lines.size() && !lines[i].startsWith('['); ++i) {
        // Only the first valid digest line counts; later ones are ignored.
        if (info.sha256.isEmpty())
            info.sha256 = Digest(lines[i]);
        const QByteArray signature = Signature(lines[i]);
        // Signatures beyond kMaxSignatures are dropped in file order: six valid lines keep the
        // first four.
        if (!signature.isEmpty() && info.signatures.size() < update_file::kMaxSignatures)
            info.signatures.append(signature);
    }
}

} // namespace

UpdateInfo ParseUpdateInfo(const QByteArray& text) {
    UpdateInfo info;
    const QList<QByteArray> lines = EndedLines(text);
    // Two lines cannot hold marker, version and size, so the info stays NoMarker.
    if (lines.size() <= 2)
        return info;

    const QByteArray marker(update_file::kMarker);
    qsizetype at = 0;
    // contains() rather than equality, so the marker may sit inside a longer line.
    while (at < lines.size() && !lines[at].contains(marker))
        ++at;
    if (at == lines.size())
        return info;

    const qsizetype versionLine = at + 1;
    const qsizetype sizeLine = at + 2;
    // Example: with five lines and the marker at index 3, the size line would be index 5, which is
    // out of range, so the status is Incomplete.
    if (sizeLine >= lines.size()) {
        info.status = UpdateInfo::Status::Incomplete;
        return info;
    }
    info.status = UpdateInfo::Status::Read;
    // Keys are skipped by length only: Version=1.240 gives 1.240, and any other eight-character
    // prefix is cut off the same way.
    info.netVersion = AfterKey(lines[versionLine], update_file::kVersionKeyLength);
    info.netVersionSize = AfterKey(lines[sizeLine], update_file::kSizeKeyLength);
    ReadProofs(lines, sizeLine + 1, info);
    return info;
}

std::optional<int> VersionNumber(QStringView version) {
    // Five characters are needed because index 4 is read.
    if (version.size() < 5)
        return std::nullopt;
    int number = 0;
    // Example: 1.234 reads '1', '2', '3', '4' at indices 0, 2, 3 and 4 and gives 1234. 1.23 is too
    // short, and 1.2a3 fails on 'a'.
    for (const qsizetype position : {1, 3, 4, 5}) {
        const QChar c = version[position - 1];
        if (c < u'0' || c > u'9')
            return std::nullopt;
        number = number * 10 + (c.unicode() - u'0');
    }
    return number;
}

UpdateVerdict EvaluateUpdate(const UpdateInfo& info, const QString& thisVersion) {
    // Incomplete is Silent before any version is compared.
    if (info.status == UpdateInfo::Status::Incomplete)
        return UpdateVerdict::Silent;
    // NoMarker uses the running version as the server's. When that version parses, the numbers are
    // equal and the verdict is NoNewer.
    const QString net = info.status == UpdateInfo::Status::Read ? info.netVersion : thisVersion;
    const std::optional<int> netNumber = VersionNumber(net);
    const std::optional<int> thisNumber = VersionNumber(thisVersion);
    if (!netNumber || !thisNumber)
        return UpdateVerdict::Silent;
    if (*netNumber <= *thisNumber)
        return UpdateVerdict::NoNewer;
    // The proofs are checked only once the server's number is higher; a same or older version
    // never needs them.
    const bool verifiable = info.sha256.size() == 32 && !info.signatures.isEmpty();
    return verifiable ? UpdateVerdict::Newer : UpdateVerdict::Silent;
}

} // namespace zarnex
