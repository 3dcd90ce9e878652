#pragma once

#include "run/rows.h"

#include <QString>

#include <optional>

namespace zarnex {

// The help of the program (no mode), of one mode, or of the reports command.
QString HelpText(std::optional<RenameMode> mode, bool reports = false);

// The one-line hint that follows a usage error.
QString UsageHint(std::optional<RenameMode> mode);

} // namespace zarnex
