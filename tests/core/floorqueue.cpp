#include "core/tree/floorqueue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <vector>

namespace varno {
namespace {

// A node as the search loop sees it: features with a bound, a floor at
// least that (the optimum, or a coarse floor under a finer one) and a merit
// at least every floor; the best merit found before them, held by a feature
// without floors or by none.
struct Tnodecase {
    struct Tfeature {
        int feature;
        double bound, floor, fine, merit;
        bool optimal;   // floor is the finest
        double beyond;  // what a search gives where the pick cannot win
    };
    std::vector<Tfeature> features;
    double merit = 100.0;
    int best = 0;
};

struct Tbest {
    double merit;
    int feature;
    bool better(double m, int k) const { return m < merit || (m == merit && k < feature); }
    bool operator==(const Tbest&) const = default;
};

// The search loop with the queue: a floor made at its bound's turn, a finer
// one at that floor's turn unless it is the finest, the search at the finest
// floor's turn, which finds the pick exactly only where it is below the merit
// wanted. Counts the floors made and the searches.
Tbest queued(const Tnodecase& node, int& made, int& searched) {
    Tfloorqueue queue;
    for (const auto& f : node.features) queue.addbound(f.feature, f.bound);
    std::vector<int> stage(node.features.size() + 20, 0);   // by feature: 1 floor made, 2 the finest
    const auto of = [&](int k) {
        return *std::find_if(node.features.begin(), node.features.end(), [k](const auto& f) { return f.feature == k; });
    };
    Tbest best{node.merit, node.best};
    while (const auto turn = queue.next()) {
        const int k = turn->feature;
        if (turn->floor > best.merit) break;
        if (!best.better(turn->floor, k)) continue;
        const Tnodecase::Tfeature f = of(k);
        int& at = stage[static_cast<std::size_t>(k)];
        EXPECT_EQ(turn->made, at > 0);
        if (at < 2) {
            ++made;
            const double floor = at == 0 ? f.floor : f.fine;
            at = at == 0 && !f.optimal ? 1 : 2;
            if (best.better(floor, k)) queue.addfloor(k, floor);
            continue;
        }
        ++searched;
        const double wanted = k < best.feature ? std::nextafter(best.merit, 200.0) : best.merit;
        const double pick = f.merit < wanted ? f.merit : std::max(wanted, f.beyond);
        if (best.better(pick, k)) best = {pick, k};
    }
    return best;
}

// Floors from a few values, equal and one unit in the last place apart,
// bounds from the lowest to the floor itself, picks that cannot win given
// as the merit wanted or above it: the best is the lowest pair (merit,
// feature) over every feature, and far fewer floors are made and searches
// made than features.
TEST(Floorqueue, FindsTheBestOfEveryFeature) {
    std::mt19937 random(1618);
    const auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    const auto above = [](double x) { return std::nextafter(x, 200.0); };
    const double pool[] = {0.0, 0.0, 0.1, above(0.1), 0.2, 0.2, above(0.2), 0.35, 0.5, 0.9};
    constexpr double kLowest = -4e-9;
    int made = 0, searched = 0, features = 0;
    for (int round = 0; round < 6000; ++round) {
        Tnodecase node;
        const int count = 1 + pick(12);
        for (int k = 1; k <= count + 3; ++k) {
            // Some features are left to the first loop; one may hold the best.
            if (pick(4) == 0) {
                if (pick(2) == 0) {
                    node.merit = pool[pick(10)];
                    node.best = k;
                }
                continue;
            }
            Tnodecase::Tfeature f{};
            f.feature = k;
            f.floor = pool[pick(10)];
            const double bounds[] = {kLowest, f.floor, std::nextafter(f.floor, -1.0), f.floor - 0.15, f.floor / 2};
            f.bound = std::min(f.floor, bounds[pick(5)]);
            f.optimal = pick(3) == 0;
            f.fine = f.optimal || pick(2) == 0 ? f.floor : std::max(f.floor, pool[pick(10)]);
            const double steps[] = {0.0, 0.0, 1e-300, 0.1, 0.3};
            f.merit = pick(3) == 0 ? above(f.fine) : f.fine + steps[pick(5)];
            f.beyond = pick(2) == 0 ? 0.0 : f.merit + steps[pick(5)];
            node.features.push_back(f);
        }
        Tbest every{node.merit, node.best};
        for (const auto& f : node.features)
            if (every.better(f.merit, f.feature)) every = {f.merit, f.feature};
        ASSERT_EQ(queued(node, made, searched), every) << "round " << round;
        features += static_cast<int>(node.features.size());
    }
    EXPECT_GT(searched, 3000);
    EXPECT_LT(made, features);
    EXPECT_LT(searched, features / 2);
}

// The lowest pair first, the lower feature of equal floors first, a made
// floor after a bound of the same value on a lower feature.
TEST(Floorqueue, TakesTheLowestPairFirst) {
    Tfloorqueue queue;
    queue.addfloor(4, 0.5);
    queue.addbound(7, 0.0);
    queue.addbound(2, 0.5);
    queue.addfloor(3, 0.25);
    queue.addbound(1, 0.5);
    std::vector<int> order;
    while (const auto turn = queue.next()) order.push_back(turn->made ? turn->feature : -turn->feature);
    EXPECT_EQ(order, (std::vector<int>{-7, 3, -1, -2, 4}));
    EXPECT_FALSE(queue.next());
}

}  // namespace
}  // namespace varno
