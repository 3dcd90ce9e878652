/*
 * Turns a Markdown manual into a styled QTextDocument laid out on the PDF's own page size.
 * MissingImages and PrepareMarkdown work on the raw text: the first lists unreadable image paths;
 * the second drops whole-line images that cannot be read, keeps empty alt texts alive with kNoAlt
 * and replaces @NAME@ tokens. BuildManualDocument then parses the text and, inside one edit block,
 * runs StyleBlocks, StyleMonospace, StyleInternalLinks, StyleTables and PlaceImages in that order,
 * so PlaceImages can undo the line spacing StyleBlocks gave text blocks. Most passes first collect
 * blocks or positions and edit afterwards. ToCssPixels converts the page's device units into the
 * 96-per-inch pixels that image sizes use.
 */
#include "manual_document.h"

#include <QAbstractTextDocumentLayout>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QPaintDevice>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>
#include <QUrl>

#include <algorithm>
#include <vector>

namespace zarnex::manual {

namespace {

const QString kBodyFamily = QStringLiteral("DejaVu Sans");
const QString kMonoFamily = QStringLiteral("DejaVu Sans Mono");
const QColor kAccent(0x00, 0x7C, 0xB6);
const QColor kHeadingDark(0x32, 0x32, 0x32);
const QColor kCaption(0x60, 0x60, 0x60);
const QColor kCodeBackground(0xF2, 0xF2, 0xF2);
const QColor kTableHeader(0xE3, 0xEF, 0xF6);
const QColor kRule(0xB4, 0xB4, 0xB4);
// Point sizes for running text and for all monospaced text.
constexpr qreal kBodyPoints = 10;
constexpr qreal kMonoPoints = 8.8;
// Put in for empty alt texts by PrepareMarkdown and removed again before a caption is chosen.
const QChar kNoAlt(0x200B); // zero-width space

// A file: URL gives its local path. Any other name is joined to the Markdown file's folder, so
// "shots/a.png" in /doc becomes /doc/shots/a.png, and QDir::filePath returns an absolute name
// unchanged.
QString ImageFilePath(const QString& folder, const QString& name) {
    const QUrl url(name);
    if (url.isLocalFile())
        return url.toLocalFile();
    return QDir(folder).filePath(name);
}

// A directory or a file in a format QImageReader does not know counts as missing.
bool IsReadableImage(const QString& path) {
    return QFileInfo(path).isFile() && QImageReader(path).canRead();
}

// Levels 1 and 2 take the accent colour at 28 and 17 points. Level 3 is dark at 12.5 points, and
// every deeper level is 10.5, half a point above body text.
QTextCharFormat HeadingFormat(int level) {
    QTextCharFormat format;
    format.setFontFamilies({kBodyFamily});
    format.setFontWeight(QFont::Bold);
    switch (level) {
    case 1:
        format.setFontPointSize(28);
        format.setForeground(kAccent);
        break;
    case 2:
        format.setFontPointSize(17);
        format.setForeground(kAccent);
        break;
    case 3:
        format.setFontPointSize(12.5);
        format.setForeground(kHeadingDark);
        break;
    default:
        format.setFontPointSize(kBodyPoints + 0.5);
        format.setForeground(kHeadingDark);
        break;
    }
    return format;
}

// Levels 1 and 2 get 22/8 margins above and below, deeper levels 14/4. Every heading is kept with
// the block that follows it.
void StyleHeading(QTextBlock block) {
    const int level = block.blockFormat().headingLevel();
    QTextCursor cursor(block);
    QTextBlockFormat blockFormat = block.blockFormat();
    blockFormat.setTopMargin(level <= 2 ? 22 : 14);
    blockFormat.setBottomMargin(level <= 2 ? 8 : 4);
    blockFormat.setProperty(KeepWithNextProperty, true);
    cursor.setBlockFormat(blockFormat);
    cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    // Replace, not merge: the Markdown reader marks headings with a relative
    // size that would otherwise stack on ours.
    cursor.setCharFormat(HeadingFormat(level));
    // The block's own character format is replaced as well, so an empty heading and the block's
    // line measure with the heading font.
    cursor.setBlockCharFormat(HeadingFormat(level));
}

// The subtitle is merged, so the body family and anything the Markdown set stay; only size and
// colour change.
void StyleSubtitle(QTextBlock block) {
    QTextCursor cursor(block);
    QTextBlockFormat blockFormat = block.blockFormat();
    blockFormat.setBottomMargin(18);
    cursor.setBlockFormat(blockFormat);
    QTextCharFormat subtitle;
    subtitle.setFontPointSize(16);
    subtitle.setForeground(kHeadingDark);
    cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    cursor.mergeCharFormat(subtitle);
}

// A thematic break becomes the top of a new page instead of a line.
void StylePageBreak(QTextBlock block) {
    // The rule is cleared, margins are zeroed and the block's font is 1 point, so the empty break
    // block adds almost no height at the top of its new page.
    QTextCursor cursor(block);
    QTextBlockFormat blockFormat = block.blockFormat();
    blockFormat.clearProperty(QTextFormat::BlockTrailingHorizontalRulerWidth);
    blockFormat.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
    blockFormat.setTopMargin(0);
    blockFormat.setBottomMargin(0);
    cursor.setBlockFormat(blockFormat);
    QTextCharFormat tiny;
    tiny.setFontPointSize(1);
    cursor.setBlockCharFormat(tiny);
}

// Non-breakable lines keep code lines from wrapping at the page width.
void StyleCodeBlock(QTextBlock block) {
    QTextCursor cursor(block);
    QTextBlockFormat blockFormat = block.blockFormat();
    blockFormat.setBackground(kCodeBackground);
    blockFormat.setLeftMargin(6);
    blockFormat.setRightMargin(6);
    blockFormat.setNonBreakableLines(true);
    cursor.setBlockFormat(blockFormat);
}

// Either property marks a code block: a fenced block or one that names a language.
bool IsCodeBlock(const QTextBlock& block) {
    return block.blockFormat().hasProperty(QTextFormat::BlockCodeFence) ||
           block.blockFormat().hasProperty(QTextFormat::BlockCodeLanguage);
}

// Fixed pitch, or any family name containing "mono" or "courier" in any case, such as "Courier
// New", counts as monospaced.
bool IsMono(const QTextCharFormat& format) {
    if (format.fontFixedPitch())
        return true;
    const QStringList families = format.fontFamilies().toStringList();
    return std::any_of(families.begin(), families.end(), [](const QString& family) {
        return family.contains(QLatin1String("mono"), Qt::CaseInsensitive) ||
               family.contains(QLatin1String("courier"), Qt::CaseInsensitive);
    });
}

// A document position and length, collected before editing because edits change the fragments
// being walked.
struct Range {
    int start = 0;
    int length = 0;
};

// Inline code and code blocks in one monospaced family that Debian ships.
void StyleMonospace(QTextDocument& doc) {
    // Collected first: merging formats while iterating can split or merge the fragments under the
    // iterator.
    std::vector<Range> ranges;
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        const bool codeBlock = IsCodeBlock(block);
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            // Image fragments are left out, so a picture inside a code block keeps its image
            // format.
            if (fragment.isValid() && !fragment.charFormat().isImageFormat() &&
                (codeBlock || IsMono(fragment.charFormat())))
                ranges.push_back({fragment.position(), fragment.length()});
        }
    }
    QTextCharFormat mono;
    mono.setFontFamilies({kMonoFamily});
    mono.setFontFixedPitch(true);
    mono.setFontPointSize(kMonoPoints);
    for (const Range& range : ranges) {
        QTextCursor cursor(&doc);
        cursor.setPosition(range.start);
        cursor.setPosition(range.start + range.length, QTextCursor::KeepAnchor);
        // Merged, so bold, italic or links inside code survive the change of family and size.
        cursor.mergeCharFormat(mono);
    }
}

