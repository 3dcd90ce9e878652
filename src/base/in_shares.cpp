/*
 * Splits 0..n into equal shares, runs all but the first on new threads and the first on the
 * calling thread, then joins every helper before returning.
 */
#include "base/in_shares.h"

#include <algorithm>
#include <thread>
#include <vector>

namespace zarnex {

void InShares(size_t n, const std::function<void(size_t, size_t)>& work) {
    // Below this a thread costs more than it saves.
    constexpr size_t kPerThread = 2048;
    // For n = 10000 on eight cores, 10000 / 2048 = 4 gives four threads with shares of 2500; for n
    // = 1000 the 0 is clamped up to one thread.
    const size_t threads = std::clamp<size_t>(
        std::min<size_t>(n / kPerThread, std::thread::hardware_concurrency()), 1, 4);
    std::vector<std::thread> helpers;
    const size_t share = (n + threads - 1) / threads;
    for (size_t t = 1; t < threads; ++t)
        helpers.emplace_back(work, std::min(n, t * share), std::min(n, (t + 1) * share));
    work(0, std::min(n, share));
    for (std::thread& helper : helpers)
        helper.join();
}

} // namespace zarnex
