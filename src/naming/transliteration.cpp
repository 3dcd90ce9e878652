/*
 * Spells Latin text in plain letters in two passes. First, each letter found in the sorted
 * kSpellings table is replaced by its spelled form. Then the text is decomposed so accents become
 * separate marks, marks that follow a Latin base letter are dropped, and the rest is recomposed.
 */
#include "naming/transliteration.h"

#include <QChar>

#include <algorithm>
#include <iterator>

namespace zarnex {

namespace {

struct Spelling {
    char16_t letter;
    const char16_t* plain;
};

// Sorted by letter: the letters spelled otherwise than by dropping accents.
constexpr Spelling kSpellings[] = {
    {u'\u00C4', u"Ae"}, {u'\u00C6', u"AE"}, {u'\u00D0', u"D"},  {u'\u00D6', u"Oe"},
    {u'\u00D8', u"O"},  {u'\u00DC', u"Ue"}, {u'\u00DE', u"Th"}, {u'\u00DF', u"ss"},
    {u'\u00E4', u"ae"}, {u'\u00E6', u"ae"}, {u'\u00F0', u"d"},  {u'\u00F6', u"oe"},
    {u'\u00F8', u"o"},  {u'\u00FC', u"ue"}, {u'\u00FE', u"th"}, {u'\u0110', u"D"},
    {u'\u0111', u"d"},  {u'\u0126', u"H"},  {u'\u0127', u"h"},  {u'\u0131', u"i"},
    {u'\u0132', u"IJ"}, {u'\u0133', u"ij"}, {u'\u0138', u"k"},  {u'\u013F', u"L"},
    {u'\u0140', u"l"},  {u'\u0141', u"L"},  {u'\u0142', u"l"},  {u'\u014A', u"NG"},
    {u'\u014B', u"ng"}, {u'\u0152', u"OE"}, {u'\u0153', u"oe"}, {u'\u0166', u"T"},
    {u'\u0167', u"t"},  {u'\u017F', u"s"},  {u'\u0180', u"b"},  {u'\u0192', u"f"},
    {u'\u01E4', u"G"},  {u'\u01E5', u"g"},  {u'\u0237', u"j"},  {u'\u1E9E', u"SS"},
};

// This is a binary search, so kSpellings must stay sorted by letter or lookups miss. It returns
// nullptr for any letter not in the table.
const char16_t* PlainSpelling(char16_t c) {
    const auto* end = std::end(kSpellings);
    const auto* it = std::lower_bound(std::begin(kSpellings), end, c,
                                      [](const Spelling& s, char16_t l) { return s.letter < l; });
    return it != end && it->letter == c ? it->plain : nullptr;
}

} // namespace

QString TransliterateLatin(QStringView text) {
    QString spelled;
    spelled.reserve(text.size());
    for (QChar c : text) {
        // Table letters are spelled before decomposing; otherwise Ä would lose its mark and become
        // A instead of Ae.
        if (const char16_t* plain = PlainSpelling(c.unicode()))
            spelled += QString::fromUtf16(plain);
        else
            spelled += c;
    }
    // Accents as marks of their own; a mark goes when its letter is Latin.
    const QString decomposed = spelled.normalized(QString::NormalizationForm_D);
    QString out;
    out.reserve(decomposed.size());
    bool afterLatin = false;
    for (qsizetype i = 0; i < decomposed.size(); ++i) {
        char32_t code = decomposed[i].unicode();
        qsizetype units = 1;
        // A surrogate pair is read as one code point, so its category and script are judged whole
        // and both units are kept or dropped together.
        if (decomposed[i].isHighSurrogate() && i + 1 < decomposed.size() &&
            decomposed[i + 1].isLowSurrogate()) {
            code = QChar::surrogateToUcs4(decomposed[i], decomposed[i + 1]);
            units = 2;
        }
        const bool mark = QChar::category(code) == QChar::Mark_NonSpacing;
        // Marks never reset afterLatin, so every mark stacked on one Latin letter goes. Marks on a
        // Greek or Cyrillic letter, or at the start of the text, stay and NFC joins them again.
        if (!(mark && afterLatin))
            out += QStringView(decomposed).mid(i, units);
        if (!mark)
            afterLatin = QChar::script(code) == QChar::Script_Latin;
        i += units - 1;
    }
    return out.normalized(QString::NormalizationForm_C);
}

} // namespace zarnex
