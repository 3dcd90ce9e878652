#pragma once

namespace zarnex {

// Qt's own debug, info and warning messages stay off the terminal: they come
// from libraries reading the user's files (a truncated JPEG, an odd TIFF tag),
// whose failures already give the documented empty value of their fact.
// Critical and fatal messages still reach standard error.
void RouteQtMessages();

} // namespace zarnex
