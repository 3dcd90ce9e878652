#include "base/packed_text.h"

#include <algorithm>

namespace zarnex {
namespace {

// length units of buffer from start; buffer holds a zero right after them,
// where QString expects its terminating zero.
QString Part(const QString& buffer, qsizetype start, qsizetype length) {
    QString::DataPointer shared = const_cast<QString&>(buffer).data_ptr();
    shared.setBegin(shared.data() + start);
    shared.size = length;
    return QString(std::move(shared));
}

} // namespace

QString SharedTail(const QString& text, qsizetype start) {
    if (!text.data_ptr().d)
        return text.mid(start); // static or raw data: nothing to share
    return Part(text, start, text.size() - start);
}

namespace {

// textAt(i): the i-th of count texts to lay out side by side.
template <typename TextAt> void PackEach(qsizetype count, TextAt textAt) {
    qsizetype total = 0;
    for (qsizetype i = 0; i < count; ++i)
        total += textAt(i).size() + 1;
    if (total == 0)
        return;
    QString buffer(total, Qt::Uninitialized);
    QChar* out = buffer.data();
    qsizetype at = 0;
    for (qsizetype i = 0; i < count; ++i) {
        QString& text = textAt(i);
        std::copy(text.cbegin(), text.cend(), out + at);
        out[at + text.size()] = QChar(0);
        text = Part(buffer, at, text.size());
        at += text.size() + 1;
    }
}

} // namespace

void PackTexts(QStringList& texts, qsizetype from) {
    PackEach(texts.size() - from, [&](qsizetype i) -> QString& { return texts[from + i]; });
}

void PackTexts(QString* const* texts, qsizetype count) {
    PackEach(count, [&](qsizetype i) -> QString& { return *texts[i]; });
}

} // namespace zarnex
