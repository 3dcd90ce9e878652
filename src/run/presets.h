#pragma once

#include "run/mode.h"

#include <QString>
#include <QStringList>

namespace zarnex {

// Named sets of a mode's options, kept as files of the mode's settings values
// in the config folder: <folder>/<mode word>/<name>.ini. folder: by default
// PresetFolder().
QString PresetFolder();

// A name may be a file name and nothing more: not empty, no '/' or '\',
// no "..", no control character, not ending in a dot or blank.
bool ValidPresetName(const QString& name);

class Presets {
public:
    explicit Presets(RenameMode mode, QString folder = PresetFolder());

    // The names of the mode's presets, in name order.
    QStringList names() const;
    // The file of a name.
    QString fileOf(const QString& name) const;

    // Writes the options under the name, replacing a preset of that name.
    // Empty on success, else why not (a name refused or a file not written).
    QString save(const QString& name, const ModeOptions& options) const;

    struct Loaded {
        bool ok = false;
        QString error;           // when not ok
        ModeOptions options;     // what the file holds over the built-in defaults
        QStringList unknownKeys; // values this version does not know, left out
    };
    Loaded load(const QString& name) const;

    // Empty on success, else why not.
    QString rename(const QString& from, const QString& to) const;
    QString remove(const QString& name) const;

private:
    RenameMode m_mode;
    QString m_folder; // the mode's own, ending in '/'
};

} // namespace zarnex
