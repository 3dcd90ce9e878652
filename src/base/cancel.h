#pragma once

#include <atomic>

namespace zarnex {

// Stop request shared by a worker and the front end that may cancel it.
using CancelFlag = std::atomic<bool>;

inline bool IsCancelled(const CancelFlag* cancel) {
    return cancel && cancel->load(std::memory_order_relaxed);
}

} // namespace zarnex
