#pragma once

#include "base/cancel.h"
#include "base/rename_mode.h"

#include <QString>
#include <QtGlobal>

namespace zarnex {

// What the engine knows about a preview row beyond its names. The builder sets
// NoValue; the check of the plan sets the others.
enum class RowFlag : quint16 {
    NoValue = 1 << 0,       // Dating/Tagging: the file gave no value; newName holds the message
    Duplicate = 1 << 1,     // another row of the plan gets the same name in the same folder
    Taken = 1 << 2,         // the new name is an entry of the folder that the run does not free
    InvalidName = 1 << 3,   // the new name cannot be a name on this system
    BecomesHidden = 1 << 4, // the new name starts with a dot, the old one did not
    // The builder: BecomesHidden, and the dot is not the user's own text but
    // came from the file (a value, its old name or folder): not renamed.
    HiddenByValue = 1 << 5,
    // Numbering by capture date: where the file's time came from.
    ShotByCapture = 1 << 6, // the EXIF capture date
    ShotByMedia = 1 << 7,   // the media date of a video
    ShotByChange = 1 << 8,  // the change time, for want of either
};

// One planned rename: the preview is the plan that the run carries out.
struct PreviewRow {
    QString folder;  // absolute, ending in '/'
    QString oldName; // present name with extension
    QString newName; // name to give, or for a NoValue row the no-value message
    quint16 flags = 0;

    bool has(RowFlag f) const { return flags & quint16(f); }
    void set(RowFlag f, bool on = true) {
        flags = on ? quint16(flags | quint16(f)) : quint16(flags & ~quint16(f));
    }
    bool noValue() const { return has(RowFlag::NoValue); }
};

// Unchanged: the new name is the present name, byte for byte; nothing moved
// and nothing failed.
enum class RowStatus { Failed = 0, Renamed = 1, Unchanged = 2 };

struct ResultRow {
    RowStatus status = RowStatus::Failed;
    QString folder;
    QString oldName;
    QString newName; // "-" for a row without value
    QString errorText;
};

} // namespace zarnex
