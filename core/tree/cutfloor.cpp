// The floor is the optimum of a relaxed problem, lowered by a bound on the
// rounding of both computations.
//
// The parts. With the values within the bounds, a tuple's parts are the
// ranges of sorted distinct keys between its bounds, lowest <= r1 <= ... <=
// rm <= highest, and its merit is, in exact arithmetic, sum F(part) / T: T
// the weight of every key in [lowest, highest), F of a part's weighted class
// counts x (W their sum) W log2 W - sum x log2 x, W - sum x^2 / W or sum
// sqrt(x (W - x)). Each F is concave and of degree 1 in x and not below 0,
// so F(a + b) >= F(a) + F(b) >= F(a): a part costs no less than any range
// inside it. (The rule that keeps later cuts off values below the list's
// first only leaves partitions out.)
//
// The relaxation. Some positions g0 = lowest < g1 < ... < gK = highest form
// a grid, and each part is shrunk to the grid range inside it. Where one
// bound r falls strictly inside a block (gi, gi+1), its neighbours lose the
// block, and with it at least F [gi, r) + F [r, gi+1), at least the least
// over the block's pieces of F below a piece's start plus F above its end
// (the pieces are the block's positions when it has at most kPieces). Where
// two or more bounds fall in one block it adds at least nothing. So a tuple
// costs at least a sequence of at most m + 1 grid ranges, each starting
// where the one before ended or one block later, plus those blocks' least.
// The cheapest such sequence, for every number of cuts up to m at once, is a
// dynamic programme over the grid.
//
// Runs. A position q, between distinct keys q - 1 and q, is in a run when
// both keys hold instances of one class only, the same. Moving a bound along
// a run moves instances of that class alone from one part to the next, and
// each F is concave in such a move, so the cost is lowest at an end of the
// run or where the bound meets a neighbour (a partition of fewer cuts): some
// cheapest partition of at most m cuts has no bound in a run. So the grid is
// taken from the positions outside runs, and with all of them on it no bound
// need fall inside a block, and the programme gives the optimum over all
// partitions of at most that many cuts.
//
// The rounding (u = 2^-53, c classes, and every class weight w within
// 2^-32..2^32, so weighted counts of at most 2^31 instances keep |log2| below
// 80 and nothing overflows). The search computes a part's shares to about
// (c + m + 3) u, relative; a term -q log2 q then errs by at most that times
// q (|log2 q| + 1.45), and q^2 by twice it times q^2, so a merit by Information
// Gain or the Gini Index errs by at most about 3 (c + m + 5) u (1.45 + merit).
// For the square root, 1 - q errs by up to (c + 3) u absolutely, and a root of
// a number that errs by e errs by up to sqrt(e): each class's term can err by
// sqrt((c + 4) u), the merit by c sqrt((c + 4) u). The programme here sums F
// of disjoint ranges, each of which errs by at most (c + 4) u W 2 x 80 for
// Information Gain (each x log2 x of magnitude at most 80 x), 2 (c + 3) u W
// for the Gini Index and c sqrt(2 c u) W for the square root (W the range's
// weight), over T. With c <= 10000 and m <= 64 the first two stay below
// 1e-9 (1 + merit) each; the slack below is more than twice the sum of the
// bounds.
#include "core/tree/cutfloor.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <utility>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "core/tree/cutsearch.h"
#include "core/tree/impurity.h"
#include "core/tree/logtable.h"
#include "core/tree/lowestsum.h"
#include "core/tree/unsetallocator.h"

namespace varno {
namespace {

constexpr double kInfinite = std::numeric_limits<double>::infinity();
// Pieces a block's own cut is looked for at at most: the programme costs
// about blocks^2 m / 2 steps, a block's cut 2 pieces steps.
constexpr std::size_t kPieces = 16;
constexpr int kMostcuts = 64;

// F of the weighted class counts between two rows of a histogram, as
// described above.
class Timpurityweight {
public:
    Timpurityweight(const Tkeyhistogram& histogram, std::span<const double> weights, int criterion, std::size_t lowest,
                    std::size_t highest)
        : histogram_(histogram), weights_(weights), criterion_(criterion), classes_(weights_.size()) {
        unit_ = criterion_ == InformationGain &&
                std::all_of(weights_.begin(), weights_.end(), [](double w) { return w == 1.0; });
        if (!unit_) return;
        std::size_t all = 0;
        for (std::size_t c = 0; c < classes_; ++c)
            all += static_cast<std::size_t>(histogram.counts(highest)[c] - histogram.counts(lowest)[c]);
        table_ = countlogtable(all);
    }