// A PDF on paper has no working links to its own chapters: a link to a
// heading of the manual reads as the chapter's name in italics.
void StyleInternalLinks(QTextDocument& doc) {
    // Collected first for the same reason as in StyleMonospace.
    std::vector<Range> ranges;
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            // Only hrefs beginning with '#' point inside the document; links to other targets keep
            // their look.
            if (format.isAnchor() && format.anchorHref().startsWith(QLatin1Char('#')))
                ranges.push_back({it.fragment().position(), it.fragment().length()});
        }
    for (const Range& range : ranges) {
        QTextCursor cursor(&doc);
        cursor.setPosition(range.start);
        cursor.setPosition(range.start + range.length, QTextCursor::KeepAnchor);
        QTextCharFormat format = cursor.charFormat();
        format.setAnchor(false);
        format.clearProperty(QTextFormat::AnchorHref);
        format.setFontUnderline(false);
        format.clearForeground();
        format.setFontItalic(true);
        // Replacing rather than merging is what removes the cleared href and colour, since a merge
        // cannot unset a property.
        cursor.setCharFormat(format);
    }
}

// Recurses into every child frame, so tables nested in cells or other frames are styled too.
void StyleTables(QTextFrame* frame) {
    for (QTextFrame* child : frame->childFrames()) {
        if (auto* table = qobject_cast<QTextTable*>(child)) {
            QTextTableFormat format = table->format();
            format.setBorder(1);
            format.setBorderBrush(kRule);
            format.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
            format.setBorderCollapse(true);
            format.setCellSpacing(0);
            format.setCellPadding(4);
            format.setWidth(QTextLength(QTextLength::PercentageLength, 100));
            // One header row, which Qt repeats at the top of each page a table spans.
            format.setHeaderRowCount(1);
            format.setTopMargin(4);
            format.setBottomMargin(8);
            table->setFormat(format);
            // Only row 0, the header row, is shaded.
            for (int column = 0; column < table->columns(); ++column) {
                QTextTableCell cell = table->cellAt(0, column);
                QTextCharFormat cellFormat = cell.format();
                cellFormat.setBackground(kTableHeader);
                cell.setFormat(cellFormat);
            }
        }
        StyleTables(child);
    }
}

