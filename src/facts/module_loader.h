#pragma once

namespace zarnex {

// Opens a module of ours by its file name, beside the program in a build tree,
// else where it is installed, and returns its entry point of that name;
// nullptr when no module can be loaded.
void* LoadModuleEntry(const char* fileName, const char* entry);

} // namespace zarnex
