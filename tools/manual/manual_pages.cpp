#include "manual_pages.h"

#include "manual_document.h"

#include <QAbstractTextDocumentLayout>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>

#include <cmath>
#include <vector>

namespace zarnex::manual {

namespace {

const QString kContentsMarker = QStringLiteral("[TOC]");
constexpr int kMaxLayoutRounds = 64;

// Where the block's first line is printed. The block's bounding rectangle
// starts where the block starts, also when the layout pushed its first line
// onto the next page because it did not fit.
qreal BlockTop(const QTextDocument& doc, const QTextBlock& block) {
    const qreal start = doc.documentLayout()->blockBoundingRect(block).top();
    const QTextLayout* layout = block.layout();
    return layout && layout->lineCount() > 0 ? start + layout->lineAt(0).y() : start;
}

int PageOfY(const QTextDocument& doc, qreal y) {
    // A line pushed onto the next page starts at the page's top, give or take
    // the layout's rounding to 1/64 of a unit.
    constexpr qreal kRounding = 1.0;
    return int(std::floor((y + kRounding) / doc.pageSize().height())) + 1;
}

bool KeptWithNext(const QTextBlock& block) {
    return block.blockFormat().boolProperty(KeepWithNextProperty);
}

bool BreaksBefore(const QTextBlock& block) {
    return block.blockFormat().pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore;
}

// A block kept with its successor but printed on an earlier page gets a page
// break before it. One pass in document order: a break moves only what
// follows it, so the blocks already passed stay where they are; each block
// gets at most one break, so the pass ends.
void KeepBlocksWithNext(QTextDocument& doc) {
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        const QTextBlock next = block.next();
        if (!next.isValid() || !KeptWithNext(block))
            continue;
        const int page = PageOfY(doc, BlockTop(doc, block));
        if (page == PageOfY(doc, BlockTop(doc, next)))
            continue;
        // A block as tall as a page cannot be helped by moving it.
        if (doc.documentLayout()->blockBoundingRect(block).height() >= doc.pageSize().height())
            continue;
        // The break goes before the whole chain of kept blocks (a heading
        // over a captioned image), not between its links.
        QTextBlock first = block;
        while (first.previous().isValid() && KeptWithNext(first.previous()) && !BreaksBefore(first))
            first = first.previous();
        if (BreaksBefore(first))
            continue;
        QTextBlockFormat format = first.blockFormat();
        format.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
        QTextCursor(first).setBlockFormat(format);
        RelayoutFrom(doc, first.position());
    }
}

QTextBlock FindContentsMarker(const QTextDocument& doc) {
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next())
        if (block.text().trimmed() == kContentsMarker)
            return block;
    return {};
}

struct ContentsLine {
    QTextBlock entry;   // the line in the table of contents
    QTextBlock heading; // the heading it points to
};

// Fills the marker paragraph and the ones it adds with one line per heading:
// title, a right-aligned tab, the page number (a stand-in until known).
std::vector<ContentsLine> InsertContents(QTextDocument& doc, QTextBlock marker) {
    std::vector<QTextBlock> headings;
    for (QTextBlock block = marker.next(); block.isValid(); block = block.next()) {
        const int level = block.blockFormat().headingLevel();
        if (level == 2 || level == 3)
            headings.push_back(block);
    }
    const qreal width = ToCssPixels(doc.pageSize().width(), doc.documentLayout()->paintDevice());
    QTextCursor cursor(marker);
    cursor.beginEditBlock();
    cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
    std::vector<ContentsLine> lines;
    for (size_t i = 0; i < headings.size(); ++i) {
        const int level = headings[i].blockFormat().headingLevel();
        QTextBlockFormat format;
        // A tab right at the edge would wrap the number onto a line of its
        // own. Sections are indented by spaces, not by a margin, which would
        // shift the tab of their lines.
        format.setTabPositions({QTextOption::Tab(width - 2, QTextOption::RightTab)});
        format.setNonBreakableLines(true);
        format.setTopMargin(level == 2 ? 5 : 0);
        QTextCharFormat text;
        text.setFontWeight(level == 2 ? QFont::Bold : QFont::Normal);
        if (i == 0) {
            cursor.setBlockFormat(format);
            cursor.setBlockCharFormat(text);
        } else {
            cursor.insertBlock(format, text);
        }
        const QString indent = level == 3 ? QStringLiteral("\u2003\u2003") : QString();
        cursor.insertText(indent + headings[i].text().trimmed() + QStringLiteral("\t00"), text);
        lines.push_back({cursor.block(), headings[i]});
    }
    cursor.endEditBlock();
    return lines;
}

// Writes the page numbers; true when any changed.
bool UpdateContentsPages(QTextDocument& doc, const std::vector<ContentsLine>& lines) {
    // Every page is read before the first number changes: each edit could
    // otherwise trigger a layout of its own.
    std::vector<int> pages;
    for (const ContentsLine& line : lines)
        pages.push_back(PageOfPosition(doc, line.heading.position()));
    QTextCursor batch(&doc);
    batch.beginEditBlock();
    bool changed = false;
    size_t index = 0;
    for (const ContentsLine& line : lines) {
        const QString page = QString::number(pages[index++]);
        const QString text = line.entry.text();
        const int tab = text.lastIndexOf(QLatin1Char('\t'));
        if (text.mid(tab + 1) == page)
            continue;
        QTextCursor cursor(&doc);
        cursor.setPosition(line.entry.position() + tab + 1);
        cursor.setPosition(line.entry.position() + text.size(), QTextCursor::KeepAnchor);
        cursor.insertText(page);
        changed = true;
    }
    batch.endEditBlock();
    if (changed)
        RelayoutAll(doc);
    return changed;
}

} // namespace

int PageOfPosition(const QTextDocument& doc, int position) {
    return PageOfY(doc, BlockTop(doc, doc.findBlock(position)));
}

int Paginate(QTextDocument& doc) {
    std::vector<ContentsLine> contents;
    if (const QTextBlock marker = FindContentsMarker(doc); marker.isValid())
        contents = InsertContents(doc, marker);
    RelayoutAll(doc);
    for (int round = 0; round < kMaxLayoutRounds; ++round) {
        KeepBlocksWithNext(doc);
        if (!UpdateContentsPages(doc, contents))
            break;
    }
    return doc.pageCount();
}

void PrintPages(const QTextDocument& doc, QPagedPaintDevice& device, qreal footerHeight) {
    QPainter painter(&device);
    const QSizeF page = doc.pageSize();
    const int pages = doc.pageCount();
    QFont footerFont = doc.defaultFont();
    footerFont.setPointSizeF(footerFont.pointSizeF() * 0.85);
    for (int index = 0; index < pages; ++index) {
        if (index > 0)
            device.newPage();
        painter.save();
        // The last unit of a page belongs to the next one: a picture moved to
        // the top of the next page may start a rounding step above it, and
        // would leave a hairline here.
        const QRectF view(0, index * page.height(), page.width(), page.height() - 1);
        painter.translate(0, -view.top());
        painter.setClipRect(view);
        QAbstractTextDocumentLayout::PaintContext context;
        context.clip = view;
        doc.documentLayout()->draw(&painter, context);
        painter.restore();
        if (index == 0)
            continue;
        painter.setFont(footerFont);
        painter.setPen(QColor(0x70, 0x70, 0x70));
        painter.drawText(QRectF(0, page.height(), page.width(), footerHeight),
                         Qt::AlignHCenter | Qt::AlignBottom, QString::number(index + 1));
    }
}

} // namespace zarnex::manual
