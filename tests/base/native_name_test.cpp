#include "base/native_name.h"

#include <QByteArray>
#include <QString>

#include <gtest/gtest.h>

#include <random>

namespace zarnex {
namespace {

QString Units(std::initializer_list<char16_t> units) {
    QString text;
    for (const char16_t u : units)
        text.append(QChar(u));
    return text;
}

struct NameCase {
    const char* what;
    QByteArray bytes;
    QString text;  // as held
    QString shown; // as shown and as new names are built from it
};

// Every name comes back byte for byte; valid UTF-8 reads as itself, and each
// byte that is not UTF-8 reads as one escaped unit shown as Windows-1252.
TEST(NativeName, NamesRoundTripAndShowReadably) {
    const QString e9 = QString(QChar(0xDCE9));
    const NameCase cases[] = {
        {"ASCII", "plain.txt", QString::fromUtf8("plain.txt"), QString::fromUtf8("plain.txt")},
        {"UTF-8, two bytes", "caf\xC3\xA9.txt", QString::fromUtf8("café.txt"),
         QString::fromUtf8("café.txt")},
        {"UTF-8, three bytes", "\xE6\x97\xA5\xE6\x9C\xAC.mp4", QString::fromUtf8("日本.mp4"),
         QString::fromUtf8("日本.mp4")},
        {"UTF-8, four bytes", "\xF0\x9F\x98\x80.txt", QString::fromUtf8("😀.txt"),
         QString::fromUtf8("😀.txt")},
        {"Latin-1", "caf\xE9.txt", QString::fromUtf8("caf") + e9 + QString::fromUtf8(".txt"),
         QString::fromUtf8("café.txt")},
        {"Windows-1252 only", QByteArray("\x80\x9F", 2), Units({0xDC80, 0xDC9F}),
         Units({0x20AC, 0x0178})},
        {"byte left unassigned", QByteArray("\x81", 1), Units({0xDC81}), Units({0xFFFD})},
        {"overlong slash", "\xC0\xAF", Units({0xDCC0, 0xDCAF}), Units({0x00C0, 0x00AF})},
        {"encoded surrogate", "\xED\xA0\x80", Units({0xDCED, 0xDCA0, 0xDC80}),
         Units({0x00ED, 0x00A0, 0x20AC})},
        {"cut sequence", "a\xE6\x97", Units({u'a', 0xDCE6, 0xDC97}), Units({u'a', 0xE6, 0x2014})},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80", Units({0xDCF4, 0xDC90, 0xDC80, 0xDC80}),
         Units({0xF4, 0xFFFD, 0x20AC, 0x20AC})},
        {"mixed", "\xFF\xC3\xA9", Units({0xDCFF, 0xE9}), Units({0xFF, 0xE9})},
    };
    for (const NameCase& c : cases) {
        SCOPED_TRACE(c.what);
        const QString text = NameToText(c.bytes);
        EXPECT_EQ(text, c.text);
        EXPECT_EQ(NativePath(text), c.bytes);
        EXPECT_EQ(DisplayText(text), c.shown);
        EXPECT_EQ(HoldsRawBytes(text), text != c.shown);
        if (!HoldsRawBytes(text)) {
            EXPECT_EQ(text, QString::fromUtf8(c.bytes)); // what Qt reads from valid UTF-8
        }
        // What is shown is real text: it is written as UTF-8 and reads back as itself.
        EXPECT_EQ(NameToText(c.shown.toUtf8()), c.shown);
    }
}

TEST(NativeName, EveryShortByteStringComesBackExactly) {
    for (int a = 0; a < 256; ++a) {
        for (int b = 0; b < 256; ++b) {
            const char raw[2] = {char(a), char(b)};
            const QByteArray bytes(raw, 2);
            ASSERT_EQ(NativePath(NameToText(bytes)), bytes) << a << ' ' << b;
        }
    }
    std::mt19937 random(20261213);
    for (int i = 0; i < 200000; ++i) {
        QByteArray bytes(int(random() % 9), '\0');
        for (char& c : bytes) // lean on the bytes that start and continue sequences
            c = char(random() % 3 == 0 ? 0x80 + random() % 0x40 : random() % 256);
        ASSERT_EQ(NativePath(NameToText(bytes)), bytes) << bytes.toHex().constData();
    }
}

// Text that never came from a disk: a lone half of a pair has no bytes.
TEST(NativeName, LoneSurrogatesOfTypedTextBecomeReplacementCharacters) {
    EXPECT_EQ(NativePath(Units({u'a', 0xD800, u'b'})), QByteArray("a\xEF\xBF\xBD"
                                                                  "b"));
    EXPECT_EQ(NativePath(Units({0xDC10})), QByteArray("\xEF\xBF\xBD"));
}

} // namespace
} // namespace zarnex
