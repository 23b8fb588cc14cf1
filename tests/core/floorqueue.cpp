#include "core/tree/floorqueue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <vector>

namespace varno {
namespace {

// A node as the search loop sees it: features with a floor, a finer floor
// at least that, and a merit at least both; the best merit found before
// them, held by a feature without floors or by none.
struct Tnodecase {
    struct Tfeature {
        int feature;
        double bound, floor, fine, merit;
    };
    std::vector<Tfeature> features;
    double merit = 100.0;
    int best = 0;
};

// What the loop does: the features searched, each with the best merit and
// feature it was searched against, then the best.
struct Tvisits {
    std::vector<double> searched;
    double merit;
    int best;
    int made = 0;   // floors made
    bool operator==(const Tvisits& o) const {
        return searched == o.searched && merit == o.merit && best == o.best;
    }
};

struct Tbest {
    double merit;
    int feature;
    bool better(double m, int k) const { return m < merit || (m == merit && k < feature); }
};

void search(const Tnodecase::Tfeature& f, Tbest& best, Tvisits& visits) {
    if (!best.better(f.fine, f.feature)) return;
    visits.searched.insert(visits.searched.end(), {static_cast<double>(f.feature), best.merit, static_cast<double>(best.feature)});
    if (best.better(f.merit, f.feature)) best = {f.merit, f.feature};
}

// Every floor made, then the features in ascending order of floors.
Tvisits sorted(const Tnodecase& node) {
    std::vector<Tnodecase::Tfeature> order = node.features;
    std::sort(order.begin(), order.end(), [](const auto& a, const auto& b) {
        return a.floor < b.floor || (a.floor == b.floor && a.feature < b.feature);
    });
    Tbest best{node.merit, node.best};
    Tvisits visits;
    visits.made = static_cast<int>(order.size());
    for (const auto& f : order) {
        if (f.floor > best.merit) break;
        if (!best.better(f.floor, f.feature)) continue;
        search(f, best, visits);
    }
    visits.merit = best.merit;
    visits.best = best.feature;
    return visits;
}

// The queue, each floor made at its bound's turn.
Tvisits queued(const Tnodecase& node) {
    Tfloorqueue queue;
    for (const auto& f : node.features) queue.addbound(f.feature, f.bound);
    const auto of = [&](int k) {
        return *std::find_if(node.features.begin(), node.features.end(), [k](const auto& f) { return f.feature == k; });
    };
    Tbest best{node.merit, node.best};
    Tvisits visits;
    while (const auto turn = queue.next()) {
        if (turn->floor > best.merit) break;
        if (!best.better(turn->floor, turn->feature)) continue;
        const Tnodecase::Tfeature f = of(turn->feature);
        if (!turn->made) {
            ++visits.made;
            queue.addfloor(f.feature, f.floor);
            continue;
        }
        search(f, best, visits);
    }
    visits.merit = best.merit;
    visits.best = best.feature;
    return visits;
}

// Floors from a few values, equal and one unit in the last place apart,
// bounds from the lowest to the floor itself: the features are searched in
// the same order against the same best merits, and the same best comes out,
// as when every floor is made and sorted; and fewer floors are made.
TEST(Floorqueue, SearchesInTheOrderOfEveryFloorMade) {
    std::mt19937 random(1618);
    const auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    const auto above = [](double x) { return std::nextafter(x, 200.0); };
    const double pool[] = {0.0, 0.0, 0.1, above(0.1), 0.2, 0.2, above(0.2), 0.35, 0.5, 0.9};
    constexpr double kLowest = -4e-9;
    int made = 0, everyfloor = 0, searches = 0;
    for (int round = 0; round < 4000; ++round) {
        Tnodecase node;
        const int features = 1 + pick(12);
        for (int k = 1; k <= features + 3; ++k) {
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
            f.fine = pick(2) == 0 ? f.floor : std::max(f.floor, pool[pick(10)]);
            const double steps[] = {0.0, 0.0, 1e-300, 0.1, 0.3};
            f.merit = pick(3) == 0 ? above(f.fine) : f.fine + steps[pick(5)];
            node.features.push_back(f);
        }
        const Tvisits all = sorted(node);
        const Tvisits lazy = queued(node);
        ASSERT_EQ(lazy, all) << "round " << round;
        made += lazy.made;
        everyfloor += all.made;
        searches += static_cast<int>(all.searched.size()) / 3;
    }
    EXPECT_GT(searches, 4000);
    EXPECT_LT(made, everyfloor * 3 / 4);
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
