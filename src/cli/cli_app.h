#pragma once

#include <QStringList>

namespace zarnex {

// The whole command line program: arguments (without the program name) in,
// exit status out (0 all renamed, 1 some failed, 2 refused, 130 stopped).
int RunCli(const QStringList& args);

} // namespace zarnex
