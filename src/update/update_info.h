#pragma once

#include <QByteArray>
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
//
// Every line, the last one included, ends in a line feed. Only the line
// that holds the marker is looked for; the lines after it are taken by
// position, their keys are skipped by length and never compared (the digest
// line alone is recognised by its key, since older files lack it).
namespace update_file {
inline constexpr char kMarker[] = "[ZarnexUpdate]";
inline constexpr char kVersionKey[] = "Version="; // 8 characters
inline constexpr char kSizeKey[] = "Size=";       // 5 characters
inline constexpr char kDigestKey[] = "SHA256=";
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
};

// Reads the information file: lines end at line feeds (a last line without
// one is not taken), carriage returns are dropped, the file needs more than
// two lines, and the first line that contains the marker is followed by the
// version line (text from its 9th character), the size line (from its 6th)
// and the digest line.
UpdateInfo ParseUpdateInfo(const QByteArray& text);

// The number a version text compares by: its characters at positions 1, 3, 4
// and 5 (position 2 is the point) read as one integer, so "1.234" gives 1234.
// nullopt when the text is shorter or one of them is not a digit 0-9.
std::optional<int> VersionNumber(QStringView version);

enum class UpdateVerdict {
    Silent,  // the check ends without a word, automatic or not
    NoNewer, // the server offers nothing newer (a manual check says so)
    Newer,   // a newer version with the digest its download is checked against
};

// Compares what the server said with the running version ("1.234" form).
// A newer version whose digest is missing cannot be verified and counts as
// silent, like a file without its size line.
UpdateVerdict EvaluateUpdate(const UpdateInfo& info, const QString& thisVersion);

} // namespace zarnex