// Where an image's object character sits and the image format it carries.
struct ImageUse {
    int position = 0;
    QTextImageFormat format;
};

std::vector<ImageUse> FindImages(const QTextDocument& doc) {
    std::vector<ImageUse> images;
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().isImageFormat())
                images.push_back(
                    {it.fragment().position(), it.fragment().charFormat().toImageFormat()});
    return images;
}

// Pixels per screen pixel of a picture named like "page@2x.png": such a picture
// is drawn at the size it has on screen, with the sharpness of its pixels.
qreal PixelRatio(const QString& name) {
    static const QRegularExpression ratio(QStringLiteral(R"(@([1-9])x\.[A-Za-z]+$)"));
    const QRegularExpressionMatch match = ratio.match(name);
    return match.hasMatch() ? match.captured(1).toDouble() : 1.0;
}

// True when the block's text, once trimmed, is just the object replacement character that stands
// for an inline object.
bool BlockHoldsOnlyImage(const QTextBlock& block) {
    return block.text().trimmed() == QString(QChar::ObjectReplacementCharacter);
}

// Every image is scaled to the text width (never enlarged beyond its size on
// screen) and to at most two thirds of a page's height; an image
// alone in its paragraph is centred, and its alt text becomes a caption that
// stays on the image's page.
void PlaceImages(QTextDocument& doc, const QString& folder, QSizeF pageSize) {
    // The document's paint device is the one BuildManualDocument set, and pageSize is in its
    // units. At 300 dpi a width of 2000 units is 2000 × 96 / 300 = 640 CSS pixels.
    const QPaintDevice* device = doc.documentLayout()->paintDevice();
    const qreal maxWidth = ToCssPixels(pageSize.width(), device);
    const qreal maxHeight = ToCssPixels(pageSize.height(), device) * 2.0 / 3.0;
    std::vector<ImageUse> images = FindImages(doc);
    // Back to front, so that removals and captions leave earlier positions valid.
    std::reverse(images.begin(), images.end());
    for (ImageUse& use : images) {
        QTextCursor cursor(&doc);
        cursor.setPosition(use.position);
        // The selection spans exactly the one object character of this image.
        cursor.setPosition(use.position + 1, QTextCursor::KeepAnchor);
        const QImage image(ImageFilePath(folder, use.format.name()));
        // An image that cannot be loaded is removed from the text rather than left as an empty
        // box.
        if (image.isNull()) {
            cursor.removeSelectedText();
            continue;
        }
        // Registered under the image's name, so the layout draws this loaded image instead of
        // loading the name itself.
        doc.addResource(QTextDocument::ImageResource, QUrl(use.format.name()), image);
        const qreal ratio = PixelRatio(use.format.name());
        const QSizeF natural(image.width() / ratio, image.height() / ratio);
        const qreal scale =
            std::min({1.0, maxWidth / natural.width(), maxHeight / natural.height()});
        use.format.setWidth(natural.width() * scale);
        use.format.setHeight(natural.height() * scale);
        // Replaces the character's format with the one carrying the new width and height.
        cursor.setCharFormat(use.format);

        const QTextBlock block = cursor.block();
        // An image sharing its line with text keeps its paragraph's formatting.
        if (!BlockHoldsOnlyImage(block))
            continue;
        QTextBlockFormat imageBlock = block.blockFormat();
        imageBlock.setAlignment(Qt::AlignHCenter);
        imageBlock.setTopMargin(6);
        // Spacing meant for lines of text would hang a gap under the picture.
        imageBlock.setLineHeight(0, QTextBlockFormat::SingleHeight);
        const QString alt =
            use.format.property(QTextFormat::ImageAltText).toString().remove(kNoAlt).trimmed();
        if (!alt.isEmpty())
            imageBlock.setProperty(KeepWithNextProperty, true);
        QTextCursor blockCursor(block);
        blockCursor.setBlockFormat(imageBlock);
        if (alt.isEmpty())
            continue;
        // The caption becomes a new block right after the image's block.
        blockCursor.movePosition(QTextCursor::EndOfBlock);
        QTextBlockFormat captionBlock;
        captionBlock.setAlignment(Qt::AlignHCenter);
        captionBlock.setTopMargin(3);
        captionBlock.setBottomMargin(10);
        QTextCharFormat caption;
        caption.setFontFamilies({kBodyFamily});
        caption.setFontItalic(true);
        caption.setFontPointSize(kBodyPoints - 1);
        caption.setForeground(kCaption);
        // Both calls pass the caption format: the block's own and the inserted text's.
        blockCursor.insertBlock(captionBlock, caption);
        blockCursor.insertText(alt, caption);
    }
}