    double operator()(std::size_t lo, std::size_t hi) const {
        if (hi <= lo) return 0.0;
        return between(histogram_.counts(lo), histogram_.counts(hi));
    }

    // F of the counts top less bottom, each of `classes` entries.
    double between(const std::int32_t* bottom, const std::int32_t* top) const {
        if (criterion_ == InformationGain && unit_) {
            const double* xlogx = table_->data();
            // Two classes, the commonest, without the loop: the same sum.
            if (classes_ == 2) {
                const std::int32_t n0 = top[0] - bottom[0];
                const std::int32_t n1 = top[1] - bottom[1];
                return std::max(0.0, xlogx[n0 + n1] - (xlogx[n0] + xlogx[n1]));
            }
            std::int32_t count = 0;
            double sum = 0.0;
            for (std::size_t c = 0; c < classes_; ++c) {
                const std::int32_t n = top[c] - bottom[c];
                count += n;
                sum += xlogx[n];
            }
            return std::max(0.0, xlogx[count] - sum);
        }
        double weight = 0.0;
        for (std::size_t c = 0; c < classes_; ++c) weight += weights_[c] * static_cast<double>(top[c] - bottom[c]);
        if (!(weight > 0.0)) return 0.0;
        double sum = 0.0;
        switch (criterion_) {
            case InformationGain:
                for (std::size_t c = 0; c < classes_; ++c)
                    if (top[c] != bottom[c]) {
                        const double x = weights_[c] * static_cast<double>(top[c] - bottom[c]);
                        sum += x * std::log2(x);
                    }
                return std::max(0.0, weight * std::log2(weight) - sum);
            case GiniIndex:
                for (std::size_t c = 0; c < classes_; ++c) {
                    const double x = weights_[c] * static_cast<double>(top[c] - bottom[c]);
                    sum += x * x;
                }
                return std::max(0.0, weight - sum / weight);
            default:
                for (std::size_t c = 0; c < classes_; ++c) {
                    const double x = weights_[c] * static_cast<double>(top[c] - bottom[c]);
                    sum += std::sqrt(x * std::max(0.0, weight - x));
                }
                return sum;
        }
    }

    // F from each of the first t rows of `rows` (side by side, `classes`
    // counts each) up to row t, into out: the numbers between() gives, the
    // sums over a few classes unrolled (from 0, each class added in turn, as
    // the loop adds them).
    void fromeach(const std::int32_t* rows, std::size_t t, double* out) const {
        if (criterion_ == InformationGain && unit_) {
            if (classes_ == 2) return unitinformation<2>(rows, t, out);
            if (classes_ == 3) return unitinformation<3>(rows, t, out);
            if (classes_ == 4) return unitinformation<4>(rows, t, out);
        }
        const std::int32_t* top = rows + t * classes_;
        for (std::size_t s = 0; s < t; ++s) out[s] = between(rows + s * classes_, top);
    }

private:
    template <std::size_t C>
    void unitinformation(const std::int32_t* rows, std::size_t t, double* out) const {
        const double* xlogx = table_->data();
        const std::int32_t* top = rows + t * C;
        for (std::size_t s = 0; s < t; ++s) {
            const std::int32_t* bottom = rows + s * C;
            if constexpr (C == 2) {
                const std::int32_t n0 = top[0] - bottom[0];
                const std::int32_t n1 = top[1] - bottom[1];
                out[s] = std::max(0.0, xlogx[n0 + n1] - (xlogx[n0] + xlogx[n1]));
            } else {
                std::int32_t count = top[0] - bottom[0];
                double sum = xlogx[count];
                for (std::size_t c = 1; c < C; ++c) {
                    const std::int32_t n = top[c] - bottom[c];
                    count += n;
                    sum += xlogx[n];
                }
                out[s] = std::max(0.0, xlogx[count] - sum);
            }
        }
    }

