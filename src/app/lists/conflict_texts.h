#pragma once

#include "run/rows.h"

#include <QString>

namespace zarnex {

// The flags the check of the plan sets on a row the user should look at.
constexpr quint8 kConflictFlags = quint8(RowFlag::Duplicate) | quint8(RowFlag::Taken) |
                                  quint8(RowFlag::InvalidName) | quint8(RowFlag::BecomesHidden) |
                                  quint8(RowFlag::HiddenByValue);

// The tool tip of each conflict; they come from the language file.
struct ConflictTexts {
    QString duplicate;
    QString taken;
    QString invalidName;
    QString becomesHidden;
    QString hiddenByValue; // why such a row is not renamed
};

} // namespace zarnex
