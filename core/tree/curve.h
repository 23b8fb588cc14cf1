#pragma once
// An accuracy curve of a tree learner's page: entry n is the percent of a set
// that the tree classified correctly when it had n nodes (n generations in a
// genetic search), used from 1. It starts with the 500 points a page first
// shows and grows when a tree has more nodes, so no point is dropped and none
// is written past the end.
#include <cstdint>
#include <vector>

namespace varno {

class Tcurve {
public:
    static constexpr int kPoints = 500;

    Tcurve() { clear(); }

    // kPoints zeros.
    void clear() { values_.assign(kPoints + 1, 0); }
    // Entry n := percent, growing the curve to n points; n below 1 is no point.
    void set(int n, int percent) {
        if (n < 1) return;
        if (n > points()) values_.resize(static_cast<std::size_t>(n) + 1, 0);
        values_[static_cast<std::size_t>(n)] = percent;
    }
    // Entry n; 0 outside 1..points().
    int at(int n) const { return n >= 1 && n <= points() ? values_[static_cast<std::size_t>(n)] : 0; }
    int points() const { return static_cast<int>(values_.size()) - 1; }
    // Entries 0..points(); entry 0 is never a point.
    const std::vector<std::int32_t>& values() const { return values_; }

    bool operator==(const Tcurve&) const = default;

private:
    std::vector<std::int32_t> values_;
};

}  // namespace varno