    const Tkeyhistogram& histogram_;
    std::span<const double> weights_;
    int criterion_;
    std::size_t classes_;
    bool unit_ = false;   // Information Gain with every weight 1
    std::shared_ptr<const std::vector<double>> table_;   // then n log2 n of whole counts
};

// The least a block [from, to) adds where one cut falls strictly inside it:
// with the cut at r, what it gives each side, F [from, r) + F [r, to), at
// least the same for the nearest piece ends outside r.
double blockcut(const Timpurityweight& weight, std::size_t from, std::size_t to) {
    const std::size_t size = to - from;
    const std::size_t pieces = std::min(size, kPieces);
    const auto end = [&](std::size_t i) { return from + i * size / pieces; };
    double least = kInfinite;
    if (pieces == size) {
        for (std::size_t r = from + 1; r < to; ++r) least = std::min(least, weight(from, r) + weight(r, to));
    } else {
        for (std::size_t i = 0; i < pieces; ++i) least = std::min(least, weight(from, end(i)) + weight(end(i + 1), to));
    }
    return least;
}

// The lowest a[i] + b[i], i < n, infinite for n = 0: lowestsum, two sums a
// step. Every cost and sum here is +0 or above, or infinite, so the lowest
// is one number whichever order the sums are met in.
double lowestpair(const double* a, const double* b, std::size_t n) {
#if defined(__SSE2__)
    __m128d m0 = _mm_set1_pd(kInfinite);
    __m128d m1 = m0;
    std::size_t i = 0;
    for (; i + 4 <= n; i += 4) {
        m0 = _mm_min_pd(m0, _mm_add_pd(_mm_loadu_pd(a + i), _mm_loadu_pd(b + i)));
        m1 = _mm_min_pd(m1, _mm_add_pd(_mm_loadu_pd(a + i + 2), _mm_loadu_pd(b + i + 2)));
    }
    m0 = _mm_min_pd(m0, m1);
    double lowest = std::min(_mm_cvtsd_f64(m0), _mm_cvtsd_f64(_mm_unpackhi_pd(m0, m0)));
    for (; i < n; ++i) lowest = std::min(lowest, a[i] + b[i]);
    return lowest;
#else
    return lowestsum(a, b, n);
#endif
}

// The floors' working room, kept by each thread.
// Every entry read is written first, so the room it grows by is left unset.
struct Tfloorroom {
    std::vector<double> weights;
    std::vector<std::size_t> ends;
    std::vector<std::int32_t, Tunsetallocator<std::int32_t>> rows;
    std::vector<std::size_t, Tunsetallocator<std::size_t>> grid;
    std::vector<double, Tunsetallocator<double>> inside;
    std::vector<double, Tunsetallocator<double>> cost;
    std::vector<double> start;
    std::vector<double, Tunsetallocator<double>> ending;
};

}  // namespace

bool floorscovered(std::span<const double> classweights, int classes, int criterion) {
    if (criterion != InformationGain && criterion != GiniIndex && criterion != SquareRoot) return false;
    if (classes < 1 || classes > kMostclasses) return false;
    for (int c = 1; c <= classes; ++c) {
        const double w = classweight(classweights, c);
        if (!(w >= 0x1p-32 && w <= 0x1p32)) return false;
    }
    return true;
}

bool floorsgiven(std::span<const double> classweights, int classes, int criterion, int most) {
    return most >= 1 && most <= kMostcuts && floorscovered(classweights, classes, criterion);
}

// Every range's cost and block's least is +0 or above, and so are their
// sums and minima: no optimum is below 0. meritfloor is nondecreasing in the
// optimum (the slack grows by a 4e-9th of it, each step rounded in order),
// so no floor is below the floor of 0.
double lowestfloor(int classes, int criterion) { return meritfloor(0.0, classes, criterion); }

double meritfloor(double optimum, int classes, int criterion) {
    double slack = 4e-9 * (1.0 + optimum);
    if (criterion == SquareRoot) {
        const double c = static_cast<double>(classes);
        slack += 2.0 * c * (std::sqrt((c + 4.0) * 0x1p-53) + std::sqrt(2.0 * c * 0x1p-53));
    }
    // Every term of an Information Gain or square root merit is at least 0
    // as computed, so no such merit is below 0.
    return criterion == GiniIndex ? optimum - slack : std::max(0.0, optimum - slack);
}

std::vector<double> cutmeritfloors(const Tkeyhistogram& histogram, std::span<const double> classweights,
                                   int criterion, int most, std::size_t blocksatmost, std::size_t exact,
                                   bool* optimal) {
    if (optimal != nullptr) *optimal = false;
    const int classes = histogram.classes();
    if (blocksatmost < 1 || !floorsgiven(classweights, classes, criterion, most)) return {};
    // The room is the thread's, kept from one feature to the next: every
    // entry read below is written first.
    thread_local Tfloorroom room;
    std::vector<double>& weights = room.weights;
    weights.clear();
    for (int c = 1; c <= classes; ++c) weights.push_back(classweight(classweights, c));
    const auto cuts = static_cast<std::size_t>(most);
    const std::size_t lowest = histogram.atmost(kLowestbound);
    const std::size_t highest = histogram.below(kHighestbound + 0.0001);
    // Nothing counted: every choice scores 0.
    if (highest <= lowest) return std::vector<double>(cuts, 0.0);
    double all = 0.0;
    for (int c = 1; c <= classes; ++c)
        all += weights[static_cast<std::size_t>(c - 1)] *
               static_cast<double>(histogram.counts(highest)[c - 1] - histogram.counts(lowest)[c - 1]);
    if (!(all > 0.0)) return std::vector<double>(cuts, 0.0);
    const Timpurityweight weight(histogram, weights, criterion, lowest, highest);

    // The positions a best partition may need a cut at: those outside runs
    // (see above), in ascending order.
    std::vector<std::size_t>& ends = room.ends;
    ends.clear();
    for (std::size_t q = lowest + 1; q < highest; ++q) {
        const int below = histogram.onlyclass(q - 1);
        if (below == 0 || below != histogram.onlyclass(q)) ends.push_back(q);
    }
    // With every such position on the grid no cut need fall inside a block;
    // otherwise the grid takes an even share of them.
    const bool everyposition = ends.size() < std::max(blocksatmost, exact);
    if (optimal != nullptr) *optimal = everyposition;
    const std::size_t blocks = everyposition ? ends.size() + 1 : blocksatmost;
    const std::size_t width = blocks + 1;
    room.grid.resize(width);
    std::size_t* grid = room.grid.data();
    grid[0] = lowest;
    for (std::size_t i = 1; i < blocks; ++i) grid[i] = ends[everyposition ? i - 1 : i * ends.size() / blocks];
    grid[blocks] = highest;
    room.inside.resize(blocks);
    double* inside = room.inside.data();
    for (std::size_t b = 0; b < blocks; ++b) inside[b] = everyposition ? kInfinite : blockcut(weight, grid[b], grid[b + 1]);
    // cost[t * width + s]: F of the grid range s..t, by its end so that the
    // programme reads it in order; from the grid's rows of counts, side by
    // side.
    const auto classcount = static_cast<std::size_t>(classes);
    room.rows.resize(width * classcount);
    for (std::size_t i = 0; i < width; ++i)
        std::copy_n(histogram.counts(grid[i]), classcount, room.rows.data() + i * classcount);
    room.cost.resize(width * width);
    double* cost = room.cost.data();
    for (std::size_t t = 0; t <= blocks; ++t) {
        weight.fromeach(room.rows.data(), t, &cost[t * width]);
        cost[t * width + t] = 0.0;
    }

    // start[c][s]: the cheapest ranges before s with c cuts made, the next
    // range starting at s. A cut on the grid ends a range where the next
    // starts; one inside a block adds the block's least; two or more inside
    // one block add at least nothing.
    room.start.assign((cuts + 2) * width, kInfinite);
    const auto start = [&](std::size_t c) { return room.start.data() + c * width; };
    room.ending.resize(width);
    double* ending = room.ending.data();
    start(0)[0] = 0.0;
    double cheapest = kInfinite;
    std::vector<double> floors;
    floors.reserve(cuts);
    for (std::size_t c = 0; c <= cuts; ++c) {
        // With no cut made only the range from the lowest bound is open: its
        // sum, 0 + cost, is the cost itself. With the most cuts made only
        // the ranges to the highest bound are of use.
        if (c == cuts) {
            cheapest = std::min(cheapest, lowestpair(start(c), &cost[blocks * width], width));
            floors.push_back(meritfloor(cheapest / all, classes, criterion));
            break;
        }
        for (std::size_t t = 0; t < width; ++t)
            ending[t] = c == 0 ? cost[t * width] : lowestpair(start(c), &cost[t * width], t + 1);
        cheapest = std::min(cheapest, ending[blocks]);
        if (c >= 1) floors.push_back(meritfloor(cheapest / all, classes, criterion));
        double* next = start(c + 1);
        double* second = start(std::min(c + 2, cuts + 1));
        for (std::size_t t = 0; t < width; ++t) {
            next[t] = std::min(next[t], ending[t]);
            if (t == 0 || everyposition) continue;
            next[t] = std::min(next[t], ending[t - 1] + inside[t - 1]);
            second[t] = std::min(second[t], ending[t - 1]);
        }
    }
    return floors;
}

}  // namespace varno
