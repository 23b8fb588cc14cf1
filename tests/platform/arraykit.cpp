/*
 * Checks the array helpers that search, count and number positions from 1. Position 0 is a spare
 * place whose value must not influence a result, and an index of 0 means that there was nothing to
 * search.
 */
#include "platform/arraykit.h"

#include <gtest/gtest.h>

#include <vector>

namespace varno {
namespace {

TEST(ArrayKit, LargestIntegerAmongPositionsFromOne) {
    struct Case {
        std::vector<std::int32_t> values;
        int expected;
    };
    const Case cases[] = {
        {{0, 0, 0, 5, 0}, 3},
        {{0, 4, 7, 7}, 2},        // ties keep the first
        {{99, 1, 2}, 2},          // position 0 is never looked at
        {{0, -5, -2, -9}, 2},
        {{0, 0, 0, 0}, 1},        // all equal: the first position
        {{0}, 0},
        {{}, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(maxindex(c.values), c.expected) << ::testing::PrintToString(c.values);
}

TEST(ArrayKit, ExtremesOfReals) {
    EXPECT_EQ(minindexreal({0.0, 4.0, 1.0, 9.0}), 2);
    EXPECT_EQ(minindexreal({0.0, 1.0, 1.0}), 1);
    // The smallest value sits at position 0 and must be passed over, so the answer is 2, where 2.0
    // stands.
    EXPECT_EQ(minindexreal({-100.0, 3.0, 2.0}), 2);
    EXPECT_EQ(minindexreal({0.0}), 0);
    EXPECT_EQ(maxindexreal({0.0, 1.5, 3.0, 3.0}), 2);
    EXPECT_EQ(maxindexreal({1e9, -1.0, -2.0}), 1);
    EXPECT_EQ(maxindexreal({}), 0);
}

TEST(ArrayKit, CountDifferingCountsFromPositionOne) {
    EXPECT_EQ(countdiffering({0, 0, 0, 5, 0}, 0), 1);
    // From position 1 on, 2 and 3 differ from 0; the leading 7 is not counted.
    EXPECT_EQ(countdiffering({7, 0, 2, 0, 3}, 0), 2);
    EXPECT_EQ(countdiffering({0, 1, 1, 2}, 1), 1);
    EXPECT_EQ(countdiffering({0}, 0), 0);
}

TEST(ArrayKit, FillIndexesNumbersEveryPositionOnce) {
    // 31 places give the positions 1 to 30; the -1 shows that place 0 is left untouched.
    std::vector<std::int32_t> values(31, -1);
    fillindexes(values);
    EXPECT_EQ(values[0], -1);
    for (int i = 1; i <= 30; ++i) EXPECT_EQ(values[i], i);
}

}  // namespace
}  // namespace varno
