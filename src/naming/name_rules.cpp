/*
 * Splits paths, matches and replaces text in three letter-case modes, applies case rules, cleans
 * file values for use in names, and builds new names from templates. MatchAt underlies ReplaceAll,
 * ReplaceOccurrence and the placeholder lookup. ParseTemplate turns a template into pieces once,
 * and FillParsedTemplate fills them from an array of values by index; FillTemplate does both in
 * one pass. ComposeNewName runs ApplyFilenameChoice and then PlaceInsertedText. A per-thread count
 * kept by FileDotsMasked objects makes CleanFileValue replace dots while any such object lives on
 * that thread.
 */
#include "naming/name_rules.h"

#include "naming/regex_replace.h"
#include "naming/transliteration.h"

#include "base/ascii_fold.h"
#include "base/native_name.h"

#include <algorithm>
#include <array>

namespace zarnex {

namespace {

// Only the forward slash splits a path here; a backslash stays part of a name.
constexpr QChar kSeparator = u'/';

// Code units taken by the character at i: two for a complete surrogate pair.
qsizetype CharLength(QStringView s, qsizetype i) {
    // A high surrogate at the end, or one not followed by a low surrogate, counts as one unit, so
    // a broken pair never swallows the next character.
    return (i + 1 < s.size() && s[i].isHighSurrogate() && s[i + 1].isLowSurrogate()) ? 2 : 1;
}

// Full upper-case comparison of two single characters (each one or two code
// units). Upper forms may be longer than the character ("ß" -> "SS"); comparing
// per character keeps every match position inside the original text.
bool SameUpper(QStringView a, QStringView b) {
    // Single code units are settled without allocating where possible: equal units match, and two
    // ASCII units compare by their ASCII upper forms.
    if (a.size() == 1 && b.size() == 1) {
        const char16_t x = a[0].unicode();
        const char16_t y = b[0].unicode();
        if (x == y)
            return true;
        if (x < 128 && y < 128)
            return AsciiUpperOf(x) == AsciiUpperOf(y);
    } else if (a == b) {
        return true;
    }
    // Reached for non-ASCII characters and pairs, and costs two allocations. Example: 'ä' against
    // 'Ä' gives "Ä" on both sides and matches.
    return a.toString().toUpper() == b.toString().toUpper();
}

// Length in text of a match of needle at pos, or -1. needle is not empty.
qsizetype MatchAt(QStringView text, qsizetype pos, QStringView needle, CaseMatch match) {
    // Only FullUnicode walks text and needle separately, so its result is counted in the text's
    // own units and need not equal needle.size().
    switch (match) {
    case CaseMatch::Exact:
        return text.mid(pos).startsWith(needle) ? needle.size() : -1;
    case CaseMatch::AsciiFold: {
        // AsciiFold compares unit by unit, so a match always covers exactly needle.size() units of
        // the text.
        if (text.size() - pos < needle.size())
            return -1;
        for (qsizetype k = 0; k < needle.size(); ++k) {
            if (AsciiUpperOf(text[pos + k].unicode()) != AsciiUpperOf(needle[k].unicode()))
                return -1;
        }
        return needle.size();
    }
    // Example: text "Äpfel", needle "äp": 'Ä' and 'ä' are not ASCII and go through SameUpper,
    // which matches; 'p' matches on the ASCII path; the result is 2.
    case CaseMatch::FullUnicode: {
        qsizetype t = pos;
        qsizetype n = 0;
        while (n < needle.size()) {
            // The needle is not used up but the text is, so there is no match.
            if (t >= text.size())
                return -1;
            const char16_t tc = text[t].unicode();
            const char16_t nc = needle[n].unicode();
            if (tc < 128 && nc < 128) { // the common case, without building views
                if (AsciiUpperOf(tc) != AsciiUpperOf(nc))
                    return -1;
                ++t;
                ++n;
                continue;
            }
            const qsizetype tl = CharLength(text, t);
            const qsizetype nl = CharLength(needle, n);
            if (!SameUpper(text.mid(t, tl), needle.mid(n, nl)))
                return -1;
            t += tl;
            n += nl;
        }
        return t - pos;
    }
    }
    // Reached only for a value outside the enum, which never matches.
    return -1;
}

} // namespace

// Without a slash lastIndexOf gives -1 and the whole path is the name; a path ending in '/' gives
// an empty name.
QString FileNameOf(QStringView path) {
    return path.mid(path.lastIndexOf(kSeparator) + 1).toString();
}

// Keeps the trailing slash: "/x/y.txt" gives "/x/", and a bare name gives an empty folder.
QString FolderOf(QStringView path) {
    return path.left(path.lastIndexOf(kSeparator) + 1).toString();
}

QString CompanionNamePath(QStringView shotPath, QStringView path) {
    // The stem ends at the last dot after the name's first character, as the
    // files of a shot are matched.
    const auto stemEnd = [](QStringView p) {
        const qsizetype start = p.lastIndexOf(kSeparator) + 1;
        const qsizetype dot = p.lastIndexOf(u'.');
        // The dot must lie after the name's first character: a dot inside a folder name lies
        // before start, and a leading dot (".hidden") lies at start. In both cases the stem runs
        // to the end.
        return dot > start ? dot : p.size();
    };
    // Example: shot "/d/IMG_1.JPG" and path "/e/IMG_1.xmp" give "/d/IMG_1.xmp". The folder and
    // stem come from the shot, and the extension with its dot comes from the path.
    QString out = shotPath.left(stemEnd(shotPath)).toString();
    out.append(path.mid(stemEnd(path)));
    return out;
}

NameParts SplitFileName(QStringView path) {
    // Bytes that are not UTF-8 stay in the parts as they are: what the new
    // name keeps of the old one keeps its exact bytes.
    const QStringView name = path.mid(path.lastIndexOf(kSeparator) + 1);
    // Unlike CompanionNamePath, a leading dot counts: ".bashrc" splits into an empty base and
    // ".bashrc".
    const qsizetype dot = name.lastIndexOf(u'.');
    if (dot < 0)
        return {name.toString(), QString()};
    return {name.left(dot).toString(), name.mid(dot).toString()};
}

QString ReplaceAll(QStringView text, QStringView needle, QStringView replacement, CaseMatch match) {
    // Keeps MatchAt's precondition that the needle is not empty.
    if (needle.isEmpty())
        return text.toString();
    QString out;
    out.reserve(text.size());
    qsizetype i = 0;
    qsizetype kept = 0; // start of the text not yet copied
    // An ASCII character that differs from the needle's first in every case
    // mapping starts no match; most positions are ruled out so.
    const char16_t first = needle[0].unicode();
    // The quick filter applies only when both the needle's first character and the text character
    // are ASCII. Non-ASCII text characters always go to MatchAt, since their full upper case may
    // equal an ASCII one.
    const bool quick = first < 128;
    while (i < text.size()) {
        const char16_t c = text[i].unicode();
        if (quick && c < 128 &&
            (match == CaseMatch::Exact ? c != first : AsciiUpperOf(c) != AsciiUpperOf(first))) {
            ++i;
            continue;
        }
        const qsizetype len = MatchAt(text, i, needle, match);
        // Scanning resumes after the match, so matches never overlap and the replacement itself is
        // never searched. Example: "aaa" with needle "aa" gives one replacement followed by "a".
        if (len > 0) {
            out += text.mid(kept, i - kept);
            out += replacement;
            i += len;
            kept = i;
        } else {
            // Advancing by whole characters keeps a surrogate pair from being split between two
            // positions.
            i += CharLength(text, i);
        }
    }
    out += text.mid(kept);
    return out;
}

// Replaces only the n-th match, and is case-insensitive by ASCII folding only. Matches are tried
// at every character start, so overlapping ones count: in "aaa" the second "aa" starts at 1,
// giving "a" plus the replacement. An n of 0 or below, or beyond the count, leaves the text
// unchanged.
QString ReplaceOccurrence(QStringView text, QStringView needle, QStringView replacement, int n,
                          bool caseSensitive) {
    const CaseMatch match = caseSensitive ? CaseMatch::Exact : CaseMatch::AsciiFold;
    int count = 0;
    for (qsizetype i = 0; i < text.size(); i += CharLength(text, i)) {
        // An empty needle matches with length 0 before every character, so the replacement is
        // inserted before the n-th character: "abc" with n=2 gives "a", the replacement, then
        // "bc". An empty text has no position, so nothing is inserted.
        const qsizetype len = needle.isEmpty() ? 0 : MatchAt(text, i, needle, match);
        if (len < 0)
            continue;
        if (++count == n) {
            QString out = text.left(i).toString();
            out += replacement;
            out += text.mid(i + len);
            return out;
        }
    }
    return text.toString();
}

// Maps each code unit through AsciiUpperOf, so the length never changes.
QString AsciiUpper(QStringView text) {
    QString out = text.toString();
    for (QChar& c : out)
        c = QChar(AsciiUpperOf(c.unicode()));
    return out;
}

// Maps each code unit through AsciiLowerOf, so the length never changes.
QString AsciiLower(QStringView text) {
    QString out = text.toString();
    for (QChar& c : out)
        c = QChar(AsciiLowerOf(c.unicode()));
    return out;
}

bool IsNameLetter(QChar c) {
    const char16_t u = c.unicode();
    // ASCII letters and Ä, Ö, Ü, ä, ö, ü. Any other character, digits and other accented letters
    // included, ends a word for the Start rules.
    return (u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z') || u == 0x00C4 || u == 0x00D6 ||
           u == 0x00DC || u == 0x00E4 || u == 0x00F6 || u == 0x00FC;
}

namespace {

// The four Start/First rules: ASCII casing first, then NameLetters letters by
// the single-character mapping, word starts upper (or lower) case.
QString LetterSetRule(QStringView text, bool startUpper, bool everyWord) {
    // With startUpper, word starts go up and other letters go down; without it, the reverse.
    // Example StartUpper on "hello WORLD-x": "Hello World-X". Example on "éte": 'é' is no name
    // letter, so it opens a word and "éTe" results.
    QString out = startUpper ? AsciiLower(text) : AsciiUpper(text);
    bool wordStart = true;
    for (QChar& c : out) {
        if (IsNameLetter(c)) {
            c = (wordStart == startUpper) ? c.toUpper() : c.toLower();
            wordStart = false;
        } else if (everyWord) {
            wordStart = true;
        }
    }
    return out;
}

} // namespace

QString ApplyCaseRule(CaseRule rule, QStringView text) {
    switch (rule) {
    case CaseRule::AllUpper:
        return AsciiUpper(text);
    case CaseRule::AllLower:
        return AsciiLower(text);
    case CaseRule::StartUpper:
        return LetterSetRule(text, true, true);
    case CaseRule::StartLower:
        return LetterSetRule(text, false, true);
    case CaseRule::FirstUpper:
        return LetterSetRule(text, true, false);
    case CaseRule::FirstLower:
        return LetterSetRule(text, false, false);
    case CaseRule::Invert: {
        QString out = text.toString();
        for (QChar& c : out) {
            const char16_t u = c.unicode();
            // Lower-case ASCII letters go up, and every other unit goes through AsciiLowerOf:
            // "aB1" gives "Ab1".
            c = QChar(u >= u'a' && u <= u'z' ? AsciiUpperOf(u) : AsciiLowerOf(u));
        }
        return out;
    }
    case CaseRule::Utf8FromLegacy:
        return Utf8FromLegacy(text);
    case CaseRule::Transliterate:
        return TransliterateLatin(text);
    }
    // A rule outside the enum leaves the text as it is.
    return text.toString();
}

QString RemoveInvalidChars(QStringView text) {
    // The nine characters Windows forbids in file names; a unit of 128 or above is ruled out
    // before the search.
    static constexpr std::array<char16_t, 9> kInvalid = {u'\\', u'/', u':', u'*', u'?',
                                                         u'"',  u'<', u'>', u'|'};
    const auto invalid = [](QChar c) {
        return c.unicode() < 128 &&
               std::find(kInvalid.begin(), kInvalid.end(), c.unicode()) != kInvalid.end();
    };
    // Most texts hold none; they are copied whole (this runs for every tag of every file).
    if (std::none_of(text.begin(), text.end(), invalid))
        return text.toString();
    // The result is allocated at full length and then cut to what remove_copy_if wrote, so there
    // is one allocation and no growth.
    QString out(text.size(), Qt::Uninitialized);
    QChar* end = std::remove_copy_if(text.begin(), text.end(), out.data(), invalid);
    out.truncate(end - out.constData());
    return out;
}

namespace {
// The number of live FileDotsMasked objects on this thread; nesting is allowed, and masking holds
// while it is above 0.
thread_local int t_fileDotsMasked = 0;

// Characters no name should take from a file's value.
bool SteersOrHidesText(QChar c) {
    const char16_t u = c.unicode();
    // C0 controls, DEL and C1 controls.
    if (u < 0x20 || (u >= 0x7F && u <= 0x9F))
        return true;
    if (u < 0x200E)
        return false;
    // LRM and RLM, the line and paragraph separators, the bidi embeddings and overrides, the bidi
    // isolates, and the zero-width no-break space.
    return u == 0x200E || u == 0x200F || (u >= 0x2028 && u <= 0x202E) ||
           (u >= 0x2066 && u <= 0x2069) || u == 0xFEFF;
}
} // namespace

FileDotsMasked::FileDotsMasked() {
    // The count is per thread, so an object must be destroyed on the thread that made it, or
    // another thread's count is lowered.
    ++t_fileDotsMasked;
}

FileDotsMasked::~FileDotsMasked() {
    --t_fileDotsMasked;
}

bool FileDotsMasked::active() {
    return t_fileDotsMasked > 0;
}

QString FileDotsMasked::masked(QStringView text) {
    QString out = text.toString();
    // U+2024 looks like a dot, but no splitting at the last '.' finds it, so a value cannot create
    // an extension.
    out.replace(u'.', QChar(0x2024));
    return out;
}

QString CleanFileValue(QStringView text) {
    if (FileDotsMasked::active() && text.contains(u'.')) {
        const QString masked = FileDotsMasked::masked(text);
        return CleanFileValue(masked);
    }
    const auto control = SteersOrHidesText;
    if (std::none_of(text.begin(), text.end(), control))
        return RemoveInvalidChars(text);
    QString kept(text.size(), Qt::Uninitialized);
    QChar* end = std::remove_copy_if(text.begin(), text.end(), kept.data(), control);
    kept.truncate(end - kept.constData());
    return RemoveInvalidChars(kept);
}

NameParts ApplyFilenameChoice(const NameParts& parts, const FilenameOptions& options) {
    // Each choice starts from a copy and changes only what it names; the extension changes only
    // under Convert.
    NameParts out = parts;
    switch (options.choice) {
    case FilenameChoice::Original:
        break;
    case FilenameChoice::New:
        out.baseName = options.newName;
        break;
    case FilenameChoice::Replace:
        // The block's replace ignores letter case; a pattern can ask for it with (?-i).
        out.baseName =
            options.replaceRegex
                ? RegexReplace(parts.baseName, CompiledPattern(options.replaceOld, false),
                               options.replaceNew)
                : ReplaceAll(parts.baseName, options.replaceOld, options.replaceNew,
                             CaseMatch::FullUnicode);
        break;
    case FilenameChoice::Add:
        // Adds front and end text around the base with no separator; empty texts add nothing.
        out.baseName = options.addFront + parts.baseName + options.addEnd;
        break;
    case FilenameChoice::Convert: {
        const int k = int(options.conversion);
        // Items 0-2 upper, 3-5 lower case; within each: name, extension, both.
        if (k >= 0 && k <= 5) {
            const CaseRule rule = k < 3 ? CaseRule::AllUpper : CaseRule::AllLower;
            // Example: k=4 selects AllLower with which=1, so only the extension is lowered; k=2
            // upper-cases both parts.
            const int which = k % 3;
            if (which != 1)
                out.baseName = ApplyCaseRule(rule, parts.baseName);
            if (which != 0)
                out.extension = ApplyCaseRule(rule, parts.extension);
        } else if (options.conversion == NameConversion::NameStartUpper) {
            out.baseName = ApplyCaseRule(CaseRule::StartUpper, parts.baseName);
        } else if (options.conversion == NameConversion::NameFirstUpper) {
            out.baseName = ApplyCaseRule(CaseRule::FirstUpper, parts.baseName);
        } else if (options.conversion == NameConversion::NameTransliterate) {
            out.baseName = TransliterateLatin(parts.baseName);
        }
        // Any other conversion leaves both parts as they were.
        break;
    }
    }
    return out;
}

QString PlaceInsertedText(const NameParts& parts, const QString& inserted,
                          const FilenameOptions& options) {
    static constexpr char16_t kOpen[] = {u'(', u'[', u'{'};
    static constexpr char16_t kClose[] = {u')', u']', u'}'};
    int clamp = int(options.clamps);
    // A bracket kind outside 0 to 2 falls back to round brackets.
    if (clamp < 0 || clamp > 2)
        clamp = 0;
    const QStringView separator =
        options.useSeparator ? QStringView(options.separator) : QStringView();
    // One allocation per name: this runs once for every file of a preview.
    QString out;
    // The +2 leaves room for the two brackets.
    out.reserve(parts.baseName.size() + separator.size() + inserted.size() + 2 +
                parts.extension.size());
    const auto appendText = [&] {
        if (options.useClamps)
            out.append(QChar(kOpen[clamp]));
        out.append(inserted);
        if (options.useClamps)
            out.append(QChar(kClose[clamp]));
    };
    // Example: base "IMG", extension ".jpg", inserted "X1", separator "_", square brackets: Front
    // gives "[X1]_IMG.jpg" and End gives "IMG_[X1].jpg". The separator and the brackets are
    // written even when the inserted text is empty.
    if (options.position == Position::Front) {
        appendText();
        out.append(separator);
        out.append(parts.baseName);
    } else {
        out.append(parts.baseName);
        out.append(separator);
        appendText();
    }
    out.append(parts.extension);
    return out;
}

QString ComposeNewName(QStringView path, const FilenameOptions& options, const QString& inserted) {
    // The parts stay views of the path until the one new text is written:
    // this runs once for every file of a preview.
    const QStringView name = path.mid(path.lastIndexOf(kSeparator) + 1);
    const qsizetype dot = name.lastIndexOf(u'.');
    const auto view = [](QStringView part) {
        // The parts borrow the path's memory through fromRawData, which is sound only because they
        // die inside this call while the path lives.
        return QString::fromRawData(part.data(), part.size());
    };
    const NameParts parts = dot < 0 ? NameParts{view(name), QString()}
                                    : NameParts{view(name.left(dot)), view(name.mid(dot))};
    return PlaceInsertedText(ApplyFilenameChoice(parts, options), inserted, options);
}

QString ZeroPadded(qint64 n, int width) {
    // Written by hand: QString::arg costs more than the rest of a name together.
    char16_t digits[20];
    int count = 0;
    // The count == 0 condition writes "0" for n=0. Negative n becomes 0, and 20 units hold the 19
    // digits of the largest qint64.
    for (qint64 v = std::max<qint64>(n, 0); count == 0 || v > 0; v /= 10)
        digits[count++] = char16_t(u'0' + v % 10);
    // Padding never truncates: 7 with width 3 gives "007", and 1234 with width 2 gives "1234".
    QString text(std::max(width, count), u'0');
    QChar* end = text.data() + text.size();
    for (int i = 0; i < count; ++i)
        *--end = QChar(digits[i]);
    return text;
}

int AutoDigitCount(qint64 fileCount) {
    int digits = 1;
    qint64 limit = 9;
    // Digits needed to write the count, capped at 9: 9 gives 1, 10 gives 2, 100 gives 3, and zero
    // or negative gives 1.
    while (digits < 9 && fileCount > limit) {
        ++digits;
        limit = limit * 10 + 9;
    }
    return digits;
}

const QStringList& DatePlaceholders() {
    // The values passed to FillTemplate must follow this order, since a name's index selects its
    // value.
    static const QStringList names = {QStringLiteral("<YEAR>"),  QStringLiteral("<YR>"),
                                      QStringLiteral("<MONTH>"), QStringLiteral("<DAY>"),
                                      QStringLiteral("<HOUR>"),  QStringLiteral("<MINUTE>"),
                                      QStringLiteral("<SECOND>")};
    return names;
}

const QStringList& TagPlaceholders() {
    static const QStringList names = {
        QStringLiteral("<ID3_ARTIST>"),      QStringLiteral("<ID3_ALBUM>"),
        QStringLiteral("<ID3_TRACK>"),       QStringLiteral("<ID3_TITLE>"),
        QStringLiteral("<ID3_COMMENT>"),     QStringLiteral("<ID3_YEAR>"),
        QStringLiteral("<ID3_ALBUMARTIST>"), QStringLiteral("<ID3_DISC>"),
        QStringLiteral("<ID3_GENRE>"),       QStringLiteral("<ID3_COMPOSER>"),
        QStringLiteral("<ID3_TOTALTRACKS>")};
    return names;
}

namespace {

// Index of the placeholder that starts at pos and its length, or {-1, 0}.
std::pair<qsizetype, qsizetype> PlaceholderAt(QStringView text, qsizetype pos,
                                              const QStringList& names) {
    // The first name in list order wins. Every name ends with '>', so no name matches as the
    // prefix of a longer one.
    for (qsizetype k = 0; k < names.size(); ++k) {
        const qsizetype len = MatchAt(text, pos, names[k], CaseMatch::FullUnicode);
        if (len > 0)
            return {k, len};
    }
    return {-1, 0};
}

// A placeholder or a fallback starting at pos: the indexes of its names in
// the order written, and its length; no indexes when none starts there.
struct PlaceholderMatch {
    std::vector<int> indexes;
    qsizetype length = 0;
};

PlaceholderMatch PlaceholderOrFallbackAt(QStringView text, qsizetype pos,
                                         const QStringList& names) {
    const auto [k, len] = PlaceholderAt(text, pos, names);
    if (k >= 0)
        return {{int(k)}, len};
    // <NAME|NAME|...>: each part a name without its brackets, ended by '|' or '>'.
    PlaceholderMatch group;
    // Parsing starts after the '<'. Example: "<id3_artist|ID3_ALBUM>" gives indexes {0, 1} and
    // length 22, matched without regard to letter case.
    qsizetype at = pos + 1;
    while (true) {
        int found = -1;
        for (qsizetype n = 0; n < names.size() && found < 0; ++n) {
            const QStringView inner = QStringView(names[n]).mid(1, names[n].size() - 2);
            const qsizetype partLength = MatchAt(text, at, inner, CaseMatch::FullUnicode);
            // The delimiter check settles prefixes: in "ID3_ALBUMARTIST|", the name ID3_ALBUM
            // matches but is followed by 'A' and is refused, so ID3_ALBUMARTIST is taken.
            // Requiring a following unit also keeps text[at++] inside the text.
            if (partLength > 0 && at + partLength < text.size() &&
                (text[at + partLength] == u'|' || text[at + partLength] == u'>')) {
                found = int(n);
                at += partLength;
            }
        }
        // One part that is no name refuses the whole group.
        if (found < 0)
            return {};
        group.indexes.push_back(found);
        if (text[at++] == u'>')
            break;
    }
    // A group of one name is refused, so a lone name inside brackets counts only as the plain
    // placeholder.
    if (group.indexes.size() < 2)
        return {};
    group.length = at - pos;
    return group;
}

// The value of a placeholder piece: its own, or for a fallback the first one
// that is not empty.
const QString& PieceValue(int slot, const std::vector<int>& orElse, const QString* values,
                          qsizetype count) {
    static const QString none;
    // A slot beyond the values reads as empty, and the value is returned by reference without a
    // copy. When every value is empty, the first slot's empty value is returned.
    const auto value = [&](int s) -> const QString& { return s < count ? values[s] : none; };
    if (!value(slot).isEmpty())
        return value(slot);
    for (int s : orElse) {
        if (!value(s).isEmpty())
            return value(s);
    }
    return value(slot);
}

} // namespace

std::vector<TemplatePiece> ParseTemplate(QStringView text, const QStringList& names) {
    std::vector<TemplatePiece> pieces;
    qsizetype i = 0;
    while (i < text.size()) {
        if (text[i] == u'<') {
            PlaceholderMatch match = PlaceholderOrFallbackAt(text, i, names);
            if (!match.indexes.empty()) {
                const int first = match.indexes.front();
                match.indexes.erase(match.indexes.begin());
                // The first name becomes the piece's slot and the rest its fallbacks. These are
                // indexes into the names list, and the caller maps them to values.
                pieces.push_back({QString(), first, std::move(match.indexes)});
                i += match.length;
                continue;
            }
        }
        qsizetype next = text.indexOf(u'<', i + 1);
        if (next < 0)
            next = text.size();
        // Adjacent text is merged, so no two text pieces follow each other. Example: "a<b<YEAR>"
        // with the date names gives the text "a<b" and then slot 0.
        if (!pieces.empty() && pieces.back().slot < 0)
            pieces.back().text += text.mid(i, next - i); // a '<' that starts no placeholder
        else
            pieces.push_back({text.mid(i, next - i).toString(), -1, {}});
        i = next;
    }
    return pieces;
}

QString FillParsedTemplate(const std::vector<TemplatePiece>& pieces, const QStringList& values) {
    return FillParsedTemplate(pieces, values.constData(), values.size());
}

QString FillParsedTemplate(const std::vector<TemplatePiece>& pieces, const QString* values,
                           qsizetype count, QStringView tail) {
    const auto textOf = [&](const TemplatePiece& p) -> const QString& {
        return p.slot < 0 ? p.text : PieceValue(p.slot, p.orElse, values, count);
    };
    // One value alone is shared, not copied, where it owns its text.
    if (pieces.size() == 1 && tail.isEmpty() && textOf(pieces.front()).data_ptr().d)
        return textOf(pieces.front());
    // Two passes: first the exact length, then one uninitialized allocation that every piece and
    // the tail are copied into.
    qsizetype length = tail.size();
    for (const TemplatePiece& p : pieces)
        length += textOf(p).size();
    QString out(length, Qt::Uninitialized);
    QChar* at = out.data();
    for (const TemplatePiece& p : pieces) {
        const QString& text = textOf(p);
        at = std::copy(text.cbegin(), text.cend(), at);
    }
    std::copy(tail.begin(), tail.end(), at);
    return out;
}

// Needs no parsed pieces, and the values follow the order of names. Example: "<DAY|MONTH>" gives
// the day's value, or the month's where the day's is empty. A '<' that starts no placeholder is
// copied as text.
QString FillTemplate(QStringView text, const QStringList& names, const QStringList& values) {
    QString out;
    out.reserve(text.size() + 32);
    qsizetype i = 0;
    while (i < text.size()) {
        if (text[i] == u'<') {
            const PlaceholderMatch match = PlaceholderOrFallbackAt(text, i, names);
            if (!match.indexes.empty()) {
                const std::vector<int> orElse(match.indexes.begin() + 1, match.indexes.end());
                out += PieceValue(match.indexes.front(), orElse, values.constData(), values.size());
                i += match.length;
                continue;
            }
        }
        // The plain text up to the next '<' goes in as one piece.
        qsizetype next = text.indexOf(u'<', i + 1);
        if (next < 0)
            next = text.size();
        out += text.mid(i, next - i);
        i = next;
    }
    return out;
}

bool OnlyKnownPlaceholders(QStringView text, const QStringList& names) {
    qsizetype i = 0;
    while (i < text.size()) {
        // A bar belongs to a fallback: anywhere else it would reach the name.
        if (text[i] == u'>' || text[i] == u'|')
            return false;
        if (text[i] == u'<') {
            const qsizetype len = PlaceholderOrFallbackAt(text, i, names).length;
            if (len == 0)
                return false;
            i += len;
            continue;
        }
        ++i;
    }
    return true;
}

bool CheckNameTemplate(QStringView nameTemplate, const QStringList& placeholders) {
    const QString lowered = AsciiLower(nameTemplate);
    const auto fallback = [&] {
        const std::vector<TemplatePiece> pieces = ParseTemplate(nameTemplate, placeholders);
        return std::any_of(pieces.begin(), pieces.end(),
                           [](const TemplatePiece& p) { return !p.orElse.empty(); });
    };
    // Names are found as lowered substrings, brackets included. The fallback parse runs only when
    // no bracketed name is found, as for "<YEAR|DAY>".
    const bool any =
        std::any_of(placeholders.begin(), placeholders.end(),
                    [&](const QString& p) { return lowered.contains(AsciiLower(p)); }) ||
        fallback();
    return any && OnlyKnownPlaceholders(nameTemplate, placeholders);
}

} // namespace zarnex
