#include "core/tree/logtable.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>

namespace varno {
namespace {

// A table handed out stays as it was when a longer one replaces it, and
// every table holds the same numbers where they overlap.
TEST(Logtable, ATableGivenOutOutlivesALongerOne) {
    const auto shorter = countlogtable(10);
    ASSERT_GE(shorter->size(), 11u);
    const std::size_t size = shorter->size();
    const auto longer = countlogtable(100000);
    ASSERT_GE(longer->size(), 100001u);
    EXPECT_EQ(shorter->size(), size);
    EXPECT_EQ((*shorter)[0], 0.0);
    for (std::size_t i = 1; i < size; ++i) {
        EXPECT_EQ((*shorter)[i], (*longer)[i]);
        EXPECT_EQ((*longer)[i], static_cast<double>(i) * std::log2(static_cast<double>(i)));
    }
    EXPECT_EQ(countlogtable(5), longer);   // a table long enough is shared
}

}  // namespace
}  // namespace varno
