/*
 * Builds the table of the four rename modes and the lookups over it. Each entry of kModes pairs a
 * mode's words and messages with captureless lambdas, held as plain function pointers, that load
 * and save its options, check its template, build one name, and say whether names may be built on
 * several threads and whether both digests are read together. Describe indexes the table by
 * RenameMode, so the entries must stay in the enumeration's order, which is also the order of
 * ModeOptions' alternatives. ModeOfWord searches the same table by word.
 */
#include "run/mode.h"

#include "naming/builders.h"
#include "naming/name_rules.h"
#include "naming/placeholders.h"
#include "settings/settings_store.h"

namespace zarnex {
namespace {

// The default options of Options, wrapped in the variant, so the alternative that is set is the
// mode's own.
template <typename Options> ModeOptions BuiltIn() {
    return Options{};
}

// digestsTogether for the modes whose options read no content digest: always false.
bool NoDigests(const ModeOptions&) {
    return false;
}

TemplateCheck Accepted() {
    return {};
}

// Fills TemplateCheck in field order: not accepted, the title, text then hint as the content, no
// pattern error, and offset -1, so TemplateRefusalTexts adds no place.
TemplateCheck Refused(Msg title, Msg text, Msg hint) {
    return {false, title, {text, hint}, {}, -1};
}

// Aggregate initialisation in ModeDescriptor's field order, so every entry must list its values in
// that order; the order of the entries must follow RenameMode, because Describe indexes by it.
const std::array<ModeDescriptor, kRenameModeCount> kModes = {{
    {RenameMode::Numbering, QLatin1String("number"), QLatin1String("Number"),
     Msg::ProtocolTitleNumbering, Msg::SampleBefore, Msg::SampleBetween, std::nullopt,
     /*userOrder=*/true, /*raisesDigits=*/true, BuiltIn<NumberOptions>,
     [](const SettingsStore& s) -> ModeOptions { return s.numberOptions(); },
     [](SettingsStore& s, const ModeOptions& o) { s.setNumberOptions(std::get<NumberOptions>(o)); },
     [](const ModeOptions&) { return Accepted(); },
     [](const ModeOptions& o, const NameInput& f, FactsSource&) -> std::optional<QString> {
         // Uses previewIndex, not listIndex: the number follows the place shown in the preview, so
         // a reordered preview gives new numbers.
         return BuildNumberName(f.path, f.previewIndex, f.fileCount, std::get<NumberOptions>(o));
     },
     // A number name reads no fact: any thread may build it.
     [](const ModeOptions&) { return true; }, NoDigests},

    {RenameMode::Dating, QLatin1String("date"), QLatin1String("Date"), Msg::ProtocolTitleDating,
     Msg::SampleBefore, Msg::SampleBetween, Msg::NoDate, false, false, BuiltIn<DateOptions>,
     [](const SettingsStore& s) -> ModeOptions { return s.dateOptions(); },
     [](SettingsStore& s, const ModeOptions& o) { s.setDateOptions(std::get<DateOptions>(o)); },
     [](const ModeOptions& o) {
         // Checked against the date placeholders only; a refusal uses the date template's own
         // messages.
         return CheckNameTemplate(std::get<DateOptions>(o).format, DatePlaceholders())
                    ? Accepted()
                    : Refused(Msg::DateTemplateTitle, Msg::DateTemplateText, Msg::DateTemplateHint);
     },
     [](const ModeOptions& o, const NameInput& f, FactsSource& facts) {
         return BuildDateName(f.path, std::get<DateOptions>(o), facts, f.shotPath);
     },
     // Capture and media dates come from libraries not known to bear threads.
     [](const ModeOptions& o) {
         // Other date sources may be read on several threads; Capture and Media keep the build on
         // one thread.
         const DateSource s = std::get<DateOptions>(o).source;
         return s != DateSource::Capture && s != DateSource::Media;
     },
     NoDigests},

    {RenameMode::Tagging, QLatin1String("tag"), QLatin1String("Tag"), Msg::ProtocolTitleTagging,
     Msg::SampleBefore, Msg::SampleBetween, Msg::NoTags, false, false, BuiltIn<TagOptions>,
     [](const SettingsStore& s) -> ModeOptions { return s.tagOptions(); },
     [](SettingsStore& s, const ModeOptions& o) { s.setTagOptions(std::get<TagOptions>(o)); },
     [](const ModeOptions& o) {
         // The same check as for dates, but against the tag placeholders and with the general
         // template messages.
         return CheckNameTemplate(std::get<TagOptions>(o).format, TagPlaceholders())
                    ? Accepted()
                    : Refused(Msg::NameTemplateTitle, Msg::NameTemplateText, Msg::NameTemplateHint);
     },
     [](const ModeOptions& o, const NameInput& f, FactsSource& facts) {
         return BuildTagName(f.path, std::get<TagOptions>(o), facts);
     },
     [](const ModeOptions&) { return true; }, NoDigests},

    {RenameMode::Individual, QLatin1String("individual"), QLatin1String("Individual"),
     Msg::ProtocolTitleIndividual, Msg::IndividualSampleBefore, Msg::IndividualSampleBetween,
     std::nullopt, false, false, BuiltIn<IndividualOptions>,
     [](const SettingsStore& s) -> ModeOptions { return s.individualOptions(); },
     [](SettingsStore& s, const ModeOptions& o) {
         s.setIndividualOptions(std::get<IndividualOptions>(o));
     },
     [](const ModeOptions& o) {
         return IndividualTemplateAccepted(std::get<IndividualOptions>(o))
                    ? Accepted()
                    : Refused(Msg::NameTemplateTitle, Msg::NameTemplateText, Msg::NameTemplateHint);
     },
     [](const ModeOptions& o, const NameInput& f, FactsSource& facts) -> std::optional<QString> {
         // Takes listIndex, the place in the file list, not the place in the preview.
         return BuildIndividualName(f.path, f.listIndex, f.fileCount,
                                    std::get<IndividualOptions>(o), facts, f.shotPath);
     },
     // Image, media and video values come from libraries that are not known to
     // bear reading several files at once; every other family is ours or OpenSSL's.
     [](const ModeOptions& o) {
         const auto& options = std::get<IndividualOptions>(o);
         // Parallel only when none of the Image, Media or Video families is read; reading any one
         // of them makes the build single-threaded.
         return !IndividualReads(options, PlaceholderFamily::Image) &&
                !IndividualReads(options, PlaceholderFamily::Media) &&
                !IndividualReads(options, PlaceholderFamily::Video);
     },
     [](const ModeOptions& o) {
         const auto& options = std::get<IndividualOptions>(o);
         // True only when both Md5 and Sha1 are read; with just one of them each digest is read on
         // its own.
         return IndividualReads(options, PlaceholderFamily::Md5) &&
                IndividualReads(options, PlaceholderFamily::Sha1);
     }},
}};

} // namespace

// Points into the alternative that options holds, so it stays valid only while that alternative is
// kept; null for Individual, which has no such block.
FilenameOptions* FilenameBlockOf(ModeOptions& options) {
    return std::visit(
        [](auto& o) -> FilenameOptions* {
            if constexpr (std::is_same_v<std::decay_t<decltype(o)>, IndividualOptions>)
                return nullptr;
            else
                return &o.filename;
        },
        options);
}

const ModeDescriptor& Describe(RenameMode mode) {
    // No range check: mode must be one of the table's four values.
    return kModes[size_t(mode)];
}

const std::array<RenameMode, kRenameModeCount>& AllModes() {
    // Kept apart from kModes: this is the menu's order, which need not be the table's.
    static const std::array<RenameMode, kRenameModeCount> modes = {
        RenameMode::Numbering, RenameMode::Dating, RenameMode::Tagging, RenameMode::Individual};
    return modes;
}

// Exact, case-sensitive match on the lower-case word: "number" gives Numbering, while "Number",
// the object word, gives nullopt.
std::optional<RenameMode> ModeOfWord(QStringView word) {
    for (const ModeDescriptor& d : kModes)
        if (word == d.word)
            return d.mode;
    return std::nullopt;
}

} // namespace zarnex
