#pragma once

#include <QString>
#include <QtGlobal>

namespace zarnex {

// What a preview row shows besides its texts, as bits that combine.
namespace preview_mark {
enum : quint8 {
    NoValue = 0x01,         // the builder found no value: no rename, row drawn red
    DuplicateTarget = 0x02, // another row of the run gets the same name
    TargetTaken = 0x04,     // a file outside the run has that name
    InvalidName = 0x08,     // not a name a file can have
    BecomesHidden = 0x10,   // the new name starts with a dot
    Conflicts = DuplicateTarget | TargetTaken | InvalidName | BecomesHidden,
};
} // namespace preview_mark

// The tool tip of each conflict; they come from the language file.
struct PreviewMarkTexts {
    QString duplicateTarget;
    QString targetTaken;
    QString invalidName;
    QString becomesHidden;
};

} // namespace zarnex
