#pragma once
// The order in which a node's continuous features with floors under their
// merits are searched: ascending by floor, and among equal floors the lower
// feature first, so that the likely winners come first and a feature whose
// floor shows it cannot win is passed over. At most nodes only a few of the
// features are ever reached, and a floor costs about what a search of few
// cuts costs; so each feature comes in with a bound under its floors that
// costs next to nothing, its floors are made only when the bound's turn
// comes, and finer ones only at the turn of those.
//
// Every value the queue holds for a feature, bound or floor, is at most each
// of its merits, and the pairs (value, feature) are taken in ascending
// order. The caller passes a feature over where its value cannot win against
// the best merit found (above it, or equal with a lower feature holding
// it): none of its merits could, nor later, the best merit only coming lower
// or staying with a lower feature; and once the lowest pair left is above
// the best merit, every one left is. Which order the rest are searched in
// does not change the best: a search finds its feature's pick exactly where
// that pick could win (below the merit wanted), and of equal merits the lower
// feature wins whichever comes first, so the best is the lowest pair (merit,
// feature) in any order.
#include <algorithm>
#include <optional>
#include <vector>

namespace varno {

class Tfloorqueue {
public:
    struct Tturn {
        double floor;   // or the bound under it
        int feature;
        bool made;      // floor is the feature's floor
    };

    void clear() { turns_.clear(); }
    // Feature k with a bound at most its floor, the floor not made yet.
    void addbound(int feature, double bound) { add({bound, feature, false}); }
    // Feature k with its floor made.
    void addfloor(int feature, double floor) { add({floor, feature, true}); }
    // The turn of the lowest pair, taken out; none when none is left.
    std::optional<Tturn> next() {
        if (turns_.empty()) return std::nullopt;
        std::pop_heap(turns_.begin(), turns_.end(), later);
        const Tturn turn = turns_.back();
        turns_.pop_back();
        return turn;
    }

private:
    // Each feature is in the queue at most once, so no two pairs are equal.
    static bool later(const Tturn& a, const Tturn& b) {
        return a.floor > b.floor || (a.floor == b.floor && a.feature > b.feature);
    }
    void add(const Tturn& turn) {
        turns_.push_back(turn);
        std::push_heap(turns_.begin(), turns_.end(), later);
    }

    std::vector<Tturn> turns_;   // a heap, the lowest pair on top
};

}  // namespace varno
