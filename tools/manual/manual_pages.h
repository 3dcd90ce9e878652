#pragma once

#include <QString>

class QPagedPaintDevice;
class QTextDocument;

namespace zarnex::manual {

// Page of each chapter heading for the table of contents.
struct ContentsEntry {
    int level = 2;
    QString title;
    int page = 0;
};

// Lays the document out for printing: a block marked to keep with the next
// one (headings, captioned images) moves to the next page when what follows
// it does not fit; the paragraph "[TOC]" becomes a table of contents of the
// second- and third-level headings after it, with their page numbers (the
// first page is page 1). Returns the number of pages.
int Paginate(QTextDocument& doc);

// Page (from 1) on which a block starting at `position` is printed.
int PageOfPosition(const QTextDocument& doc, int position);

// Prints every page onto `device`, whose paint area is the document's page
// plus `footerHeight` device units below it for the page number (left out on
// the first page).
void PrintPages(const QTextDocument& doc, QPagedPaintDevice& device, qreal footerHeight);

} // namespace zarnex::manual
