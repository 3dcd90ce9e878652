#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringView>

#include <optional>

namespace zarnex {

// The update information file ("update.ini" on the update server), for example:
//
//   [ZarnexUpdate]
//   Version=1.240
//   Size=4812733
//   SHA256=<64 hexadecimal digits of the installer>
//   ED25519=<base64 of the installer's 64-byte Ed25519 signature>
//
// Every line, the last one included, ends in a line feed. Only the line
// that holds the marker is looked for; the version and size lines after it
// are taken by position, their keys are skipped by length and never compared.
// The digest and signature lines that follow, up to the next line that opens
// a section, are recognised by their keys, since older files lack them.
namespace update_file {
inline constexpr char kMarker[] = "[ZarnexUpdate]";
inline constexpr char kVersionKey[] = "Version="; // 8 characters
inline constexpr char kSizeKey[] = "Size=";       // 5 characters
inline constexpr char kDigestKey[] = "SHA256=";
inline constexpr char kSignatureKey[] = "ED25519=";
// More signature lines are ignored: each one costs a pass over the installer.
inline constexpr int kMaxSignatures = 4;
inline constexpr int kVersionKeyLength = 8;
inline constexpr int kSizeKeyLength = 5;
static_assert(sizeof kVersionKey - 1 == kVersionKeyLength && sizeof kSizeKey - 1 == kSizeKeyLength);
} // namespace update_file

struct UpdateInfo {
    enum class Status {
        // Two lines or fewer, or no marker line: the server names no version,
        // so the running one stands.
        NoMarker,
        // The marker without the version and size lines after it: nothing
        // usable, the check ends without a word.
        Incomplete,
        // Version and size read.
        Read,
    };
    Status status = Status::NoMarker;
    QString netVersion;
    QString netVersionSize;
    // The installer's SHA-256 (32 bytes); empty when the digest line is
    // missing or does not hold exactly 64 hexadecimal digits.
    QByteArray sha256;
    // The installer's Ed25519 signatures (64 bytes each), in file order;
    // lines whose text is not base64 of exactly 64 bytes are left out.
    QList<QByteArray> signatures;
};

// Reads the information file: lines end at line feeds (a last line without
// one is not taken), carriage returns are dropped, the file needs more than
// two lines, and the first line that contains the marker is followed by the
// version line (text from its 9th character), the size line (from its 6th),
// then the digest and signature lines.
UpdateInfo ParseUpdateInfo(const QByteArray& text);

// The number a version text compares by: its characters at positions 1, 3, 4
// and 5 (position 2 is the point) read as one integer, so "1.234" gives 1234.
// nullopt when the text is shorter or one of them is not a digit 0-9.
std::optional<int> VersionNumber(QStringView version);

enum class UpdateVerdict {
    Silent,  // the check ends without a word, automatic or not
    NoNewer, // the server offers nothing newer (a manual check says so)
    Newer,   // a newer version with the digest and signature its download is checked against
};

// Compares what the server said with the running version ("1.234" form).
// A newer version whose digest or signature is missing cannot be verified
// and counts as silent, like a file without its size line.
UpdateVerdict EvaluateUpdate(const UpdateInfo& info, const QString& thisVersion);

} // namespace zarnex
