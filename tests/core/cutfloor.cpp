#include "core/tree/cutfloor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cmath>
#include <limits>
#include <random>
#include <utility>
#include <vector>

#include "core/tree/cutsearch.h"
#include "core/tree/impurity.h"
#include "core/tree/keyhistogram.h"
#include "tests/support/cutfeature.h"

namespace varno {
namespace {

using testing::describe;
using testing::drawweights;
using testing::kNearoffsets;
using testing::searchof;
using testing::Tfeatureset;

// Keys from a pool of few values, some closer than 0.0001, with runs of one
// class, ties, unknown classes and weights that are not whole numbers; the
// value list is the distinct keys in first-seen order, now and then with an
// entry no key shows or one that holds no number.
Tfeatureset randomnode(std::mt19937& random, int distinct, int instances) {
    const auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    Tfeatureset s;
    s.classcount = 2 + pick(4);
    s.criterion = pick(3);
    std::vector<double> pool;
    for (int i = 0; i < distinct; ++i) pool.push_back(pick(2 * distinct) * 0.25 - distinct * 0.25 + kNearoffsets[pick(7)]);
    const int layout = pick(4);   // 0 random classes, 1 runs of one class, 2 sorted classes, 3 one class mostly
    for (int i = 0; i < instances; ++i) {
        const int v = pick(static_cast<int>(pool.size()));
        s.keys.push_back(pool[static_cast<std::size_t>(v)]);
        int c = 1 + pick(s.classcount);
        if (layout == 1) c = 1 + (v / 3) % s.classcount;
        if (layout == 2) c = 1 + v * s.classcount / distinct;
        if (layout == 3 && pick(5) != 0) c = 1;
        if (pick(12) == 0) c = -1;
        s.classes.push_back(c);
    }
    for (const double k : s.keys)
        if (std::find(s.values.begin(), s.values.end(), k) == s.values.end()) s.values.push_back(k);
    if (pick(6) == 0) s.values.push_back(pick(7) - 3 + kNearoffsets[pick(7)]);
    if (pick(10) == 0) s.values.insert(s.values.begin(), std::numeric_limits<double>::quiet_NaN());
    static const double ratios[] = {1.0, 0.3, 1.7, 7.0 / 3.0, 1.0 / 3.0, 2.5, 1e-3, 1000.0};
    drawweights(s, random, ratios);
    return s;
}

// The floor is never above the merit the search finds for any number of
// cuts up to the most it is made for: on small nodes, where every key is on
// the floor's grid and the floor is the optimum less its slack (so a floor
// without the slack fails here), and on larger ones, where cuts fall inside
// the grid's blocks, fine or coarse. Nor is the floor of the programme's
// passes above the merit of its number of cuts.
TEST(Cutfloor, NeverAboveTheSearchedMerit) {
    std::mt19937 random(2718);
    struct Tsize {
        int distinct, instances, rounds, most;
    };
    const Tsize sizes[] = {{4, 12, 3000, 5}, {12, 40, 1500, 5}, {40, 120, 300, 5}, {150, 600, 60, 5}, {400, 2000, 12, 5}};
    int tight = 0, tightpasses = 0, tightexact = 0;
    for (const Tsize& size : sizes)
        for (int round = 0; round < size.rounds; ++round) {
            const Tfeatureset s = randomnode(random, size.distinct, size.instances);
            const Tcutsearch search = searchof(s, size.most);
            const Tkeyhistogram histogram(s.keys, s.classes, s.classcount);
            const std::vector<double> floors = cutmeritfloors(histogram, s.weights, s.criterion, size.most);
            const std::vector<double> coarse = cutmeritfloors(histogram, s.weights, s.criterion, size.most, 8);
            // A coarse grid that takes every position outside runs where
            // they are few enough.
            const std::vector<double> exact = cutmeritfloors(histogram, s.weights, s.criterion, size.most, 8, 200);
            ASSERT_EQ(floors.size(), static_cast<std::size_t>(size.most));
            ASSERT_EQ(coarse.size(), static_cast<std::size_t>(size.most));
            ASSERT_EQ(exact.size(), static_cast<std::size_t>(size.most));
            // The programme's passes, made for the most cuts, floor each
            // number of cuts on its own.
            const Tcutchoice most = search.programmed(size.most);
            double lowest = std::numeric_limits<double>::infinity();
            for (int m = 1; m <= size.most; ++m) {
                const Tcutchoice choice = m == size.most ? most : search.best(m);
                if (choice.found()) {
                    lowest = std::min(lowest, choice.merit);
                    ASSERT_LE(search.passfloor(m), choice.merit) << describe(s, m);
                    if (choice.merit - search.passfloor(m) < 1e-6) ++tightpasses;
                }
                const double floor = floors[static_cast<std::size_t>(m) - 1];
                ASSERT_LE(floor, lowest) << describe(s, m);
                ASSERT_LE(coarse[static_cast<std::size_t>(m) - 1], lowest) << describe(s, m);
                ASSERT_LE(exact[static_cast<std::size_t>(m) - 1], lowest) << describe(s, m);
                if (lowest - floor < 1e-6) ++tight;
                if (lowest - exact[static_cast<std::size_t>(m) - 1] < 1e-6) ++tightexact;
            }
        }
    // The floors are near the merits on the small nodes, so the test sees
    // the rounding of both.
    EXPECT_GT(tight, 1000);
    EXPECT_GT(tightpasses, 1000);
    EXPECT_GT(tightexact, tight);
}

// On a node whose classes part at a few values a floor of enough cuts is 0,
// and of fewer cuts it is well above 0: the floor sees the limit on cuts.
TEST(Cutfloor, SeesTheNumberOfCuts) {
    Tfeatureset s;
    for (int i = 0; i < 400; ++i) {
        s.keys.push_back(i);
        s.classes.push_back(1 + (i / 100) % 2);   // four runs: 1 2 1 2
    }
    s.weights = {0, 1, 1};
    const Tkeyhistogram histogram(s.keys, s.classes, 2);
    for (const int criterion : {InformationGain, GiniIndex, SquareRoot}) {
        const std::vector<double> floors = cutmeritfloors(histogram, s.weights, criterion, 4);
        ASSERT_EQ(floors.size(), 4u);
        EXPECT_GT(floors[0], 0.3) << criterion;
        EXPECT_GT(floors[1], 0.1) << criterion;
        EXPECT_LE(floors[2], 0.0) << criterion;
        EXPECT_LE(floors[3], 0.0) << criterion;
    }
}

// The floors are the same to the bit with the machine's wider vector steps
// and without them: on grids of every size, exact and not, mostly by
// Information Gain of unit weights (what the wider steps take), for 1 to 6
// cuts.
TEST(Cutfloor, TheSameWithTheWiderSteps) {
    std::mt19937 random(3141);
    const auto bits = [](const std::vector<double>& floors) {
        std::vector<std::uint64_t> out;
        for (const double f : floors) out.push_back(std::bit_cast<std::uint64_t>(f));
        return out;
    };
    int compared = 0;
    for (const int distinct : {3, 9, 40, 150, 400})
        for (int round = 0; round < 2400 / distinct + 10; ++round) {
            Tfeatureset s = randomnode(random, distinct, distinct * 4);
            if (round % 4 != 0) {
                s.criterion = InformationGain;
                s.weights.assign(s.weights.size(), 1.0);
            }
            const Tkeyhistogram histogram(s.keys, s.classes, s.classcount);
            const int most = 1 + static_cast<int>(random() % 6);
            for (const auto& [blocks, exact] : {std::pair<std::size_t, std::size_t>{16, 64}, {kFloorblocks, 256}, {8, 0}}) {
                allowwidesteps(true);
                bool optimalwide = false, optimal = false;
                const std::vector<double> wide = cutmeritfloors(histogram, s.weights, s.criterion, most, blocks, exact, &optimalwide);
                allowwidesteps(false);
                const std::vector<double> narrow = cutmeritfloors(histogram, s.weights, s.criterion, most, blocks, exact, &optimal);
                allowwidesteps(true);
                ASSERT_EQ(bits(wide), bits(narrow)) << describe(s, most);
                ASSERT_EQ(optimalwide, optimal);
                ++compared;
            }
        }
    EXPECT_GT(compared, 2000);
}

// No floor is below the lowest floor of its classes and criterion, which
// orders features whose floors are not made yet, and floors are given
// exactly where floorsgiven says.
TEST(Cutfloor, NeverBelowTheLowestFloor) {
    std::mt19937 random(577);
    for (int round = 0; round < 3000; ++round) {
        const int distinct = 2 + static_cast<int>(random() % 60);
        const Tfeatureset s = randomnode(random, distinct, distinct * 3);
        const Tkeyhistogram histogram(s.keys, s.classes, s.classcount);
        const int most = 1 + static_cast<int>(random() % 6);
        const double lowest = lowestfloor(s.classcount, s.criterion);
        for (const std::size_t blocks : {std::size_t{4}, kFloorblocks}) {
            const std::vector<double> floors = cutmeritfloors(histogram, s.weights, s.criterion, most, blocks);
            ASSERT_EQ(floors.size(), floorsgiven(s.weights, s.classcount, s.criterion, most) ? static_cast<std::size_t>(most) : 0u);
            for (const double floor : floors) ASSERT_GE(floor, lowest) << describe(s, most);
        }
    }
    EXPECT_LT(lowestfloor(2, GiniIndex), 0.0);
    EXPECT_EQ(lowestfloor(2, InformationGain), 0.0);
    EXPECT_FALSE(floorsgiven(std::vector<double>{0, 1, 1}, 2, InformationGain, 65));
    EXPECT_FALSE(floorsgiven(std::vector<double>{0, 1, 1e-20}, 2, InformationGain, 2));
}

TEST(Cutfloor, NoneWhereTheRoundingIsNotBounded) {
    const std::vector<double> keys = {1, 2, 3};
    const std::vector<int> classes = {1, 2, 1};
    const Tkeyhistogram histogram(keys, classes, 2);
    EXPECT_TRUE(cutmeritfloors(histogram, std::vector<double>{0, 1, 0}, InformationGain, 2).empty());
    EXPECT_TRUE(cutmeritfloors(histogram, std::vector<double>{0, 1, 1e-20}, InformationGain, 2).empty());
    EXPECT_TRUE(cutmeritfloors(histogram, std::vector<double>{0, 1, 1e20}, GiniIndex, 2).empty());
    EXPECT_TRUE(cutmeritfloors(histogram, std::vector<double>{0, 1, 1}, 7, 2).empty());
    EXPECT_TRUE(cutmeritfloors(histogram, std::vector<double>{0, 1, 1}, InformationGain, 0).empty());
    // Nothing counted: every choice scores 0.
    const Tkeyhistogram unknown(keys, std::vector<int>{-1, -1, -1}, 2);
    EXPECT_EQ(cutmeritfloors(unknown, std::vector<double>{0, 1, 1}, InformationGain, 2), (std::vector<double>{0.0, 0.0}));
}

}  // namespace
}  // namespace varno
