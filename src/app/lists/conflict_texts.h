#pragma once

#include "run/rows.h"

#include <QString>

namespace zarnex {

// The flags the check of the plan sets on a row the user should look at.
constexpr quint8 kConflictFlags = quint8(RowFlag::Duplicate) | quint8(RowFlag::Taken) |
                                  quint8(RowFlag::InvalidName) | quint8(RowFlag::BecomesHidden);

// The tool tip of each conflict; they come from the language file.
struct ConflictTexts {
    QString duplicate;
    QString taken;
    QString invalidName;
    QString becomesHidden;
    // Numbering by capture date: where a row's time came from.
    QString shotByCapture;
    QString shotByMedia;
    QString shotByChange;
};

constexpr quint8 kShotFlags =
    quint8(RowFlag::ShotByCapture) | quint8(RowFlag::ShotByMedia) | quint8(RowFlag::ShotByChange);

} // namespace zarnex
