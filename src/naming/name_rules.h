#pragma once

#include "naming/options.h"

#include <QString>
#include <QStringList>
#include <QStringView>
#include <QtGlobal>

#include <vector>

namespace zarnex {

// The parts of a file name. Only '/' separates path components: a colon is an
// ordinary name character on Linux.
struct NameParts {
    QString baseName;
    QString extension; // from the last dot of the name, dot included; may be empty
};

// The name behind the last '/', the folder up to and including it.
QString FileNameOf(QStringView path);
QString FolderOf(QStringView path);

// The path a companion file is named as: the folder and name before the last
// dot of the shot's file whose facts the name takes (shotPath), then the
// file's own extension. Companion files so get one stem in every letter case.
QString CompanionNamePath(QStringView shotPath, QStringView path);

// A name whose last dot is its first character is all extension.
NameParts SplitFileName(QStringView path);

// How two texts are compared when case is not to matter. The kinds are kept
// apart on purpose: each place of the program uses exactly one of them.
enum class CaseMatch {
    Exact,
    AsciiFold,   // only a-z and A-Z are equal to each other
    FullUnicode, // full upper-case forms of each character compared ("ä" finds "Ä")
};

// Every occurrence of needle, searched from the left without overlap; inserted
// text is not searched again. An empty needle changes nothing.
QString ReplaceAll(QStringView text, QStringView needle, QStringView replacement, CaseMatch match);

// Only the n-th occurrence (n from 1), counted at every position so that matches
// may overlap; exact or A-Z folded. An empty needle matches before every
// character. Fewer than n matches leave the text unchanged.
QString ReplaceOccurrence(QStringView text, QStringView needle, QStringView replacement, int n,
                          bool caseSensitive);

// ASCII-only casing of the whole text; all other characters stay.
QString AsciiUpper(QStringView text);
QString AsciiLower(QStringView text);

// The letter set of the Start and First rules: A-Z, a-z and the six umlauts.
bool IsNameLetter(QChar c);

// AllUpper, AllLower, StartUpper, StartLower, FirstUpper, FirstLower, Invert,
// Individual's Utf8FromLegacy, and the spelling out of umlauts and accents
// (Transliterate).
QString ApplyCaseRule(CaseRule rule, QStringView text);

// Deletes \ / : * ? " < > |.
QString RemoveInvalidChars(QStringView text);

// A value read from a file (tag, author, video property) made fit for a name:
// RemoveInvalidChars, and none of the characters that steer or hide text
// either: C0 and C1 controls, DEL, the direction marks, embeddings, overrides
// and isolates (U+200E/F, U+202A-E, U+2066-9), the line and paragraph
// separators and the byte order mark. A line feed, a terminal escape or a
// right-to-left override in a tag ("ann\u202Egpj.exe") never reaches a name.
QString CleanFileValue(QStringView text);

// While one lives on a thread, every dot a name takes from the file (its
// values, and in Individual its old name and folder name) is written as
// U+2024: a name built again under it starts with a dot only where the
// user's own text put one.
class FileDotsMasked {
public:
    FileDotsMasked();
    ~FileDotsMasked();
    FileDotsMasked(const FileDotsMasked&) = delete;
    FileDotsMasked& operator=(const FileDotsMasked&) = delete;

    static bool active();
    // The text with its dots masked.
    static QString masked(QStringView text);
};

// The shared file-name block applied to a split name.
NameParts ApplyFilenameChoice(const NameParts& parts, const FilenameOptions& options);
// Clamps, separator and position around the inserted text.
QString PlaceInsertedText(const NameParts& parts, const QString& inserted,
                          const FilenameOptions& options);
// SplitFileName, ApplyFilenameChoice and PlaceInsertedText in one.
QString ComposeNewName(QStringView path, const FilenameOptions& options, const QString& inserted);

// Padding width for a file count: 1 up to 9 files, ..., 9 above 99,999,999.
int AutoDigitCount(qint64 fileCount);
// n (not negative) in decimal with zeros in front up to width digits; never cut.
QString ZeroPadded(qint64 n, int width);

// The placeholders of the Dating and Tagging templates, in substitution order.
const QStringList& DatePlaceholders();
const QStringList& TagPlaceholders();

// A template is accepted when it holds at least one of the placeholders (or
// fallbacks of them) and no angle bracket outside them.
bool CheckNameTemplate(QStringView nameTemplate, const QStringList& placeholders);

// One pass over the text: every placeholder (names[i], matched with full Unicode
// case folding) is replaced by values[i]. Inserted values are never scanned, so
// a value that itself looks like a placeholder stays as it is. A fallback of
// two or more placeholder names, <ID3_ALBUMARTIST|ID3_ARTIST>, is replaced by
// the first of their values that is not empty.
QString FillTemplate(QStringView text, const QStringList& names, const QStringList& values);

// A template split once into plain runs and placeholders, for filling it for
// many files without scanning it again.
struct TemplatePiece {
    QString text;            // a plain run, when slot < 0
    int slot = -1;           // else the index of the placeholder in names and values
    std::vector<int> orElse; // a fallback's further placeholders, tried in turn
};
std::vector<TemplatePiece> ParseTemplate(QStringView text, const QStringList& names);
// The text FillTemplate gives for the template the pieces came from.
QString FillParsedTemplate(const std::vector<TemplatePiece>& pieces, const QStringList& values);
// The same over count values, followed by tail, in one allocation of exactly
// the length needed.
QString FillParsedTemplate(const std::vector<TemplatePiece>& pieces, const QString* values,
                           qsizetype count, QStringView tail = {});

// True when nothing of the text but its placeholders and fallbacks holds '<',
// '>' or '|'.
bool OnlyKnownPlaceholders(QStringView text, const QStringList& names);

} // namespace zarnex
