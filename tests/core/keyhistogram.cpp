#include "core/tree/keyhistogram.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstddef>
#include <random>
#include <vector>

namespace varno {
namespace {

// Each distinct key's one class is the class whose count its row raises,
// when it raises one alone, else 0.
int onlyclassbycounts(const Tkeyhistogram& histogram, std::size_t i) {
    int only = 0;
    for (int c = 1; c <= histogram.classes(); ++c)
        if (histogram.prefix(i + 1, c) != histogram.prefix(i, c)) {
            if (only != 0) return 0;
            only = c;
        }
    return only;
}

// With bits, each key is also the first of its equals in the same order (0
// or -0, whichever came first).
void expectsame(const Tkeyhistogram& a, const Tkeyhistogram& b, bool bits = false) {
    ASSERT_EQ(a.classes(), b.classes());
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a.key(i), b.key(i));
        if (bits) {
            EXPECT_EQ(std::bit_cast<std::uint64_t>(a.key(i)), std::bit_cast<std::uint64_t>(b.key(i)));
        }
        EXPECT_EQ(a.onlyclass(i), b.onlyclass(i));
    }
    for (std::size_t i = 0; i <= a.size(); ++i)
        for (int c = 1; c <= a.classes(); ++c) EXPECT_EQ(a.prefix(i, c), b.prefix(i, c));
}

// One histogram filled again and again, after larger and smaller sets and
// other class counts, is each time the one the instances added one by one
// make, and the histogram of the unsorted keys: keys repeated, 0 beside -0,
// runs of one class, instances of no class or of one beyond the count.
TEST(Keyhistogram, FilledInOnePassIsTheHistogramAddedKeyByKey) {
    std::mt19937 random(31);
    const auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    Tkeyhistogram filled;
    for (int round = 0; round < 400; ++round) {
        const int classcount = 1 + pick(5);
        const int n = pick(4) == 0 ? pick(3) : pick(300);
        std::vector<double> keys;
        std::vector<int> classes;
        for (int i = 0; i < n; ++i) {
            const int v = pick(1 + n / 2);
            keys.push_back(v == 0 ? (pick(2) == 0 ? 0.0 : -0.0) : v * 0.5 - n * 0.1);
            // Runs of one class by value, broken now and then.
            int c = 1 + (v / 4) % classcount;
            if (pick(6) == 0) c = 1 + pick(classcount);
            if (pick(15) == 0) c = pick(3) == 0 ? classcount + 1 : -pick(2);
            classes.push_back(c);
        }
        const Tkeyhistogram unsorted(keys, classes, classcount);
        std::vector<std::size_t> order(keys.size());
        for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
        std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return keys[a] < keys[b]; });
        Tkeyhistogram added;
        added.restart(classcount);
        for (const std::size_t i : order) added.addsorted(keys[i], classes[i]);
        filled.fillsorted(
            classcount, order.size(), [&](std::size_t i) { return keys[order[i]]; },
            [&](std::size_t i) { return classes[order[i]]; });
        expectsame(filled, added, true);
        expectsame(filled, unsorted);
        for (std::size_t i = 0; i < filled.size(); ++i) ASSERT_EQ(filled.onlyclass(i), onlyclassbycounts(filled, i));
    }
}

}  // namespace
}  // namespace varno
