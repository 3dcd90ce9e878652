#include "run/packed_texts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <thread>
#include <vector>

namespace zarnex {
namespace {

// Packed texts are equal to what they were, stay zero-terminated, outlive
// the list and one another, and change like any other text without touching
// their neighbours.
TEST(PackedTexts, PackedTextsBehaveAsTheTextsTheyReplace) {
    const QStringList original = {QStringLiteral("/d/a.txt"), QString(), QStringLiteral("/d/ä€😀"),
                                  QStringLiteral("/e/b")};
    QStringList texts = QStringList{QStringLiteral("kept as it is")} + original;
    PackedTexts::pack(texts, 1);
    EXPECT_EQ(texts.mid(1), original);
    EXPECT_EQ(texts[0], QStringLiteral("kept as it is"));
    // Laid out one after the other in one buffer.
    EXPECT_EQ(texts[2].constData(), texts[1].constData() + texts[1].size() + 1);

    QString name = PackedTexts::tail(texts[3], 3);
    QString last = texts[4];
    texts.clear();
    EXPECT_EQ(name, QStringLiteral("ä€😀"));
    EXPECT_EQ(QString::fromUtf16(reinterpret_cast<const char16_t*>(name.utf16())),
              QStringLiteral("ä€😀"));
    name.append(QStringLiteral(".x"));
    EXPECT_EQ(name, QStringLiteral("ä€😀.x"));
    EXPECT_EQ(last, QStringLiteral("/e/b"));
    last[1] = u'f';
    EXPECT_EQ(last, QStringLiteral("/f/b"));

    QStringList none;
    PackedTexts::pack(none);
    EXPECT_TRUE(none.isEmpty());
}

// Texts reached through pointers (names scattered over preview rows) are
// packed in the order of the pointers; the others stay untouched.
TEST(PackedTexts, PackedThroughPointersInPointerOrder) {
    QString rows[3] = {QStringLiteral("b.txt"), QStringLiteral("untouched"), QStringLiteral("a")};
    QString* picked[] = {&rows[2], &rows[0]};
    const QChar* untouched = rows[1].constData();
    PackedTexts::pack(picked, 2);
    EXPECT_EQ(rows[0], QStringLiteral("b.txt"));
    EXPECT_EQ(rows[2], QStringLiteral("a"));
    EXPECT_EQ(rows[0].constData(), rows[2].constData() + 2);
    EXPECT_EQ(rows[1].constData(), untouched);
    PackedTexts::pack(picked, 0);
    EXPECT_EQ(rows[0], QStringLiteral("b.txt"));
}

// Groups packed by several threads into the blocks of a large pool come out
// as they went in, outlive the pool and one another, and change alone; a
// small pool packs as PackedTexts::pack does.
TEST(PackedTexts, PoolsKeepEveryTextOfEveryThread) {
    for (const qsizetype count : {qsizetype(100), PackedTexts::Pool::kHugeFrom + 5000}) {
        QStringList expected;
        for (qsizetype i = 0; i < count; ++i)
            expected << QStringLiteral("%1-ä€😀-name").arg(i).repeated(1 + int(i % 3));
        std::vector<QString> texts(expected.cbegin(), expected.cend());
        for (QString& text : texts)
            text.detach();
        {
            PackedTexts::Pool pool(count);
            constexpr qsizetype kGroup = 64;
            const auto work = [&](int thread) {
                for (qsizetype at = thread * kGroup; at < count; at += 2 * kGroup) {
                    QString* group[kGroup];
                    const qsizetype n = std::min(kGroup, count - at);
                    for (qsizetype i = 0; i < n; ++i)
                        group[i] = &texts[size_t(at + i)];
                    pool.pack(group, n);
                }
            };
            std::thread helper(work, 1);
            work(0);
            helper.join();
        }
        // Within a group, one after the other.
        EXPECT_EQ(texts[1].constData(), texts[0].constData() + texts[0].size() + 1);
        for (qsizetype i = 0; i < count; i += 2)
            texts[size_t(i)] = QString();
        texts[1][0] = u'x';
        expected[1][0] = u'x';
        for (qsizetype i = 1; i < count; i += 2) {
            ASSERT_EQ(texts[size_t(i)], expected[i]) << i;
            ASSERT_EQ(texts[size_t(i)].constData()[texts[size_t(i)].size()], QChar(0)) << i;
        }
    }
}

// A pool fills a spare block again once none of its texts is left, and never
// one that a text still lies in.
TEST(PackedTexts, PoolsFillSpareBlocksOnlyOnceTheirTextsAreGone) {
    PackedTexts::SpareBlocks spare;
    const auto pack = [&spare](const char* word) {
        std::vector<QString> texts;
        for (qsizetype i = 0; i < PackedTexts::Pool::kHugeFrom; ++i)
            texts.push_back(QStringLiteral("%1-%2").arg(QLatin1String(word)).arg(i));
        PackedTexts::Pool pool(qsizetype(texts.size()), &spare);
        for (size_t at = 0; at < texts.size(); at += 64) {
            QString* group[64];
            const size_t n = std::min<size_t>(64, texts.size() - at);
            for (size_t i = 0; i < n; ++i)
                group[i] = &texts[at + i];
            pool.pack(group, qsizetype(n));
        }
        return texts;
    };
    const auto intact = [](const std::vector<QString>& texts, const char* word) {
        for (size_t i = 0; i < texts.size(); ++i)
            if (texts[i] != QStringLiteral("%1-%2").arg(QLatin1String(word)).arg(i))
                return false;
        return true;
    };
    std::vector<QString> first = pack("first");
    const QChar* const firstBlock = first[0].constData();
    QString held = first[7];
    first.clear();

    const std::vector<QString> second = pack("second");
    EXPECT_EQ(held, QStringLiteral("first-7"));
    EXPECT_NE(second[0].constData(), firstBlock);

    held = QString();
    const std::vector<QString> third = pack("third");
    EXPECT_EQ(third[0].constData(), firstBlock);
    EXPECT_TRUE(intact(second, "second"));
    EXPECT_TRUE(intact(third, "third"));
}

} // namespace
} // namespace zarnex
