#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <mutex>
#include <vector>

// Texts kept by the hundred thousand (the paths of a selection, the names of
// a preview) cost least side by side: one buffer for many, read in list order
// without a cache miss per text and without a heap block per text. Such a
// text is an ordinary QString that shares the buffer; writing to it copies it
// out first, as with any shared QString. Sharing a buffer that way reaches
// into QString's own data (its header, reference count and begin), which Qt
// does not promise to keep as it is: everything that does so lives in this
// type, and its tests (tests/run/packed_texts_test.cpp, best run under the
// sanitizers of scripts/test.sh) and bench/run's million and re-preview rows
// are what tell whether another Qt still holds to it.
static_assert(QT_VERSION >= QT_VERSION_CHECK(6, 4, 0) && QT_VERSION < QT_VERSION_CHECK(6, 5, 0),
              "PackedTexts was tested on Qt 6.4 only: run its tests and the bench rows it "
              "serves on this Qt before widening the range");

namespace zarnex {

class PackedTexts {
public:
    PackedTexts() = delete;

    // Replaces texts[from], texts[from + 1], ... by equal texts that share one
    // buffer, laid out in list order.
    static void pack(QStringList& texts, qsizetype from = 0);
    // The same for count texts found through pointers.
    static void pack(QString* const* texts, qsizetype count);
    // The part of text from start to its end, sharing text's buffer (no copy).
    static QString tail(const QString& text, qsizetype start);

    class SpareBlocks;

    // Packs texts a group at a time for a build that makes many of them on
    // several threads (the new names of a preview). Small builds give every
    // group a buffer of its own, as pack() does; from kHugeFrom texts on,
    // groups are laid out one after the other in shared blocks of 4 MiB asked
    // for in huge pages, so that megabytes of names cost a few page faults,
    // not thousands. A group larger than a quarter block gets a buffer of its
    // own. With spare blocks, the pool fills unused ones of them first and
    // leaves its own there.
    class Pool {
    public:
        static constexpr qsizetype kHugeFrom = 32768;

        explicit Pool(qsizetype expectedTexts, SpareBlocks* spare = nullptr)
            : m_blocks(expectedTexts >= kHugeFrom)
            , m_spare(spare) {}
        Pool(const Pool&) = delete;
        Pool& operator=(const Pool&) = delete;
        ~Pool();

        // pack(texts, count), into the pool. Any thread may call it.
        void pack(QString* const* texts, qsizetype count);

    private:
        void startBlock();
        // Hands the block being filled to the spare blocks, if any.
        void leaveBlock();

        const bool m_blocks;
        SpareBlocks* const m_spare;
        std::mutex m_take;
        QString m_block;      // the block being filled; its texts share it
        qsizetype m_used = 0; // units of m_block handed out
    };

    // The blocks of a Pool, kept for the next pool: fresh memory costs a page
    // fault per 4 KiB, more than writing the names into it. A block is filled
    // again only once none of its texts is left.
    class SpareBlocks {
    public:
        // A block whose texts are all gone, or a null text.
        QString takeUnused();
        void keep(QString block) { m_blocks.push_back(std::move(block)); }
        void clear() { m_blocks.clear(); }

    private:
        std::vector<QString> m_blocks;
    };
};

} // namespace zarnex
