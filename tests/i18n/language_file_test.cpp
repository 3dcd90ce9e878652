#include "i18n/language_file.h"

#include "support/temp_dir.h"

#include <QByteArray>
#include <QString>

#include <gtest/gtest.h>

#include <optional>
#include <random>

#include <sys/stat.h>

namespace zarnex {
namespace {

QByteArray utf16le(const QString& text, bool bom = true) {
    QByteArray out;
    if (bom)
        out += "\xFF\xFE";
    for (QChar c : text) {
        out += char(c.unicode() & 0xFF);
        out += char(c.unicode() >> 8);
    }
    return out;
}

std::optional<QString> valueOf(const QByteArray& file, const char* key) {
    return LanguageFile::parse(file).value(QString::fromUtf8(key));
}

struct ValueCase {
    const char* stored; // the text after "Key=" in the file
    std::optional<const char*> expected;
};

TEST(LanguageFileValues, UnwrapTrimAndEmptyRules) {
    const ValueCase cases[] = {
        {"plain text", "plain text"},
        {"   padded   ", "padded"},
        {"\t tabbed \t", "tabbed"},
        {"<  kept blanks  >", "  kept blanks  "},
        {"<<b>bold</b>>", "<b>bold</b>"},
        // Markup stored without the extra pair loses its own outer brackets.
        {"<b>bold</b>", "b>bold</b"},
        {"<>", ""},
        {"", std::nullopt},
        {"    ", std::nullopt},
        {"<", "<"},
        {">", ">"},
        {"<open only", "<open only"},
        {"a=b=c", "a=b=c"},
        {"\"quoted\"", "\"quoted\""},
        {"\xC2\xA0nbsp\xC2\xA0", "\u00A0nbsp\u00A0"},
    };
    for (const ValueCase& c : cases) {
        const QByteArray file = QByteArray("[FormMain]\nKey=") + c.stored + "\n";
        const auto got = valueOf(file, "Key");
        SCOPED_TRACE(c.stored);
        ASSERT_EQ(got.has_value(), c.expected.has_value());
        if (got) {
            EXPECT_EQ(*got, QString::fromUtf8(*c.expected));
        }
    }
}

TEST(LanguageFileValues, LongValuesAreCutBeforeUnwrapping) {
    const QByteArray longText(3000, 'x');
    EXPECT_EQ(valueOf("[FormMain]\nKey=" + longText, "Key"), QString(2047, u'x'));
    // Cut first: a long wrapped value has lost its closing bracket and stays wrapped.
    const auto wrapped = valueOf("[FormMain]\nKey=<" + longText + ">", "Key");
    ASSERT_TRUE(wrapped);
    EXPECT_EQ(wrapped->size(), 2047);
    EXPECT_TRUE(wrapped->startsWith(u'<'));
    // A character outside the BMP is never split at the cut.
    const QByteArray smiley = "\xF0\x9F\x98\x80";
    const auto split = valueOf("[FormMain]\nKey=" + QByteArray(2046, 'y') + smiley, "Key");
    ASSERT_TRUE(split);
    EXPECT_EQ(*split, QString(2046, u'y'));
}

TEST(LanguageFileKeys, SectionsKeysAndDuplicates) {
    const QByteArray file = "Before=outside any section\n"
                            "[Other]\n"
                            "Str1=from another section\n"
                            "  [ formmain ]  \n"
                            "  LabelTitle_Caption  =  Titel  \n"
                            "Str2=first\n"
                            "STR2=second\n"
                            "Empty=\n"
                            "Empty=later\n"
                            "no equals sign\n"
                            "=no key\n"
                            ";Str3=commented\n"
                            "[Third]\n"
                            "Str4=after the section ended\n"
                            "[FORMMAIN]\n"
                            "Str5=second FormMain section\n"
                            "Str2=ignored, already given\n";
    const LanguageFile f = LanguageFile::parse(file);
    EXPECT_FALSE(f.value(u"Before"));
    EXPECT_FALSE(f.value(u"Str1"));
    EXPECT_EQ(f.value(u"labeltitle_caption"), QStringLiteral("Titel"));
    EXPECT_EQ(f.value(u"LABELTITLE_CAPTION"), QStringLiteral("Titel"));
    EXPECT_EQ(f.value(u"Str2"), QStringLiteral("first"));
    // The first occurrence counts even when it is empty, and empty means missing.
    EXPECT_FALSE(f.value(u"Empty"));
    EXPECT_FALSE(f.value(u"Str3"));
    EXPECT_FALSE(f.value(u"Str4"));
    EXPECT_EQ(f.value(u"Str5"), QStringLiteral("second FormMain section"));
    EXPECT_FALSE(f.value(u"Unknown"));
}

TEST(LanguageFileEncodings, Utf8AndUtf16WithEitherLineEnd) {
    const QString text =
        QStringLiteral("[FormMain]\nStr0=Kein Datum gefunden \u2013 Ä ö ü ß \U0001F600\n"
                       "Str1=<< Größe >>\n");
    QString crlf = text;
    crlf.replace(u'\n', QStringLiteral("\r\n"));
    const QByteArray variants[] = {
        text.toUtf8(), "\xEF\xBB\xBF" + text.toUtf8(), crlf.toUtf8(), utf16le(text), utf16le(crlf),
    };
    for (const QByteArray& bytes : variants) {
        const LanguageFile f = LanguageFile::parse(bytes);
        EXPECT_EQ(f.value(u"Str0"),
                  QStringLiteral("Kein Datum gefunden \u2013 Ä ö ü ß \U0001F600"));
        EXPECT_EQ(f.value(u"Str1"), QStringLiteral("< Größe >"));
    }
    // UTF-16 without its byte-order mark is not recognised: nothing is read.
    EXPECT_TRUE(LanguageFile::parse(utf16le(text, false)).isEmpty());
}

TEST(LanguageFileBadInput, NeverCrashesAndGivesMissingKeys) {
    test::TempDir dir;
    const QString good = QStringLiteral("[FormMain]\nStr0=Anfang\nStr1=Ende\n");

    // Missing, empty, a folder, a pipe that nobody writes to (must not block).
    EXPECT_TRUE(LanguageFile::read(dir.path(QStringLiteral("missing.ini"))).isEmpty());
    EXPECT_TRUE(LanguageFile::read(QString()).isEmpty());
    EXPECT_TRUE(LanguageFile::read(dir.write(QStringLiteral("empty.ini"))).isEmpty());
    EXPECT_TRUE(LanguageFile::read(dir.mkdir(QStringLiteral("folder.ini"))).isEmpty());
    const QString fifo = dir.path(QStringLiteral("fifo.ini"));
    ASSERT_EQ(0, mkfifo(QFile::encodeName(fifo).constData(), 0600));
    EXPECT_TRUE(LanguageFile::read(fifo).isEmpty());

    // Truncated inside a UTF-8 sequence: what was complete before is kept.
    const QByteArray truncated = "[FormMain]\nStr0=Anfang\nStr1=Gr\xC3";
    const LanguageFile t = LanguageFile::read(dir.write(QStringLiteral("cut.ini"), truncated));
    EXPECT_EQ(t.value(u"Str0"), QStringLiteral("Anfang"));
    EXPECT_TRUE(t.value(u"Str1"));

    // UTF-16 with an odd byte count: the half character is dropped.
    QByteArray odd = utf16le(good) + 'x';
    EXPECT_EQ(LanguageFile::parse(odd).value(u"Str1"), QStringLiteral("Ende"));
    odd = "\xFF\xFE"
          "x";
    EXPECT_TRUE(LanguageFile::parse(odd).isEmpty());

    // 100,000-character lines, with and without a key, around real keys.
    const QByteArray huge(100000, 'A');
    const QByteArray withLongLines =
        "[FormMain]\n" + huge + "\nLong=" + huge + "\nStr0=Anfang\n[" + huge + "\nStr1=Ende\n";
    const LanguageFile l = LanguageFile::parse(withLongLines);
    EXPECT_EQ(l.value(u"Long")->size(), LanguageFile::kMaxValueLength);
    EXPECT_EQ(l.value(u"Str0"), QStringLiteral("Anfang"));
    EXPECT_FALSE(l.value(u"Str1")); // the unclosed section header left [FormMain]

    // Random binary data, with and without a UTF-16 mark in front.
    std::mt19937 random(7);
    for (int round = 0; round < 50; ++round) {
        QByteArray junk(int(random() % 4096), Qt::Uninitialized);
        for (char& c : junk)
            c = char(random());
        if (round % 2 == 0)
            junk.prepend("\xFF\xFE");
        const LanguageFile j = LanguageFile::parse("[FormMain]\n" + junk);
        (void)j.value(u"Str0");
    }
}

} // namespace
} // namespace zarnex
