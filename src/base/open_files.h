#pragma once

namespace zarnex {

// A run keeps every folder of its files open (each rename goes relative to
// its folder), and the usual soft limit of 1,024 descriptors is below the
// folders of a large selection: the soft limit is raised to the hard one,
// the system's real bound. Called once at the start of a program.
void RaiseOpenFileLimit();

} // namespace zarnex
