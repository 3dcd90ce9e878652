#pragma once

#include <cstddef>
#include <vector>

namespace zarnex {

// Megabytes filled right after they are allocated (the rows of a preview)
// cost a page fault per 4 KiB page on first touch, and on a virtual machine
// the faults cost far more than the filling. Huge pages of 2 MiB take a few
// faults in place of hundreds.

// Asks the kernel to back the 2 MiB pages inside the 4 KiB pages that
// [begin, begin + bytes) lies in with huge pages (the allocator keeps its
// bookkeeping beside a block, in the block's first page). Only a hint; the
// memory behaves the same either way.
void PreferHugePages(void* begin, size_t bytes);

// How many elements of size bytes to make room for to hold count of them:
// count, or from 2 MiB on a little more, so that the block with the
// allocator's bookkeeping fills whole huge pages. The kernel places such a
// block on a huge page boundary, so that every page of it can be huge.
size_t HugePageCapacity(size_t count, size_t size);

// Room for count elements in v, in huge pages where it is large enough.
template <typename T> void ReserveInHugePages(std::vector<T>& v, size_t count) {
    v.reserve(HugePageCapacity(count, sizeof(T)));
    PreferHugePages(v.data(), v.capacity() * sizeof(T));
}

} // namespace zarnex
