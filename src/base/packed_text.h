#pragma once

#include <QString>
#include <QStringList>

namespace zarnex {

// Texts kept by the hundred thousand (the paths of a selection, the names of
// a preview) cost least side by side: one buffer for many, read in list order
// without a cache miss per text and without a heap block per text. Such a
// text is an ordinary QString that shares the buffer; writing to it copies it
// out first, as with any shared QString.

// The part of text from start to its end, sharing text's buffer (no copy).
QString SharedTail(const QString& text, qsizetype start);

// Replaces texts[from], texts[from + 1], ... by equal texts that share one
// buffer, laid out in list order.
void PackTexts(QStringList& texts, qsizetype from = 0);

// The same for count texts found through pointers.
void PackTexts(QString* const* texts, qsizetype count);

} // namespace zarnex