// Blocks are sorted first, heading before break before code, and only then styled. A heading block
// therefore never gets break or code styling, and the edits do not run while the blocks are being
// walked.
void StyleBlocks(QTextDocument& doc) {
    std::vector<QTextBlock> headings;
    std::vector<QTextBlock> breaks;
    std::vector<QTextBlock> code;
    std::vector<QTextBlock> text;
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        if (block.blockFormat().headingLevel() > 0)
            headings.push_back(block);
        else if (block.blockFormat().hasProperty(QTextFormat::BlockTrailingHorizontalRulerWidth))
            breaks.push_back(block);
        else if (IsCodeBlock(block))
            code.push_back(block);
        else
            text.push_back(block);
    }
    // A little air between the lines of running text reads easier on paper.
    for (const QTextBlock& block : text) {
        QTextBlockFormat format = block.blockFormat();
        // 112 % of the normal line height.
        format.setLineHeight(112, QTextBlockFormat::ProportionalHeight);
        QTextCursor(block).setBlockFormat(format);
    }
    for (const QTextBlock& block : headings) {
        StyleHeading(block);
        const QTextBlock next = block.next();
        // Only a level 1 heading followed by a plain block gets a subtitle; the same pair gives
        // main's PDF title.
        if (block.blockFormat().headingLevel() == 1 && next.isValid() &&
            next.blockFormat().headingLevel() == 0)
            StyleSubtitle(next);
    }
    for (const QTextBlock& block : breaks)
        StylePageBreak(block);
    for (const QTextBlock& block : code)
        StyleCodeBlock(block);
}

} // namespace

