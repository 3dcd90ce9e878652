#pragma once

namespace zarnex {

// Makes the process's character-type locale a UTF-8 one: the environment's
// when that is UTF-8, else C.UTF-8. The media library turns wide paths into
// bytes through this locale and cannot open non-ASCII names under "C". Front
// ends call it once at start-up, after the Qt application object exists
// (which sets the locale from the environment). True when UTF-8 is in force.
bool EnsureUtf8Locale();

} // namespace zarnex
