#pragma once

#include <QString>

namespace zarnex {

// A message that ends inside elements it opened (a colour for the value that
// follows it) with the value put there: the value is escaped, and every
// element the message left open is closed after it, innermost first.
QString MessageWithValue(const QString& message, const QString& value);

} // namespace zarnex
