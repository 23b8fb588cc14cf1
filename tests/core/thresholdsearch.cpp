/*
 * Checks the search for the key threshold that best splits instances into two parts, first on
 * small cases worked out by hand, then on random lists against a slow second scorer. Keys and
 * classes are parallel lists, and the class weights are indexed by class number from 1. The slow
 * scorer fills a fresh count table for each boundary but calls the same merit function, so the
 * comparison covers boundaries, ties and counting and says nothing about the criterion formulas
 * themselves.
 */
#include "core/tree/thresholdsearch.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <set>
#include <vector>

#include "core/tree/impurity.h"

namespace varno {
namespace {

constexpr long double kNan = std::numeric_limits<long double>::quiet_NaN();
const std::vector<double> kUnit = {0, 1, 1, 1};

struct Tthresholdcase {
    const char* name;
    std::vector<long double> keys;
    std::vector<int> classes;
    int criterion;
    // Compared exactly. Fewer than two instances give 0.0, while two or more without a boundary
    // between them give 100.0, the starting value in reference.
    double merit;
    std::optional<double> threshold;
};

TEST(Thresholdsearch, Cases) {
    // In the tie case the classes in key order are 1, 2, 2, 1. Cutting after key 1 leaves a part
    // of three with Gini 4/9, so the merit is 3/4 * 4/9 = 1/3; cutting after 3 mirrors it, and
    // cutting after 2 gives 1/2. The lower threshold, 1, must win.
    const std::vector<Tthresholdcase> cases = {
        {"no instance", {}, {}, GiniIndex, 0.0, std::nullopt},
        {"one instance", {4}, {1}, GiniIndex, 0.0, std::nullopt},
        {"two keys: one partition", {3, 1}, {2, 1}, GiniIndex, 0.0, 1.0},
        {"one key only", {2, 2, 2}, {1, 2, 1}, GiniIndex, 100.0, std::nullopt},
        {"equal keys stay together", {1, 2, 1, 2}, {1, 2, 2, 1}, GiniIndex, 0.5, 1.0},
        {"of equal merits the lowest threshold", {4, 3, 2, 1}, {1, 2, 2, 1}, GiniIndex, 1.0 / 3.0, 1.0},
        {"NaN keys sort last and are no threshold", {kNan, 2, 1, kNan}, {2, 2, 1, 2}, InformationGain, 0.0, 1.0},
        {"only NaN keys", {kNan, kNan}, {1, 2}, InformationGain, 100.0, std::nullopt},
        {"an unknown class is counted nowhere", {1, 2, 3}, {1, -1, 2}, InformationGain, 0.0, 1.0},
        {"a worse later boundary keeps the threshold", {1, 2, 3}, {1, 2, 2}, SquareRoot, 0.0, 1.0},
    };
    for (const Tthresholdcase& c : cases) {
        const Tthresholdchoice choice = bestthreshold(c.keys, c.classes, kUnit, 3, c.criterion);
        EXPECT_EQ(choice.merit, c.merit) << c.name;
        EXPECT_EQ(choice.threshold, c.threshold) << c.name;
    }
}

TEST(Thresholdsearch, KeysSortInExtendedPrecisionAndSplitAsDoubles) {
    if constexpr (std::numeric_limits<long double>::digits > std::numeric_limits<double>::digits) {
        // 1 + 2^-60 sorts above 1 but rounds onto it: no split could part them.
        const long double near = 1.0L + std::ldexp(1.0L, -60);
        const Tthresholdchoice together =
            bestthreshold(std::vector<long double>{near, 1.0L}, std::vector<int>{2, 1}, kUnit, 2, GiniIndex);
        EXPECT_EQ(together.merit, 100.0);
        EXPECT_EQ(together.threshold, std::nullopt);
        // The first part's largest key, rounded: 1 + 2^-52 - 2^-60 rounds to 1 + 2^-52.
        const long double below = 1.0L + std::ldexp(1.0L, -52) - std::ldexp(1.0L, -60);
        const Tthresholdchoice apart = bestthreshold(std::vector<long double>{2.0L, below, 1.0L},
                                                     std::vector<int>{2, 1, 1}, kUnit, 2, GiniIndex);
        EXPECT_EQ(apart.merit, 0.0);
        EXPECT_EQ(apart.threshold, 1.0 + std::ldexp(1.0, -52));
    }
}

// Each distinct key t (as a double) in ascending order but the last splits
// {key <= t} from the rest; the first of the lowest merits wins.
Tthresholdchoice reference(const std::vector<long double>& keys, const std::vector<int>& classes,
                           const std::vector<double>& weights, int classcount, int criterion) {
    if (keys.size() < 2) return {};
    Tthresholdchoice best{100.0, std::nullopt};
    std::set<double> distinct;
    // A NaN in the set would break its ordering, as it compares false with everything.
    for (const long double k : keys)
        if (!std::isnan(k)) distinct.insert(static_cast<double>(k));
    // The last key is left out even when NaN keys follow it, so a split of numbers from NaN is not
    // tried.
    for (auto t = distinct.begin(); t != distinct.end() && std::next(t) != distinct.end(); ++t) {
        Tcounttable table(2, classcount);
        // NaN <= t is false, which puts NaN keys in part 2 at each boundary.
        for (std::size_t i = 0; i < keys.size(); ++i) table.add(static_cast<double>(keys[i]) <= *t ? 1 : 2, classes[i]);
        const double m = merit(table, weights, criterion, 2);
        if (m < best.merit) best = {m, *t};
    }
    return best;
}

TEST(Thresholdsearch, MatchesScoringEachBoundaryAlone) {
    std::mt19937 random(6876);
    const auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    for (int round = 0; round < 2000; ++round) {
        const int classcount = 2 + pick(4);
        std::vector<double> weights(static_cast<std::size_t>(classcount) + 1, 1.0);
        if (pick(2) == 0)
            for (double& w : weights) w = 0.5 + pick(7) / 3.0;
        std::vector<long double> keys;
        std::vector<int> classes;
        const int n = pick(20);
        for (int i = 0; i < n; ++i) {
            // Few distinct values make ties common. From 0.25 upwards the 2^-62 steps vanish when
            // rounded to double, but next to 0 they survive as keys of their own.
            keys.push_back(pick(15) == 0 ? kNan : static_cast<long double>(pick(6)) / 4.0L + pick(3) * std::ldexp(1.0L, -62));
            classes.push_back(pick(12) == 0 ? -1 : 1 + pick(classcount));
        }
        const int criterion = pick(3);
        const Tthresholdchoice expected = reference(keys, classes, weights, classcount, criterion);
        const Tthresholdchoice actual = bestthreshold(keys, classes, weights, classcount, criterion);
        // Comparing bits demands the same arithmetic result, not just a close one.
        ASSERT_EQ(std::bit_cast<std::uint64_t>(expected.merit), std::bit_cast<std::uint64_t>(actual.merit)) << round;
        ASSERT_EQ(expected.threshold, actual.threshold) << round;
    }
}

}  // namespace
}  // namespace varno
