#pragma once

#include <QHash>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QTextFormat>

#include <memory>

class QPaintDevice;
class QTextDocument;

namespace zarnex::manual {

// A manual as written in doc/manual: Markdown with relative image paths and
// @NAME@ tokens (the version, for example).
struct ManualSource {
    QString markdown;
    QString imageFolder; // relative image paths start here
    QHash<QString, QString> tokens;
};

// Every picture the Markdown shows (`![alt](path)`, alone on its line or
// inside text) that cannot be read, as written there, in order, each once.
QStringList MissingImages(const ManualSource& source);

// The Markdown without the lines that only show an image that cannot be read
// (so a manual builds before its screenshots exist, and shows no broken
// picture), with every token replaced by its value.
QString PrepareMarkdown(const ManualSource& source);

// The manual as a styled document laid out on `device` (the PDF) in pages of
// `pageSize` device units: fonts that Debian ships, coloured headings, framed
// tables, shaded code, images scaled to the text width with their alt text as
// caption, and a thematic break ("---") that starts a new page.
std::unique_ptr<QTextDocument> BuildManualDocument(const ManualSource& source, QPaintDevice* device,
                                                   QSizeF pageSize);

// Lengths in text formats (margins, borders, tabs, image sizes) are CSS
// pixels, 1/96 inch, whatever the resolution of the device the document is
// laid out on; page sizes are device units.
qreal ToCssPixels(qreal deviceUnits, const QPaintDevice* device);

// Lays the whole document out anew. The layout updates itself after edits,
// but after some format changes it leaves blocks of height 0 that are never
// drawn; a full pass after each round of edits keeps every block on paper.
void RelayoutAll(QTextDocument& doc);
// The same from `position` on, for an edit that cannot move what comes before.
void RelayoutFrom(QTextDocument& doc, int position);

// Block property: the block must stand on the same page as the block after it.
inline constexpr int KeepWithNextProperty = QTextFormat::UserProperty + 1;

} // namespace zarnex::manual
