/*
 * Checks a stable sort that moves items along with their long double keys, the matching query for
 * positions alone, and the sigmoid function. Lists are indexed from 1, with entry 0 as filler, and
 * a range is given by its first index and a count. A range that does not fit both lists must be
 * refused without moving anything.
 */
#include "platform/numkit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

using namespace varno;

namespace {

constexpr long double kNaN = std::numeric_limits<long double>::quiet_NaN();
constexpr long double kInf = std::numeric_limits<long double>::infinity();

// Keys and items side by side, entry 0 unused and marked "-".
struct Sortcase {
    const char* name;
    std::vector<long double> keys;
    std::vector<std::string> items;
    int first;
    int count;
    // The expected return value. When false, keys and items must both stay as they were.
    bool fits;
    std::vector<std::string> expecteditems;
};

}  // namespace

TEST(Sortbykey, SortsKeysAndItemsAlike) {
    // Equal keys show whether the sort is stable: keys 3 1 2 1 3 with items a to e give b d c a e,
    // so b stays ahead of d and a ahead of e.
    const std::vector<Sortcase> cases = {
        {"ascending", {0, 3, 1, 2}, {"-", "a", "b", "c"}, 1, 3, true, {"-", "b", "c", "a"}},
        {"ties keep their order", {0, 3, 1, 2, 1, 3}, {"-", "a", "b", "c", "d", "e"}, 1, 5, true,
         {"-", "b", "d", "c", "a", "e"}},
        {"NaN last, in their order", {0, kNaN, 2, kNaN, 1}, {"-", "a", "b", "c", "d"}, 1, 4, true,
         {"-", "d", "b", "a", "c"}},
        {"infinities before NaN", {0, kNaN, kInf, -kInf, 0}, {"-", "a", "b", "c", "d"}, 1, 4, true,
         {"-", "c", "d", "b", "a"}},
        {"sub-range only", {0, 9, 5, 4, 3, 0}, {"-", "a", "b", "c", "d", "e"}, 2, 3, true,
         {"-", "a", "d", "c", "b", "e"}},
        {"one entry", {0, 2, 1}, {"-", "a", "b"}, 1, 1, true, {"-", "a", "b"}},
        {"no entry", {0, 2, 1}, {"-", "a", "b"}, 1, 0, true, {"-", "a", "b"}},
        {"range past the end", {0, 2, 1}, {"-", "a", "b"}, 1, 3, false, {"-", "a", "b"}},
        {"range before index 1", {0, 2, 1}, {"-", "a", "b"}, 0, 2, false, {"-", "a", "b"}},
        {"items shorter than keys", {0, 2, 1}, {"-", "a"}, 1, 2, false, {"-", "a"}},
    };
    for (const Sortcase& c : cases) {
        std::vector<long double> keys = c.keys;
        std::vector<std::string> items = c.items;
        EXPECT_EQ(sortbykey(keys, items, c.first, c.count), c.fits) << c.name;
        EXPECT_EQ(items, c.expecteditems) << c.name;
        // The keys went along: ascending over the range, NaN at its end.
        ASSERT_EQ(keys.size(), c.keys.size()) << c.name;
        for (std::size_t i = 0; i < keys.size(); ++i) {
            const bool inrange = c.fits && static_cast<int>(i) >= c.first && static_cast<int>(i) < c.first + c.count;
            if (!inrange) {
                // NaN is unequal even to itself, so an untouched NaN key needs its own test.
                const bool same = keys[i] == c.keys[i] || (std::isnan(keys[i]) && std::isnan(c.keys[i]));
                EXPECT_TRUE(same) << c.name << " " << i;
            } else if (static_cast<int>(i) > c.first && !std::isnan(keys[i])) {
                // A number directly after a NaN would mean that the NaN is not at the end of the
                // range.
                EXPECT_FALSE(std::isnan(keys[i - 1])) << c.name << " " << i;
                EXPECT_LE(keys[i - 1], keys[i]) << c.name << " " << i;
            }
        }
    }
}

TEST(Sortbykey, SignedZerosAreEqualKeys) {
    std::vector<long double> keys = {0, 0.0L, -0.0L, -1};
    std::vector<std::string> items = {"-", "plus", "minus", "one"};
    ASSERT_TRUE(sortbykey(keys, items, 1, 3));
    EXPECT_EQ(items, (std::vector<std::string>{"-", "one", "plus", "minus"}));
    // The two zeros compare equal, so only their sign bits prove that the keys moved in step with
    // the items.
    EXPECT_FALSE(std::signbit(keys[2]));
    EXPECT_TRUE(std::signbit(keys[3]));
}

TEST(Sortbykey, KeyorderGivesPositions) {
    const std::vector<long double> keys = {0, 4, kNaN, 2, 4, 1};
    // Positions count from the start of the whole list, not of the range. Key 1 is at 5, key 2 at
    // 3, the two 4s at 1 and 4 in their order, and the NaN at 2 comes last. Three entries from 4
    // would need index 6, so that result is empty.
    EXPECT_EQ(keyorder(keys, 1, 5), (std::vector<int>{5, 3, 1, 4, 2}));
    EXPECT_EQ(keyorder(keys, 3, 3), (std::vector<int>{5, 3, 4}));
    EXPECT_TRUE(keyorder(keys, 4, 3).empty());
}

TEST(Sigmoid, Values) {
    // At log 3 the value is 1 / (1 + 1/3) = 0.75. At 800 in either direction exp(800) exceeds a
    // double, yet the result must settle at 1 or 0 and not become NaN.
    const struct {
        double x, expected;
    } cases[] = {
        {0.0, 0.5},
        {std::log(3.0), 0.75},
        {-std::log(3.0), 0.25},
        {1.0, 0.7310585786300049},
        {-2.0, 0.11920292202211755},
        {800.0, 1.0},
        {-800.0, 0.0},
    };
    for (const auto& c : cases) EXPECT_NEAR(sigmoid(c.x), c.expected, 1e-15) << c.x;
    // The derivative the training uses: output * (1 - output).
    const double h = 1e-6, x = 0.3, o = sigmoid(x);
    // A central difference is off by about the square of h, plus rounding of roughly 1e-16 / 2e-6
    // = 5e-11, so 1e-9 leaves room for both.
    EXPECT_NEAR((sigmoid(x + h) - sigmoid(x - h)) / (2 * h), o * (1 - o), 1e-9);
}
