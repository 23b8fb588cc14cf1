/*
 * Checks the count of allocated kilobytes around one large block, and the text made from such a
 * count.
 */
#include "platform/heapstatus.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <string>

namespace varno {
namespace {

TEST(HeapStatus, FollowsABlockTakenAndGivenBack) {
    constexpr std::int64_t kKilobytes = 8192;
    // Differences are compared, as the process already holds an unknown amount: the 8192 KB must
    // appear in full and go again on reset.
    const std::int64_t before = allocatedkilobytes();
    auto block = std::make_unique<char[]>(kKilobytes * 1024);
    block[0] = 1;
    const std::int64_t during = allocatedkilobytes();
    EXPECT_GE(during, before + kKilobytes);
    block.reset();
    EXPECT_LE(allocatedkilobytes(), during - kKilobytes);
}

TEST(HeapStatus, TheMemoryTextIsTheWholeFigureInKilobytes) {
    const std::pair<std::int64_t, std::string> cases[] = {{0, "0 KB"}, {12, "12 KB"}, {1234567, "1234567 KB"}};
    for (const auto& [kilobytes, text] : cases) EXPECT_EQ(memorytext(kilobytes), text) << kilobytes;
}

}  // namespace
}  // namespace varno
