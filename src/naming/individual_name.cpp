#include "base/native_name.h"
#include "facts/facts_source.h"
#include "naming/builders.h"
#include "naming/camera_dates.h"
#include "naming/name_rules.h"
#include "naming/placeholders.h"
#include "naming/regex_replace.h"

#include <algorithm>
#include <array>
#include <bitset>
#include <memory>
#include <mutex>

namespace zarnex {

namespace {

// Positions of the values in the placeholder table's substitution order.
enum Slot {
    kFileName = 0,
    kFileExt = 1,
    kFileNumber = 2,
    kFolderName = 3,
    kMd5 = 4,
    kSha1 = 5,
    kVersionMajor = 6,
    kVersionMinor = 7,
    kDates = 8, // five families of seven parts: Creation, Change, Image, Current, Media
    kId3 = 43,  // artist, album, track, title, comment, year
    kImgWidth = 49,
    kImgHeight = 50,
    kImgAuthor = 51,
    kVideo = 52,   // width, height, duration
    kMoreId3 = 55, // album artist, disc, genre, composer, total tracks
    kSlotCount = 60,
};

enum DateFamily { kCreation = 0, kChange = 1, kImage = 2, kCurrent = 3, kMedia = 4 };

// The values of one file, by slot. Only the slots the templates use are
// filled, and emptied again once the name is made: a preview names a million
// files, and a table of 60 texts made and dropped per file would cost more
// than the name itself.
using Values = std::array<QString, kSlotCount>;

// A part of the file's path as a value: the path outlives the values, so the
// value needs no copy of its own.
QString PartOfPath(QStringView part) {
    return QString::fromRawData(part.data(), part.size());
}

// Name of the folder that holds the file; empty for a file in "/" or a bare name.
QStringView FolderNameOf(QStringView path) {
    QStringView folder = path.left(std::max<qsizetype>(path.lastIndexOf(u'/'), 0));
    while (folder.endsWith(u'/'))
        folder.chop(1);
    return folder.mid(folder.lastIndexOf(u'/') + 1);
}

// What the templates ask for depends on the options only. A preview calls the
// builder once per file with the same options on several threads, and the
// pipeline asks which families are read: the templates are scanned once for
// all of them.
struct Detection {
    bool newOn = false;
    bool replaceOn = false;
    QString newFilename;
    QString replaceNew;
    unsigned families = 0;              // bit per PlaceholderFamily
    bool width = false, height = false; // the picture is measured for them
    std::bitset<kSlotCount> used;       // the placeholders themselves, by slot
    std::vector<int> usedSlots;         // the same as a list
    std::vector<TemplatePiece> newPieces, replacePieces;

