#include "core/tree/partcosts.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "core/tree/logtable.h"

namespace varno {
namespace {

// Every part of a run has the bits of its sums written out, for every class
// count (those with a loop of their own and others), for runs of every
// length, parts of no instances, of one class and of huge counts whose terms
// round, and a share that rounds.
TEST(Partcosts, EveryPartHasTheBitsOfItsSumsWrittenOut) {
    std::mt19937 random(9071);
    const auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    const auto table = countlogtable(1100000);
    for (int round = 0; round < 4000; ++round) {
        const auto classes = static_cast<std::size_t>(1 + pick(7));
        const auto n = static_cast<std::size_t>(pick(round % 10 == 0 ? 300 : 23));
        const bool huge = pick(5) == 0;
        // The top's counts, and rows below it of no more in any class: often
        // equal to the top's (no instance of a class in the part), or 0.
        std::vector<std::int32_t> top(classes);
        for (std::int32_t& t : top) t = huge ? 100000 + pick(50000) : pick(60);
        std::vector<std::int32_t> bottoms(n * classes);
        for (std::size_t i = 0; i < n; ++i)
            for (std::size_t c = 0; c < classes; ++c) {
                const int layout = pick(4);
                const std::int32_t t = top[c];
                bottoms[i * classes + c] = layout == 0 ? t : layout == 1 ? 0 : pick(t + 1);
            }
        double total = 0.0;
        for (const std::int32_t t : top) total += t;
        const Tpartcosts costs{table->data(), total > 0.0 ? 1.0 / (total + pick(3)) : 1.0, classes};
        std::vector<double> parts(n + 1, -1.0);
        informationparts(costs, bottoms.data(), n, top.data(), parts.data());
        for (std::size_t i = 0; i < n; ++i) {
            std::int32_t count = 0;
            double sum = 0.0;
            for (std::size_t c = 0; c < classes; ++c) {
                const std::int32_t k = top[c] - bottoms[i * classes + c];
                count += k;
                sum += (*table)[static_cast<std::size_t>(k)];
            }
            const double expected = ((*table)[static_cast<std::size_t>(count)] - sum) * costs.share;
            ASSERT_EQ(std::bit_cast<std::uint64_t>(expected), std::bit_cast<std::uint64_t>(parts[i]))
                << round << ' ' << i << " of " << n << ", " << classes << " classes";
        }
        // Nothing past the parts is written.
        ASSERT_EQ(parts[n], -1.0);
    }
}

}  // namespace
}  // namespace varno
