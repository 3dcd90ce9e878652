#include "manual_pages.h"

#include "manual_document.h"

#include <QAbstractTextDocumentLayout>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <cmath>
#include <vector>

namespace zarnex::manual {

namespace {

const QString kContentsMarker = QStringLiteral("[TOC]");
constexpr int kMaxLayoutRounds = 64;

qreal BlockTop(const QTextDocument& doc, const QTextBlock& block) {
    return doc.documentLayout()->blockBoundingRect(block).top();
}

int PageOfY(const QTextDocument& doc, qreal y) {
    return int(std::floor(y / doc.pageSize().height())) + 1;
}

bool KeptWithNext(const QTextBlock& block) {
    return block.blockFormat().boolProperty(KeepWithNextProperty);
}

bool BreaksBefore(const QTextBlock& block) {
    return block.blockFormat().pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore;
}

// One round: the first block kept with its successor but printed on an
// earlier page gets a page break before it. True when something moved.
bool KeepOneBlockWithNext(QTextDocument& doc) {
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
        RelayoutAll(doc);
        return true;
    }
    return false;
}

void KeepBlocksWithNext(QTextDocument& doc) {
    // Each fix can only push later blocks further down, so fixing the first
    // offender and looking again ends; the bound guards against surprises.
    for (int round = 0; round < kMaxLayoutRounds && KeepOneBlockWithNext(doc); ++round) {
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
    return lines;
}

// Writes the page numbers; true when any changed.
bool UpdateContentsPages(QTextDocument& doc, const std::vector<ContentsLine>& lines) {
    bool changed = false;
    for (const ContentsLine& line : lines) {
        const QString page = QString::number(PageOfPosition(doc, line.heading.position()));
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
        const QRectF view(0, index * page.height(), page.width(), page.height());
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
