// The multi-cut search that scores every tuple, each from the class counts of
// its parts' ranges of sorted values rather than a pass over the instances.
#include <algorithm>
#include <cstdint>
#include <span>
#include <vector>

#include "core/tree/cutsearch.h"
#include "core/tree/impurity.h"
#include "core/tree/meritestimate.h"

namespace varno {

namespace {

// The instances the histogram counts.
std::size_t counted(const Tkeyhistogram& histogram) {
    std::int64_t total = 0;
    for (int c = 1; c <= histogram.classes(); ++c) total += histogram.total(c);
    return static_cast<std::size_t>(total);
}

// The class counts Tkeyhistogram::range forms as doubles, as whole numbers.
void wholerange(const Tkeyhistogram& histogram, std::size_t lo, std::size_t hi, std::span<std::int64_t> row) {
    for (int c = 1; c <= histogram.classes(); ++c)
        row[static_cast<std::size_t>(c - 1)] = hi > lo ? histogram.prefix(hi, c) - histogram.prefix(lo, c) : 0;
}
void wholerange(const Tkeyhistogram& histogram, std::size_t lo, std::size_t hi, std::size_t lo2, std::size_t hi2,
                std::span<std::int64_t> row) {
    wholerange(histogram, lo, hi, row);
    if (hi2 <= lo2 || hi <= lo) return;
    for (int c = 1; c <= histogram.classes(); ++c)
        row[static_cast<std::size_t>(c - 1)] -= histogram.prefix(hi2, c) - histogram.prefix(lo2, c);
}

}  // namespace

Tcutchoice bestsinglecut(const Tkeyhistogram& histogram, std::span<const Tcutcandidate> candidates,
                         std::span<const double> classweights, int criterion, double wanted) {
    const std::size_t lowest = histogram.atmost(kLowestbound);
    const std::size_t highest = histogram.below(kHighestbound + 0.0001);
    std::vector<double> row(static_cast<std::size_t>(histogram.classes()));
    // The parts and the sums as the enumeration forms them, so the merits
    // agree to the last bit; the lowest merit wins, and of equal ones the
    // entry first in the list, which the enumeration would meet first.
    const Tcutcandidate* winner = nullptr;
    double best = 100.0;
    const int classes = histogram.classes();
    const Tmeritestimate estimate(histogram.size() == 0 ? 0 : counted(histogram), classes, classweights, criterion);
    std::vector<std::int64_t> first(static_cast<std::size_t>(classes));
    std::vector<std::int64_t> second(static_cast<std::size_t>(classes));
    for (const Tcutcandidate& b1 : candidates) {
        if (estimate.usable()) {
            wholerange(histogram, lowest, b1.reach, first);
            wholerange(histogram, b1.atmost, highest, std::max(lowest, b1.atmost), std::min(b1.reach, highest),
                       second);
            if (estimate.twoparts(first.data(), second.data()) > std::min(best, wanted) + kMeritslack) continue;
        }
        histogram.range(lowest, b1.reach, row);
        const double weight1 = partweight(row, classweights);
        const double spread1 = weight1 == 0.0 ? 0.0 : partspread(row, classweights, weight1, criterion);
        histogram.range(b1.atmost, highest, std::max(lowest, b1.atmost), std::min(b1.reach, highest), row);
        const double weight2 = partweight(row, classweights);
        const double spread2 = weight2 == 0.0 ? 0.0 : partspread(row, classweights, weight2, criterion);
        double total = 0.0;
        total += weight1;
        total += weight2;
        double merit = 0.0;
        if (total > 0.0) {
            if (weight1 != 0.0) merit += partterm(weight1 / total, spread1, criterion);
            if (weight2 != 0.0) merit += partterm(weight2 / total, spread2, criterion);
        }
        if (merit < best || (winner != nullptr && merit == best && b1.position < winner->position)) {
            best = merit;
            winner = &b1;
        }
    }
    Tcutchoice result;
    result.merit = best;
    result.cuts = {kLowestbound, kHighestbound};
    if (winner == nullptr) return result;
    result.cuts.insert(result.cuts.begin() + 1, winner->value);
    result.positions.push_back(winner->position);
    return result;
}

Tcutchoice Tcutsearch::enumerated(int m) const {
    if (m < 1 || candidates_.empty()) return {};
    const auto cuts = static_cast<std::size_t>(m);
    const std::vector<Tcandidate>& candidates = listed();
    const double first = candidates.front().value;
    std::vector<std::size_t> tuple(cuts + 1);   // list entries of positions 1..m
    std::vector<double> weight(cuts + 2);       // parts 1..m+1
    std::vector<double> spread(cuts + 2);
    std::vector<double> row(static_cast<std::size_t>(histogram_.classes()));
    double best = 100.0;
    std::vector<std::size_t> winner;

    const auto setpart = [&](std::size_t part) {
        weight[part] = partweight(row, weights_);
        spread[part] = weight[part] == 0.0 ? 0.0 : partspread(row, weights_, weight[part], criterion_);
    };
    // The first part depends on the first cut alone.
    std::vector<double> firstweight, firstspread;
    for (const Tcandidate& b1 : candidates) {
        histogram_.range(lowest_, b1.reach, row);
        setpart(1);
        firstweight.push_back(weight[1]);
        firstspread.push_back(spread[1]);
    }
    // The first part ends below b1 + 0.0001. The second runs from above b1 to
    // below b2 + 0.0001, less what the first took: with b1 below the lowest
    // bound, the first part's range lies inside it.
    const auto score = [&] {
        const Tcandidate& b1 = candidates[tuple[1]];
        const std::size_t end2 = cuts >= 2 ? candidates[tuple[2]].reach : highest_;
        weight[1] = firstweight[tuple[1]];
        spread[1] = firstspread[tuple[1]];
        histogram_.range(b1.atmost, end2, std::max(lowest_, b1.atmost), std::min(b1.reach, end2), row);
        setpart(2);
        double total = 0.0;
        for (std::size_t p = 1; p <= cuts + 1; ++p) total += weight[p];
        double merit = 0.0;
        if (total > 0.0)
            for (std::size_t p = 1; p <= cuts + 1; ++p)
                if (weight[p] != 0.0) merit += partterm(weight[p] / total, spread[p], criterion_);
        if (merit < best) {
            best = merit;
            winner.assign(tuple.begin() + 1, tuple.end());
        }
    };
    // Position j from m down to 1, each over the list in order, so the tuples
    // come in odometer order. Fixing position j >= 2 fixes part j + 1: above
    // b(j) and at or above b(j) + 0.0001, below b(j+1) + 0.0001.
    const auto visit = [&](const auto& self, std::size_t j) -> void {
        for (std::size_t entry = 0; entry < candidates.size(); ++entry) {
            const Tcandidate& b = candidates[entry];
            if (j >= 2 && b.value < first) continue;
            if (j < cuts && candidates[tuple[j + 1]].value < b.value) continue;
            tuple[j] = entry;
            if (j == 1) {
                score();
                continue;
            }
            const std::size_t end = j == cuts ? highest_ : candidates[tuple[j + 1]].reach;
            histogram_.range(std::max(b.atmost, b.reach), end, row);
            setpart(j + 1);
            self(self, j - 1);
        }
    };
    visit(visit, cuts);
    return choice(best, candidates, winner);
}

}  // namespace varno
