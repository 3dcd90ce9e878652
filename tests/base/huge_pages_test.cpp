#include "base/huge_pages.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <numeric>

namespace zarnex {
namespace {

struct Row {
    std::uint64_t words[10];
};

// Memory asked for in huge pages holds what is written to it, also across
// the pages the kernel made huge after the allocator had written to them,
// and is given back like any other: small and large blocks alike.
TEST(HugePages, ReservedRoomHoldsItsElementsAndComesBackWhole) {
    for (size_t count : {size_t(0), size_t(1), size_t(1000), size_t(100000), size_t(300001)}) {
        std::vector<Row> rows;
        ReserveInHugePages(rows, count);
        EXPECT_GE(rows.capacity(), count);
        // Never more than a huge page beyond what was asked for.
        EXPECT_LE((rows.capacity() - count) * sizeof(Row), size_t(2) << 20);
        rows.resize(count);
        for (size_t i = 0; i < count; ++i)
            std::iota(std::begin(rows[i].words), std::end(rows[i].words), i);
        for (size_t i = 0; i < count; i += 997) {
            ASSERT_EQ(rows[i].words[9], i + 9) << count;
        }
        if (count > 0) {
            EXPECT_EQ(rows.back().words[0], count - 1);
        }
    }
}

} // namespace
} // namespace zarnex
