#pragma once

#include "run/rows.h"

#include <QString>

namespace zarnex {

// The flags the check of the plan sets on a row the user should look at.
constexpr quint16 kConflictFlags = quint16(RowFlag::Duplicate) | quint16(RowFlag::Taken) |
                                   quint16(RowFlag::InvalidName) | quint16(RowFlag::BecomesHidden) |
                                   quint16(RowFlag::HiddenByValue);

// The tool tip of each conflict; they come from the language file.
struct ConflictTexts {
    QString duplicate;
    QString taken;
    QString invalidName;
    QString becomesHidden;
    QString hiddenByValue; // why such a row is not renamed
    // Numbering by capture date: where a row's time came from.
    QString shotByCapture;
    QString shotByMedia;
    QString shotByChange;
};

constexpr quint16 kShotFlags = quint16(RowFlag::ShotByCapture) | quint16(RowFlag::ShotByMedia) |
                               quint16(RowFlag::ShotByChange);

} // namespace zarnex
