#pragma once

#include "base/cancel.h"
#include "base/rename_mode.h"

#include <QString>
#include <QtGlobal>

namespace zarnex {

// What the engine knows about a preview row beyond its names. The builder sets
// NoValue; the check of the plan sets the others.
enum class RowFlag : quint8 {
    NoValue = 1 << 0,       // Dating/Tagging: the file gave no value; newName holds the message
    Duplicate = 1 << 1,     // another row of the plan gets the same name in the same folder
    Taken = 1 << 2,         // the new name is an entry of the folder that the run does not free
    InvalidName = 1 << 3,   // the new name cannot be a name on this system
    BecomesHidden = 1 << 4, // the new name starts with a dot, the old one did not
    // Numbering by capture date: where the file's time came from.
    ShotByCapture = 1 << 5, // the EXIF capture date
    ShotByMedia = 1 << 6,   // the media date of a video
    ShotByChange = 1 << 7,  // the change time, for want of either
};

// One planned rename: the preview is the plan that the run carries out.
struct PreviewRow {
    QString folder;  // absolute, ending in '/'
    QString oldName; // present name with extension
    QString newName; // name to give, or for a NoValue row the no-value message
    quint8 flags = 0;

    bool has(RowFlag f) const { return flags & quint8(f); }
    void set(RowFlag f, bool on = true) {
        flags = on ? quint8(flags | quint8(f)) : quint8(flags & ~quint8(f));
    }
    bool noValue() const { return has(RowFlag::NoValue); }
};

enum class RowStatus { Failed = 0, Renamed = 1 };

struct ResultRow {
    RowStatus status = RowStatus::Failed;
    QString folder;
    QString oldName;
    QString newName; // "-" for a row without value
    QString errorText;
};

} // namespace zarnex
