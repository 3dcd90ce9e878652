#pragma once

#include <cstddef>
#include <functional>

namespace zarnex {

// Calls work(from, to) for shares that together cover 0..n, on up to four
// threads (this one among them) where n is large enough to pay for them. For
// many short system calls, one per item: each waits in the kernel, where more
// cores share the work.
void InShares(size_t n, const std::function<void(size_t, size_t)>& work);

} // namespace zarnex
