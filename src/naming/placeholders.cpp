/*
 * Builds the Individual placeholder table once (each name in angle brackets, its family, and a
 * tile object name and caption where it has a tile) and derives from it a list of plain names and,
 * per family, lists of lower-case names. DetectionText joins the active new-name and replacement
 * texts, lowered in A-Z only, and FamilyRequested tells whether any name of a given family appears
 * in that text. DatePlaceholder builds one date name from source and part indices.
 * IndividualTemplateAccepted checks each active text on its own for brackets outside known
 * placeholders. All tables are function-local statics, built on their first call.
 */
#include "naming/placeholders.h"

#include "naming/name_rules.h"

#include <array>

namespace zarnex {

namespace {

// Entry order is fixed: 4 file, 2 hash and 2 version names, then 5 date families of 7 parts (35),
// then 6 tag, 3 image and 3 video names make the first 55. The five tag names added after them
// bring the total to 60.
std::vector<Placeholder> MakeTable() {
    using F = PlaceholderFamily;
    std::vector<Placeholder> t;
    // tile: the end of the tile's object name; caption: its design caption.
    auto add = [&t](const char* name, F family, const char* tile = nullptr,
                    const char* caption = nullptr) {
        PlaceholderTile made;
        if (tile) {
            // The tile's end is appended to a shared prefix, so "Filename" gives
            // "AdvMetroTileIndividual2NewTagsFilename". Entries added without a tile, such as
            // every date name, keep a default-built tile.
            made.objectName = QLatin1String("AdvMetroTileIndividual2NewTags") + QLatin1String(tile);
            made.caption = QString::fromUtf8(caption);
        }
        t.push_back({QLatin1Char('<') + QLatin1String(name) + QLatin1Char('>'), family, made});
    };
    add("FILENAME", F::File, "Filename", "Dateiname");
    add("FILEEXT", F::File, "FileExt", "Dateiformat");
    add("FILENUMBER", F::File, "Filenumber", "Dateinummer");
    add("FOLDERNAME", F::File, "Foldername", "Ordnername");
    add("MD5", F::Md5, "MD5Hash", "MD5 Hash");
    add("SHA1", F::Sha1, "SHA1Hash", "SHA1 Hash");
    add("VERSION_MAJOR", F::Version, "VersionMajor", "Version Major");
    add("VERSION_MINOR", F::Version, "VersionMinor", "Version Minor");
    // The IMG date family shares F::Image with IMG_WIDTH, IMG_HEIGHT and IMG_AUTHOR, so all of
    // them fall into one detection list.
    const std::pair<const char*, F> dateFamilies[] = {{"CREATION", F::Creation},
                                                      {"CHANGE", F::Change},
                                                      {"IMG", F::Image},
                                                      {"CURRENT", F::Current},
                                                      {"MEDIA", F::Media}};
    const char* parts[] = {"YEAR", "YR", "MONTH", "DAY", "HOUR", "MINUTE", "SECOND"};
    for (const auto& [family, f] : dateFamilies) {
        for (const char* part : parts)
            add((QByteArray(family) + '_' + part).constData(), f);
    }
    add("ID3_ARTIST", F::Id3, "Artist", "Künstler");
    add("ID3_ALBUM", F::Id3, "Album", "Album");
    add("ID3_TRACK", F::Id3, "Track", "Track");
    add("ID3_TITLE", F::Id3, "Title", "Titel");
    add("ID3_COMMENT", F::Id3, "Comment", "Kommentar");
    add("ID3_YEAR", F::Id3, "ID3Year", "Jahr");
    add("IMG_WIDTH", F::Image, "ImageWidth", "Bildbreite");
    add("IMG_HEIGHT", F::Image, "ImageHeight", "Bildhöhe");
    add("IMG_AUTHOR", F::Image, "ImageAuthor", "Autor");
    add("VIDEO_WIDTH", F::Video, "VideoWidth", "Videobreite");
    add("VIDEO_HEIGHT", F::Video, "VideoHeight", "Videohöhe");
    add("VIDEO_DURATION", F::Video, "VideoDuration", "Dauer");
    // Later tag fields follow the first 55, which keep their places.
    add("ID3_ALBUMARTIST", F::Id3, "AlbumArtist", "Album-Künstler");
    add("ID3_DISC", F::Id3, "Disc", "Disc");
    add("ID3_GENRE", F::Id3, "Genre", "Genre");
    add("ID3_COMPOSER", F::Id3, "Composer", "Komponist");
    add("ID3_TOTALTRACKS", F::Id3, "TotalTracks", "Tracks gesamt");
    return t;
}

// The lower-case names of each family, for detection.
const std::array<QStringList, kPlaceholderFamilyCount>& LowerNamesByFamily() {
    static const std::array<QStringList, kPlaceholderFamilyCount> byFamily = [] {
        std::array<QStringList, kPlaceholderFamilyCount> a;
        for (const Placeholder& p : IndividualPlaceholders())
            a[size_t(p.family)].append(AsciiLower(p.name));
        return a;
    }();
    return byFamily;
}

} // namespace

const std::vector<Placeholder>& IndividualPlaceholders() {
    static const std::vector<Placeholder> table = MakeTable();
    return table;
}

const QStringList& IndividualPlaceholderNames() {
    static const QStringList names = [] {
        QStringList n;
        for (const Placeholder& p : IndividualPlaceholders())
            n.append(p.name);
        return n;
    }();
    return names;
}

const std::array<PlaceholderTile, 7>& DatePartTiles() {
    // The day tile's name lacks the words the others carry; the language
    // files key on it as it is.
    static const std::array<PlaceholderTile, 7> tiles = {{
        {QStringLiteral("AdvMetroTileIndividual2NewTagsYear"), QStringLiteral("Jahr lang")},
        {QStringLiteral("AdvMetroTileIndividual2NewTagsYr"), QStringLiteral("Jahr kurz")},
        {QStringLiteral("AdvMetroTileIndividual2NewTagsMonth"), QStringLiteral("Monat")},
        {QStringLiteral("AdvMetroTileDay"), QStringLiteral("Tag")},
        {QStringLiteral("AdvMetroTileIndividual2NewTagsHour"), QStringLiteral("Stunde")},
        {QStringLiteral("AdvMetroTileIndividual2NewTagsMinute"), QStringLiteral("Minute")},
        {QStringLiteral("AdvMetroTileIndividual2NewTagsSecond"), QStringLiteral("Sekunde")},
    }};
    return tiles;
}

// These index arrays follow the same order as the table's date families and parts, so int values 0
// and 3 give "<CREATION_DAY>".
QString DatePlaceholder(DateSource source, DatePart part) {
    static const char* const families[] = {"CREATION", "CHANGE", "IMG", "CURRENT", "MEDIA"};
    static const char* const parts[] = {"YEAR", "YR", "MONTH", "DAY", "HOUR", "MINUTE", "SECOND"};
    const int s = int(source);
    const int p = int(part);
    // Out-of-range values return an empty string instead of indexing past either array.
    if (s < 0 || s > 4 || p < 0 || p > 6)
        return {};
    return QLatin1Char('<') + QLatin1String(families[s]) + QLatin1Char('_') +
           QLatin1String(parts[p]) + QLatin1Char('>');
}

QString DetectionText(const IndividualOptions& options) {
    // Only enabled texts are gathered. When both are off, the result is empty and no family is
    // found in it.
    QString text;
    if (options.newOn)
        text += AsciiLower(options.newFilename);
    if (options.replaceOn)
        text += AsciiLower(options.replaceNew);
    return text;
}

bool FamilyRequested(QStringView detectionText, PlaceholderFamily family) {
    const int f = int(family);
    // A family value outside the table's range is treated as not requested.
    if (f < 0 || f >= kPlaceholderFamilyCount)
        return false;
    // This is a substring test: a name counts wherever it appears, including amid plain text.
    for (const QString& name : LowerNamesByFamily()[size_t(f)]) {
        if (detectionText.contains(name))
            return true;
    }
    return false;
}

bool IndividualTemplateAccepted(const IndividualOptions& options) {
    // Each text is checked by itself: a bracket that only closes a placeholder
    // across the two texts would stay in the name.
    const QStringList& names = IndividualPlaceholderNames();
    // A disabled text is not checked, so with both off the template is accepted.
    return (!options.newOn || OnlyKnownPlaceholders(options.newFilename, names)) &&
           (!options.replaceOn || OnlyKnownPlaceholders(options.replaceNew, names));
}

} // namespace zarnex
