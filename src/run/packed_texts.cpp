#include "run/packed_texts.h"

#include "base/huge_pages.h"

#include <algorithm>

namespace zarnex {
namespace {

// length units of buffer from start, as a text that shares buffer; buffer
// holds a zero right after them, where QString expects its terminating zero.
QString SliceSharing(const QString& buffer, qsizetype start, qsizetype length) {
    QString::DataPointer shared = const_cast<QString&>(buffer).data_ptr();
    shared.setBegin(shared.data() + start);
    shared.size = length;
    return QString(std::move(shared));
}

} // namespace

QString PackedTexts::tail(const QString& text, qsizetype start) {
    if (!text.data_ptr().d)
        return text.mid(start); // static or raw data: nothing to share
    return SliceSharing(text, start, text.size() - start);
}

namespace {

// textAt(i): the i-th of count texts to lay out side by side.
template <typename TextAt> void PackEach(qsizetype count, TextAt textAt) {
    qsizetype total = 0;
    for (qsizetype i = 0; i < count; ++i)
        total += textAt(i).size() + 1;
    if (total == 0)
        return;
    QString buffer(qsizetype(HugePageCapacity(size_t(total), sizeof(QChar))), Qt::Uninitialized);
    QChar* out = buffer.data();
    PreferHugePages(out, size_t(buffer.size()) * sizeof(QChar));
    qsizetype at = 0;
    for (qsizetype i = 0; i < count; ++i) {
        QString& text = textAt(i);
        std::copy(text.cbegin(), text.cend(), out + at);
        out[at + text.size()] = QChar(0);
        text = SliceSharing(buffer, at, text.size());
        at += text.size() + 1;
    }
}

} // namespace

void PackedTexts::pack(QStringList& texts, qsizetype from) {
    PackEach(texts.size() - from, [&](qsizetype i) -> QString& { return texts[from + i]; });
}

void PackedTexts::pack(QString* const* texts, qsizetype count) {
    PackEach(count, [&](qsizetype i) -> QString& { return *texts[i]; });
}

namespace {

// Units of a block: with its header and the allocator's, just under 4 MiB.
// Placed on its own mapping it is two whole huge pages; placed anywhere in
// the heap, it still holds one.
constexpr qsizetype kBlockUnits = ((qsizetype(4) << 20) - 512) / qsizetype(sizeof(QChar));

// True once the list holds the last reference. The last text may have gone
// on another thread: the acquire load pairs with the release of its count,
// so what that thread read of the block comes before what is written there
// now (a load rather than a fence, which ThreadSanitizer cannot follow).
bool HeldOnlyHere(const QString& block) {
    const QArrayData* header = block.data_ptr().d;
    return header && header->ref_.loadAcquire() == 1;
}

} // namespace

QString PackedTexts::SpareBlocks::takeUnused() {
    for (QString& block : m_blocks) {
        if (HeldOnlyHere(block)) {
            std::swap(block, m_blocks.back());
            QString unused = std::move(m_blocks.back());
            m_blocks.pop_back();
            return unused;
        }
    }
    return {};
}

PackedTexts::Pool::~Pool() {
    leaveBlock();
}

void PackedTexts::Pool::leaveBlock() {
    if (m_spare && !m_block.isNull())
        m_spare->keep(std::move(m_block));
}

void PackedTexts::Pool::startBlock() {
    leaveBlock();
    m_block = m_spare ? m_spare->takeUnused() : QString();
    if (m_block.isNull()) {
        m_block = QString(kBlockUnits, Qt::Uninitialized);
        PreferHugePages(const_cast<QChar*>(m_block.constData()), kBlockUnits * sizeof(QChar));
    }
    m_used = 0;
}

void PackedTexts::Pool::pack(QString* const* texts, qsizetype count) {
    qsizetype need = 0;
    for (qsizetype i = 0; i < count; ++i)
        need += texts[i]->size() + 1;
    if (!m_blocks || need == 0 || need > kBlockUnits / 4) {
        PackedTexts::pack(texts, count);
        return;
    }
    QTypedArrayData<char16_t>* header = nullptr;
    QChar* out = nullptr;
    {
        std::lock_guard<std::mutex> lock(m_take);
        if (m_block.isNull() || m_used + need > m_block.size())
            startBlock();
        // The references of the whole group at once: threads that take turns
        // with one block do not wait on its count for every text.
        header = m_block.data_ptr().d_ptr();
        header->ref_.fetchAndAddRelaxed(int(count));
        out = const_cast<QChar*>(m_block.constData()) + m_used;
        m_used += need;
    }
    // The units from out on are this group's alone: no other text reads them.
    for (qsizetype i = 0; i < count; ++i) {
        QString& text = *texts[i];
        const qsizetype size = text.size();
        std::copy(text.cbegin(), text.cend(), out);
        out[size] = QChar(0);
        // Takes one of the references counted above.
        text = QString(QString::DataPointer(header, reinterpret_cast<char16_t*>(out), size));
        out += size + 1;
    }
}

} // namespace zarnex
