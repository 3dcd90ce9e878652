#pragma once

#include "facts/timestamp.h"
#include "naming/options.h"

#include <QString>
#include <QStringList>
#include <QStringView>

#include <array>
#include <vector>

namespace zarnex {

// The value families of the Individual template. A family is read from the
// file only when the template (or the replacement text) names one of its
// placeholders; the enum order is the order in which families are computed.
enum class PlaceholderFamily {
    File,    // <FILENAME> <FILEEXT> <FILENUMBER> <FOLDERNAME>
    Md5,     // <MD5>
    Sha1,    // <SHA1>
    Version, // <VERSION_MAJOR> <VERSION_MINOR>
    Creation,
    Change,
    Image, // the seven IMG dates and <IMG_WIDTH> <IMG_HEIGHT> <IMG_AUTHOR>
    Current,
    Media,
    Id3, // the <ID3_...> tag fields
    Video,
};
constexpr int kPlaceholderFamilyCount = int(PlaceholderFamily::Video) + 1;

// The tile of the Individual page that inserts a placeholder: the object name
// of its control and its design caption (the language files key on the name).
struct PlaceholderTile {
    QString objectName;
    QString caption;
};

struct Placeholder {
    QString name; // upper case, with its angle brackets, as the tiles insert it
    PlaceholderFamily family;
    // Empty for the dates: one row of tiles inserts the part of the chosen family.
    PlaceholderTile tile;
};

// All 60 placeholders in substitution order.
const std::vector<Placeholder>& IndividualPlaceholders();
// Their names in the same order.
const QStringList& IndividualPlaceholderNames();

// The tiles of the seven date parts, in the order of DatePart.
const std::array<PlaceholderTile, 7>& DatePartTiles();

// "<" + family + "_" + part + ">" for the date family of a date source, for
// example <CHANGE_MONTH>; empty for a source outside the five.
QString DatePlaceholder(DateSource source, DatePart part);

// The lower-cased (A-Z only) template when the New step is on, followed by the
// lower-cased replacement text when the Replace step is on.
QString DetectionText(const IndividualOptions& options);

// Whether the detection text names any placeholder of the family.
bool FamilyRequested(QStringView detectionText, PlaceholderFamily family);

// The check before the preview: neither the template (New step on) nor the
// replacement text (Replace step on) holds an angle bracket outside a known
// placeholder. A text without any placeholder passes.
bool IndividualTemplateAccepted(const IndividualOptions& options);

} // namespace zarnex
