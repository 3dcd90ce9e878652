#pragma once

#include <QString>

namespace zarnex {

// A message as plain text for the command line and logs: tags removed, <br>
// and paragraph ends turned into line breaks, character entities decoded.
// A "<" that does not open a tag stays as it is.
QString PlainText(const QString& html);

} // namespace zarnex