    bool scannedFrom(const IndividualOptions& o) const {
        return newOn == o.newOn && replaceOn == o.replaceOn && newFilename == o.newFilename &&
               replaceNew == o.replaceNew;
    }
};

Detection Scan(const IndividualOptions& o) {
    Detection d{o.newOn, o.replaceOn, o.newFilename, o.replaceNew, 0, false, false, {}, {}, {}, {}};
    d.newPieces = ParseTemplate(o.newFilename, IndividualPlaceholderNames());
    d.replacePieces = ParseTemplate(o.replaceNew, IndividualPlaceholderNames());
    // Exactly the slots the filling substitutes (matched as it matches them),
    // the names inside a fallback among them.
    const auto mark = [&d](int slot) {
        if (slot >= 0 && slot < kSlotCount)
            d.used[size_t(slot)] = true;
    };
    const auto markUsed = [&mark](const std::vector<TemplatePiece>& pieces) {
        for (const TemplatePiece& p : pieces) {
            mark(p.slot);
            for (int slot : p.orElse)
                mark(slot);
        }
    };
    if (o.newOn)
        markUsed(d.newPieces);
    if (o.replaceOn)
        markUsed(d.replacePieces);
    for (int slot = 0; slot < kSlotCount; ++slot) {
        if (d.used[size_t(slot)])
            d.usedSlots.push_back(slot);
    }
    const QString text = DetectionText(o);
    d.width = text.contains(u"<img_width>") || d.used[kImgWidth];
    d.height = text.contains(u"<img_height>") || d.used[kImgHeight];
    for (int f = 0; f < kPlaceholderFamilyCount; ++f) {
        if (FamilyRequested(text, PlaceholderFamily(f)))
            d.families |= 1u << f;
    }
    // A name inside a fallback has no brackets of its own for the detection text.
    for (int slot : d.usedSlots)
        d.families |= 1u << int(IndividualPlaceholders()[size_t(slot)].family);
    return d;
}

// The last scan, shared by every thread; each keeps a reference of its own
// so that a file costs no lock.
const Detection& DetectionFor(const IndividualOptions& o) {
    thread_local std::shared_ptr<const Detection> mine;
    if (!mine || !mine->scannedFrom(o)) {
        static std::mutex lock;
        static std::shared_ptr<const Detection> last;
        std::lock_guard<std::mutex> hold(lock);
        if (!last || !last->scannedFrom(o))
            last = std::make_shared<const Detection>(Scan(o));
        mine = last;
    }
    return *mine;
}

void ClearUsed(Values& v, const Detection& detected) {
    for (int slot : detected.usedSlots)
        v[size_t(slot)] = QString();
}

void SetDates(Values& v, DateFamily family, const Timestamp& t,
              const std::bitset<kSlotCount>& used) {
    const int at = kDates + 7 * family;
    for (int part = 0; part < 7; ++part) {
        if (used[size_t(at + part)])
            v[size_t(at + part)] = DatePartText(t, DatePart(part));
    }
}

void SetDates(Values& v, DateFamily family, const DateFields& f,
              const std::bitset<kSlotCount>& used) {
    const int at = kDates + 7 * family;
    const QString* parts[] = {&f.year, &f.yr, &f.month, &f.day, &f.hour, &f.minute, &f.second};
    for (int part = 0; part < 7; ++part) {
        if (used[size_t(at + part)])
            v[size_t(at + part)] = *parts[part];
    }
}

// The name of the file split at the last dot, as parts of its path.
struct NameViews {
    QStringView base, extension; // the extension with its dot; empty without
};

NameViews SplitName(QStringView path) {
    // One pass back from the end over the name alone, not two over the path.
    qsizetype start = path.size();
    qsizetype dot = -1;
    while (start > 0 && path[start - 1] != u'/') {
        --start;
        if (dot < 0 && path[start] == u'.')
            dot = start;
    }
    if (dot < 0)
        return {path.mid(start), {}};
    return {path.mid(start, dot - start), path.mid(dot)};
}

// Only the texts the templates hold are set: a value never substituted is never seen.
// Facts are read from path; the file and folder names come from namePath.
void PlaceholderValues(Values& v, const QString& path, QStringView namePath, const NameViews& parts,
                       qint64 index, qint64 fileCount, const Detection& detected,
                       const IndividualOptions& options, FactsSource& facts) {
    const ClockShift& shift = options.shift;
    const auto& used = detected.used;
    const auto put = [&](int slot, auto&& value) {
        if (used[size_t(slot)])
            v[size_t(slot)] = value();
    };
    for (int part = 0; part < 7; ++part)
        put(kDates + 7 * kMedia + part, [] { return QStringLiteral("0"); });
    auto wanted = [&](PlaceholderFamily f) { return (detected.families >> int(f)) & 1u; };

    if (wanted(PlaceholderFamily::File)) {
        put(kFileName, [&] { return PartOfPath(parts.base); });
        put(kFileExt, [&] { return PartOfPath(parts.extension.mid(1)); });
        put(kFileNumber,
            [&] { return ZeroPadded(std::max<qint64>(index, 0) + 1, AutoDigitCount(fileCount)); });
        put(kFolderName, [&] { return PartOfPath(FolderNameOf(namePath)); });
    }
    if (wanted(PlaceholderFamily::Md5)) {
        QString md5 = facts.md5(path);
        put(kMd5, [&] { return std::move(md5); });
    }
    if (wanted(PlaceholderFamily::Sha1)) {
        QString sha1 = facts.sha1(path);
        put(kSha1, [&] { return std::move(sha1); });
    }
    if (wanted(PlaceholderFamily::Version)) {
        const FileVersion version = facts.fileVersion(path);
        put(kVersionMajor, [&] { return version.majorText(); });
        put(kVersionMinor, [&] { return version.minorText(); });
    }
    if (wanted(PlaceholderFamily::Creation))
        SetDates(v, kCreation, facts.creationTime(path), used);
    if (wanted(PlaceholderFamily::Change))
        SetDates(v, kChange, facts.changeTime(path), used);
    if (wanted(PlaceholderFamily::Image)) {
        const ImageFacts image = facts.imageFacts(path, detected.width, detected.height);
        if (image.readable)
            SetDates(v, kImage, Shifted(image.captureTime, shift), used);
        put(kImgWidth, [&] { return image.width; });
        put(kImgHeight, [&] { return image.height; });
        put(kImgAuthor, [&] { return CleanFileValue(image.author); });
    }
    if (wanted(PlaceholderFamily::Current))
        SetDates(v, kCurrent, facts.now(), used);
    if (wanted(PlaceholderFamily::Media)) {
        // The fields as the library gave them, unless a date to shift or the
        // QuickTime creation date takes their place.
        const Timestamp recorded = options.mediaDate == MediaDateChoice::Recorded
                                       ? facts.recordedTime(path)
                                       : Timestamp::zero();
        const DateFields encoded = facts.mediaDate(path);
        if (IsDated(recorded))
            SetDates(v, kMedia, Shifted(recorded, shift), used);
        else if (const Timestamp t = TimeOfMediaFields(encoded); !shift.isZero() && IsDated(t))
            SetDates(v, kMedia, Shifted(t, shift), used);
        else
            SetDates(v, kMedia, encoded, used);
    }
    if (wanted(PlaceholderFamily::Id3)) {
        // Album artist, disc, composer and total tracks only when named (genre is common).
        const bool beyondCommon = used[size_t(kMoreId3)] || used[size_t(kMoreId3 + 1)] ||
                                  used[size_t(kMoreId3 + 3)] || used[size_t(kMoreId3 + 4)];
        const AudioTags t =
            facts.audioTags(path, TagSource::All, beyondCommon ? TagFields::All : TagFields::Common)
                .tags;
        const QString* tags[] = {&t.artist, &t.album, &t.track, &t.title, &t.comment, &t.year};
        for (int i = 0; i < 6; ++i)
            put(kId3 + i, [&] { return CleanFileValue(*tags[i]); });
        const QString* more[] = {&t.albumArtist, &t.disc, &t.genre, &t.composer, &t.totalTracks};
        for (int i = 0; i < 5; ++i)
            put(kMoreId3 + i, [&] { return CleanFileValue(*more[i]); });
    }
    if (wanted(PlaceholderFamily::Video)) {
        const VideoFacts video = facts.videoFacts(path);
        put(kVideo, [&] { return CleanFileValue(video.width); });
        put(kVideo + 1, [&] { return CleanFileValue(video.height); });
        put(kVideo + 2, [&] { return CleanFileValue(video.duration); });
    }
}

// Code units taken by the first n characters of s (surrogate pairs stay whole).
qsizetype UnitsOfChars(QStringView s, qint64 n) {
    qsizetype i = 0;
    for (qint64 c = 0; c < n && i < s.size(); ++c)
        i += (i + 1 < s.size() && s[i].isHighSurrogate() && s[i + 1].isLowSurrogate()) ? 2 : 1;
    return i;
}

void ReplaceStep(QString& base, QString& ext, const IndividualOptions& o,
                 const QString& replacement) {
    auto apply = [&](const QString& text) {
        if (o.replaceRegex)
            return RegexReplace(text, CompiledPattern(o.replaceOld, o.replaceCaseSensitive),
                                replacement,
                                o.replaceCount >= 1 && o.replaceCount <= 9 ? o.replaceCount : 0);
        if (o.replaceCount >= 1 && o.replaceCount <= 9)
            return ReplaceOccurrence(text, o.replaceOld, replacement, o.replaceCount,
                                     o.replaceCaseSensitive);
        return ReplaceAll(text, o.replaceOld, replacement,
                          o.replaceCaseSensitive ? CaseMatch::Exact : CaseMatch::FullUnicode);
    };
    base = apply(base);
    if (o.replaceExtension)
        ext = apply(ext);
}

void ConvertStep(QString& base, QString& ext, const IndividualOptions& o) {
    if (o.convertApply != ConvertTarget::Extension)
        base = ApplyCaseRule(o.convertOption, base);
    if (o.convertApply != ConvertTarget::Name)
        ext = ApplyCaseRule(o.convertOption, ext);
}

void RemoveStep(QString& base, QString& ext, const IndividualOptions& o) {
    const CaseMatch match = o.removeCaseSensitive ? CaseMatch::Exact : CaseMatch::FullUnicode;
    const QString& chars = o.removeChars;
    for (qsizetype i = 0; i < chars.size();) {
        const qsizetype len = UnitsOfChars(QStringView(chars).mid(i), 1);
        const QStringView c = QStringView(chars).mid(i, len);
        base = ReplaceAll(base, c, {}, match);
        if (o.removeExtension)
            ext = ReplaceAll(ext, c, {}, match);
        i += len;
    }
    bool ok = false;
    if (o.removeFrom) {
        const qint64 p = o.removeFromNumber.trimmed().toLongLong(&ok);
        if (ok)
            base.truncate(p <= 1 ? 0 : UnitsOfChars(base, p - 1));
    }
    if (o.removeTo) {
        const qint64 q = o.removeToNumber.trimmed().toLongLong(&ok);
        if (ok && q > 1)
            base.remove(0, UnitsOfChars(base, q - 1));
    }
}

// The new name from the values: the New step fills in the template, the
// other steps work on the result. fill(pieces, tail) fills in pieces.
template <typename Fill>
QString NameFromValues(const IndividualOptions& options, const Detection& detected,
                       const NameViews& parts, const Fill& fill) {
    // Most templates only fill in: the name in one allocation, exactly as
    // long as it needs to be (a preview keeps a million of these).
    if (!options.replaceOn && !options.convertOn && !options.removeOn) {
        if (!options.newOn)
            return QStringView(parts.base.data(), parts.base.size() + parts.extension.size())
                .toString();
        return fill(detected.newPieces, parts.extension);
    }
    QString base = parts.base.toString();
    QString ext = parts.extension.toString();
    if (options.newOn)
        base = fill(detected.newPieces, {});
    if (options.replaceOn)
        ReplaceStep(base, ext, options, fill(detected.replacePieces, {}));
    if (options.convertOn)
        ConvertStep(base, ext, options);
    if (options.removeOn)
        RemoveStep(base, ext, options);
    QString name;
    name.reserve(base.size() + ext.size());
    name.append(base);
    name.append(ext);
    return name;
}

} // namespace

QString BuildIndividualName(const QString& path, qint64 filesListIndex, qint64 fileCount,
                            const IndividualOptions& options, FactsSource& facts,
                            const QString* factsFrom) {
    // A companion file is named as its shot's file with its own extension.
    const QString companion = factsFrom ? CompanionNamePath(*factsFrom, path) : QString();
    const QString& ownName = factsFrom ? companion : path;
    // A name that is not UTF-8 keeps its bytes in every part the new name
    // takes from it; only the convert item Utf8FromLegacy changes them.
    QString masked;
    if (FileDotsMasked::active())
        masked = FileDotsMasked::masked(ownName);
    const QStringView namePath = masked.isNull() ? QStringView(ownName) : QStringView(masked);
    const NameViews parts = SplitName(namePath);
    const Detection& detected = DetectionFor(options);
    thread_local Values values;
    PlaceholderValues(values, factsFrom ? *factsFrom : path, namePath, parts, filesListIndex,
                      fileCount, detected, options, facts);
    const auto fill = [&](const std::vector<TemplatePiece>& pieces, QStringView tail = {}) {
        return FillParsedTemplate(pieces, values.data(), qsizetype(values.size()), tail);
    };
    QString name = NameFromValues(options, detected, parts, fill);
    // Values may point into the paths; none outlives this call.
    ClearUsed(values, detected);
    return name;
}

bool IndividualReads(const IndividualOptions& options, PlaceholderFamily family) {
    return DetectionFor(options).families & (1u << unsigned(family));
}

} // namespace zarnex
