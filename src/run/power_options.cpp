/*
 * Answers questions about a ModeOptions value whatever mode it holds, and makes equal new names in
 * a preview unique. Options types either keep their replace and unique settings in a nested
 * filename block or at top level; the detection traits below pick the right fields at compile time
 * inside std::visit. MakeNamesUnique makes two passes over the rows: first it gathers every name
 * the rows give or still have, then it numbers the later duplicates against that set and the
 * folder view.
 */
#include "run/power_options.h"

#include "naming/name_rules.h"
#include "naming/regex_replace.h"

#include <QHash>
#include <QSet>

#include <type_traits>

namespace zarnex {

namespace {

// True only for options types with a naturalOrder member; every other type answers false in
// OrdersNaturally.
template <typename O, typename = void> struct HasNaturalOrder : std::false_type {};
template <typename O>
struct HasNaturalOrder<O, std::void_t<decltype(std::declval<O>().naturalOrder)>> : std::true_type {
};

// True for options types whose replace and unique settings sit in a filename block.
template <typename O, typename = void> struct HasFilenameBlock : std::false_type {};
template <typename O>
struct HasFilenameBlock<O, std::void_t<decltype(std::declval<O>().filename)>> : std::true_type {};

// The key of a name in a folder: folded where the folder ignores case.
QString KeyOf(const QString& folder, const QString& name, bool folds) {
    // Only the name is folded, not the folder, so "A.JPG" and "a.jpg" give one key where the
    // folder ignores case.
    return folder + (folds ? name.toCaseFolded() : name);
}

} // namespace

bool OrdersNaturally(const ModeOptions& options) {
    return std::visit(
        [](const auto& o) {
            if constexpr (HasNaturalOrder<std::decay_t<decltype(o)>>::value)
                return o.naturalOrder;
            else
                return false;
        },
        options);
}

TemplateCheck CheckReplacePattern(const ModeOptions& options) {
    // A pattern counts as used only when replacing is on and treated as a regular expression; with
    // a filename block, replacing is on when its choice is Replace.
    const auto [used, pattern] = std::visit(
        [](const auto& o) -> std::pair<bool, QString> {
            if constexpr (HasFilenameBlock<std::decay_t<decltype(o)>>::value)
                return {o.filename.choice == FilenameChoice::Replace && o.filename.replaceRegex,
                        o.filename.replaceOld};
            else
                return {o.replaceOn && o.replaceRegex, o.replaceOld};
        },
        options);
    TemplateCheck out;
    // An unused pattern is not checked at all, so an invalid leftover pattern never blocks the
    // forward step.
    if (!used)
        return out;
    const PatternCheck check = CheckPattern(pattern);
    if (check.valid)
        return out;
    // The error and offset are carried over so that PatternErrorText can show the library's words
    // and place.
    out.accepted = false;
    out.title = Msg::PatternTitle;
    out.content = {Msg::PatternText};
    out.patternError = check.error;
    out.patternOffset = check.offset;
    return out;
}

bool MakesNamesUnique(const ModeOptions& options) {
    return std::visit(
        [](const auto& o) {
            if constexpr (HasFilenameBlock<std::decay_t<decltype(o)>>::value)
                return o.filename.makeUnique;
            else
                return o.makeUnique;
        },
        options);
}

void MakeNamesUnique(std::vector<PreviewRow>& rows, FolderView& view) {
    // foldsCase is asked once per folder and cached, since many rows share a folder.
    QHash<QString, bool> folds;
    const auto foldsIn = [&](const QString& folder) {
        auto it = folds.find(folder);
        if (it == folds.end())
            it = folds.insert(folder, view.foldsCase(folder));
        return *it;
    };
    // Every name the rows give or have now: a number never takes one of them.
    QSet<QString> named;
    // Old names are taken too, so a number never picks a name that a row still holds now.
    for (const PreviewRow& row : rows) {
        if (row.noValue())
            continue;
        const bool f = foldsIn(row.folder);
        named.insert(KeyOf(row.folder, row.newName, f));
        named.insert(KeyOf(row.folder, row.oldName, f));
    }
    QSet<QString> given;
    for (PreviewRow& row : rows) {
        if (row.noValue())
            continue;
        const bool f = foldsIn(row.folder);
        const QString key = KeyOf(row.folder, row.newName, f);
        // The first row with a key keeps its name; only later rows with the same key are numbered.
        if (!given.contains(key)) {
            given.insert(key);
            continue;
        }
        const NameParts parts = SplitFileName(row.newName);
        // For a second "a.jpg" in one folder this tries "a (2).jpg", then "a (3).jpg", and so on.
        // A candidate is skipped if any row gives or has it, or if the folder already holds it.
        // The chosen name is added to both sets, so later duplicates skip it.
        for (int n = 2;; ++n) {
            const QString candidate =
                parts.baseName + QStringLiteral(" (%1)").arg(n) + parts.extension;
            const QString candidateKey = KeyOf(row.folder, candidate, f);
            if (named.contains(candidateKey) || view.lookup(row.folder, candidate).exists)
                continue;
            row.newName = candidate;
            named.insert(candidateKey);
            given.insert(candidateKey);
            break;
        }
    }
}

} // namespace zarnex
