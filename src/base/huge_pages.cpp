#include "base/huge_pages.h"

#include <algorithm>
#include <cstdint>

#include <sys/mman.h>

#ifndef MADV_COLLAPSE
#define MADV_COLLAPSE 25 // Linux 6.1; older kernels refuse it, which costs nothing
#endif

namespace zarnex {
namespace {

constexpr uintptr_t kSmall = 4096;
constexpr uintptr_t kHuge = uintptr_t(2) << 20;
// Room left in the last huge page for the allocator's bookkeeping: an
// allocation that then rounds up to whole huge pages is mapped on its own.
constexpr size_t kBookkeeping = 256;

} // namespace

void PreferHugePages(void* begin, size_t bytes) {
    if (!begin)
        return;
    const uintptr_t at = reinterpret_cast<uintptr_t>(begin) & ~(kSmall - 1);
    const uintptr_t end = (reinterpret_cast<uintptr_t>(begin) + bytes + kSmall - 1) & ~(kSmall - 1);
    const uintptr_t first = (at + kHuge - 1) & ~(kHuge - 1);
    const uintptr_t last = end & ~(kHuge - 1);
    if (last <= first)
        return;
    ::madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
    // The allocator wrote its bookkeeping into the first page already, so
    // that one would stay small pages: made huge now, with the page copied.
    if (first == at)
        ::madvise(reinterpret_cast<void*>(first), kHuge, MADV_COLLAPSE);
}

size_t HugePageCapacity(size_t count, size_t size) {
    if (size == 0 || size > kSmall / 2 || count * size < kHuge)
        return count;
    const size_t whole = (count * size + kBookkeeping + kHuge - 1) / kHuge * kHuge;
    return std::max(count, (whole - kBookkeeping) / size);
}

} // namespace zarnex
