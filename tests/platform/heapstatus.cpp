#include "platform/heapstatus.h"

#include <gtest/gtest.h>

#include <memory>

namespace varno {
namespace {

TEST(HeapStatus, FollowsABlockTakenAndGivenBack) {
    constexpr std::int64_t kKilobytes = 8192;
    const std::int64_t before = allocatedkilobytes();
    auto block = std::make_unique<char[]>(kKilobytes * 1024);
    block[0] = 1;
    const std::int64_t during = allocatedkilobytes();
    EXPECT_GE(during, before + kKilobytes);
    block.reset();
    EXPECT_LE(allocatedkilobytes(), during - kKilobytes);
}

}  // namespace
}  // namespace varno
