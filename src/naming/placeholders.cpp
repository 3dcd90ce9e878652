#include "naming/placeholders.h"

#include "naming/name_rules.h"

#include <array>

namespace zarnex {

namespace {

std::vector<Placeholder> MakeTable() {
    using F = PlaceholderFamily;
    std::vector<Placeholder> t;
    auto add = [&t](const char* name, F family) {
        t.push_back({QLatin1Char('<') + QLatin1String(name) + QLatin1Char('>'), family});
    };
    add("FILENAME", F::File);
    add("FILEEXT", F::File);
    add("FILENUMBER", F::File);
    add("FOLDERNAME", F::File);
    add("MD5", F::Md5);
    add("SHA1", F::Sha1);
    add("VERSION_MAJOR", F::Version);
    add("VERSION_MINOR", F::Version);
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
    for (const char* tag :
         {"ID3_ARTIST", "ID3_ALBUM", "ID3_TRACK", "ID3_TITLE", "ID3_COMMENT", "ID3_YEAR"})
        add(tag, F::Id3);
    add("IMG_WIDTH", F::Image);
    add("IMG_HEIGHT", F::Image);
    add("IMG_AUTHOR", F::Image);
    add("VIDEO_WIDTH", F::Video);
    add("VIDEO_HEIGHT", F::Video);
    add("VIDEO_DURATION", F::Video);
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

QString DatePlaceholder(DateSource source, DatePart part) {
    static const char* const families[] = {"CREATION", "CHANGE", "IMG", "CURRENT", "MEDIA"};
    static const char* const parts[] = {"YEAR", "YR", "MONTH", "DAY", "HOUR", "MINUTE", "SECOND"};
    const int s = int(source);
    const int p = int(part);
    if (s < 0 || s > 4 || p < 0 || p > 6)
        return {};
    return QLatin1Char('<') + QLatin1String(families[s]) + QLatin1Char('_') +
           QLatin1String(parts[p]) + QLatin1Char('>');
}

QString DetectionText(const IndividualOptions& options) {
    QString text;
    if (options.newOn)
        text += AsciiLower(options.newFilename);
    if (options.replaceOn)
        text += AsciiLower(options.replaceNew);
    return text;
}

bool FamilyRequested(QStringView detectionText, PlaceholderFamily family) {
    const int f = int(family);
    if (f < 0 || f >= kPlaceholderFamilyCount)
        return false;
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
    return (!options.newOn || OnlyKnownPlaceholders(options.newFilename, names)) &&
           (!options.replaceOn || OnlyKnownPlaceholders(options.replaceNew, names));
}

} // namespace zarnex
