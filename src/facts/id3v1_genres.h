#pragma once

#include <QString>

namespace zarnex {

// The name of the genre an ID3v1 tag stores as one byte; empty for 255 and
// the numbers past the list.
QString Id3v1GenreName(unsigned char number);

} // namespace zarnex
