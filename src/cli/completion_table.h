#pragma once

#include "cli/completion.h"

namespace zarnex {

// The completion of zarnex-cli, read from its own option tables: every
// command, every option of each and the words of each option's value.
CompletionTable CliCompletionTable();

} // namespace zarnex
