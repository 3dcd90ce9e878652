#include "base/packed_text.h"

#include <gtest/gtest.h>

namespace zarnex {
namespace {

// Packed texts are equal to what they were, stay zero-terminated, outlive
// the list and one another, and change like any other text without touching
// their neighbours.
TEST(PackedText, PackedTextsBehaveAsTheTextsTheyReplace) {
    const QStringList original = {QStringLiteral("/d/a.txt"), QString(), QStringLiteral("/d/ä€😀"),
                                  QStringLiteral("/e/b")};
    QStringList texts = QStringList{QStringLiteral("kept as it is")} + original;
    PackTexts(texts, 1);
    EXPECT_EQ(texts.mid(1), original);
    EXPECT_EQ(texts[0], QStringLiteral("kept as it is"));
    // Laid out one after the other in one buffer.
    EXPECT_EQ(texts[2].constData(), texts[1].constData() + texts[1].size() + 1);

    QString name = SharedTail(texts[3], 3);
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
    PackTexts(none);
    EXPECT_TRUE(none.isEmpty());
}

// Texts reached through pointers (names scattered over preview rows) are
// packed in the order of the pointers; the others stay untouched.
TEST(PackedText, PackedThroughPointersInPointerOrder) {
    QString rows[3] = {QStringLiteral("b.txt"), QStringLiteral("untouched"), QStringLiteral("a")};
    QString* picked[] = {&rows[2], &rows[0]};
    const QChar* untouched = rows[1].constData();
    PackTexts(picked, 2);
    EXPECT_EQ(rows[0], QStringLiteral("b.txt"));
    EXPECT_EQ(rows[2], QStringLiteral("a"));
    EXPECT_EQ(rows[0].constData(), rows[2].constData() + 2);
    EXPECT_EQ(rows[1].constData(), untouched);
    PackTexts(picked, 0);
    EXPECT_EQ(rows[0], QStringLiteral("b.txt"));
}

} // namespace
} // namespace zarnex
