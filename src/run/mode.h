#pragma once

#include "base/rename_mode.h"
#include "facts/facts_source.h"
#include "i18n/message_ids.h"
#include "naming/options.h"

#include <QLatin1String>
#include <QString>
#include <QStringView>

#include <array>
#include <optional>
#include <variant>
#include <vector>

namespace zarnex {

class SettingsStore;

// The options of one rename; the index of the alternative is its RenameMode.
using ModeOptions = std::variant<NumberOptions, DateOptions, TagOptions, IndividualOptions>;

inline RenameMode ModeOf(const ModeOptions& options) {
    return RenameMode(options.index());
}

// The shared file-name block of the options; none for Individual.
FilenameOptions* FilenameBlockOf(ModeOptions& options);
inline const FilenameOptions* FilenameBlockOf(const ModeOptions& options) {
    return FilenameBlockOf(const_cast<ModeOptions&>(options));
}

// The answer of the template check of the options page's forward step.
struct TemplateCheck {
    bool accepted = true;
    // When refused: the message dialog's title and content; the content is
    // the texts of the ids joined by an empty line (CRLF CRLF).
    Msg title = Msg::NameTemplateTitle;
    std::vector<Msg> content;
    // A refused regular expression: the library's words and the place (0-based)
    // where it went wrong, given after the content.
    QString patternError;
    qsizetype patternOffset = -1;
};

// One file as a name builder sees it.
struct NameInput {
    const QString& path;
    qint64 previewIndex; // 0-based place in the preview
    qint64 listIndex;    // 0-based place in the file list
    qint64 fileCount;
    // A companion file named with its shot: the member whose date and stem
    // the name takes (Dating, Individual).
    const QString* shotPath = nullptr;
};

// Everything that differs between the four modes. Nothing outside this table
// asks which mode it has in hand.
struct ModeDescriptor {
    RenameMode mode;
    QLatin1String word;       // number, date, tag, individual: command line and JSON
    QLatin1String objectWord; // Number, Date, Tag, Individual: inside the controls' object names
    Msg protocolTitle;        // first words of the protocol's header line
    Msg sampleBefore;         // sample label: sampleBefore + old + sampleBetween + new
    Msg sampleBetween;
    std::optional<Msg> noValueText; // new name shown for a file without value (Dating, Tagging)
    bool userOrder;                 // six orders and drag (Numbering); else by name, then folder
    bool raisesDigits;              // the digits field keeps up with the file count (Numbering)

    ModeOptions (*builtInDefaults)();
    ModeOptions (*load)(const SettingsStore& store);
    void (*save)(SettingsStore& store, const ModeOptions& options);
    TemplateCheck (*checkTemplate)(const ModeOptions& options);
    // The new name of one file; nothing when the file gives no value.
    std::optional<QString> (*name)(const ModeOptions& options, const NameInput& file,
                                   FactsSource& facts);
    // Whether names may be built by several threads at once: only when every
    // fact the options read comes from a reader that bears it.
    bool (*namesInParallel)(const ModeOptions& options);
    // Whether the options ask for both content digests (then one read gives both).
    bool (*digestsTogether)(const ModeOptions& options);
};

const ModeDescriptor& Describe(RenameMode mode);
inline const ModeDescriptor& Describe(const ModeOptions& options) {
    return Describe(ModeOf(options));
}

// The four modes in the order of the main menu.
const std::array<RenameMode, kRenameModeCount>& AllModes();

// The mode of a command-line word (number, date, tag, individual).
std::optional<RenameMode> ModeOfWord(QStringView word);

} // namespace zarnex