// CSS pixels are 96 per inch, so 300 units on a 300-dpi device are 96 pixels.
qreal ToCssPixels(qreal deviceUnits, const QPaintDevice* device) {
    return deviceUnits * 96.0 / device->logicalDpiX();
}

// Marks everything from position 0 to the end, the final paragraph separator included, for a new
// layout.
void RelayoutAll(QTextDocument& doc) {
    RelayoutFrom(doc, 0);
}

void RelayoutFrom(QTextDocument& doc, int position) {
    doc.markContentsDirty(position, doc.characterCount() - position);
}

// Each path is listed once, however often it is used. The pattern covers ![alt](path) with an
// optional quoted title and takes the path up to the first blank or ')'.
QStringList MissingImages(const ManualSource& source) {
    static const QRegularExpression image(
        QStringLiteral(R"(!\[[^\]]*\]\(\s*([^)\s]+)(?:\s+"[^"]*")?\s*\))"));
    QStringList missing;
    for (auto it = image.globalMatch(source.markdown); it.hasNext();) {
        const QString path = it.next().captured(1);
        if (!missing.contains(path) && !IsReadableImage(ImageFilePath(source.imageFolder, path)))
            missing << path;
    }
    return missing;
}

QString PrepareMarkdown(const ManualSource& source) {
    // Only lines holding nothing but an image are dropped. An unreadable inline image stays in the
    // text and is removed later by PlaceImages.
    static const QRegularExpression imageLine(
        QStringLiteral(R"(^\s*!\[[^\]]*\]\(\s*([^)\s]+)(?:\s+"[^"]*")?\s*\)\s*$)"));
    QStringList kept;
    const QStringList lines = source.markdown.split(QLatin1Char('\n'));
    for (const QString& line : lines) {
        const QRegularExpressionMatch match = imageLine.match(line);
        if (match.hasMatch() &&
            !IsReadableImage(ImageFilePath(source.imageFolder, match.captured(1))))
            continue;
        kept << line;
    }
    QString text = kept.join(QLatin1Char('\n'));
    // Qt's Markdown reader drops an image whose alt text is empty; a
    // zero-width space keeps it, and counts as no caption.
    text.replace(QLatin1String("![]("),
                 QString(QStringLiteral("![") + kNoAlt + QStringLiteral("](")));
    // With --set VERSION=2.0, every "@VERSION@" becomes "2.0"; a name with no token in the text
    // changes nothing.
    for (auto it = source.tokens.cbegin(); it != source.tokens.cend(); ++it)
        text.replace(QLatin1Char('@') + it.key() + QLatin1Char('@'), it.value());
    return text;
}

std::unique_ptr<QTextDocument> BuildManualDocument(const ManualSource& source, QPaintDevice* device,
                                                   QSizeF pageSize) {
    auto doc = std::make_unique<QTextDocument>();
    // Fonts are measured on the PDF itself; design metrics keep glyph advances
    // unrounded, so spacing on paper matches the font.
    doc->documentLayout()->setPaintDevice(device);
    doc->setUseDesignMetrics(true);
    // With no document margin, the page size is the whole text area.
    doc->setDocumentMargin(0);
    QFont body(kBodyFamily);
    body.setPointSizeF(kBodyPoints);
    doc->setDefaultFont(body);
    // Page size in device units sets the text width and page height the layout breaks on.
    doc->setPageSize(pageSize);
    // The GitHub dialect is what turns pipe tables into the QTextTables that StyleTables formats.
    doc->setMarkdown(PrepareMarkdown(source), QTextDocument::MarkdownDialectGitHub);

    // One edit block: the layout follows once at its end, not after each of
    // the many small edits below.
    QTextCursor batch(doc.get());
    // Everything up to endEditBlock counts as one edit.
    batch.beginEditBlock();
    StyleBlocks(*doc);
    StyleMonospace(*doc);
    StyleInternalLinks(*doc);
    StyleTables(doc->rootFrame());
    PlaceImages(*doc, source.imageFolder, pageSize);
    batch.endEditBlock();
    // Afterwards the whole document is marked dirty, so the layout is redone throughout, not only
    // in the edited ranges.
    RelayoutAll(*doc);
    return doc;
}

} // namespace zarnex::manual
