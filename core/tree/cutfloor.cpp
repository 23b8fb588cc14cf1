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
// The wider steps of AVX2, taken where the machine has them.
#if defined(__x86_64__) && defined(__GNUC__)
#define VARNO_WIDESTEPS 1
#include <immintrin.h>
#endif
#include <atomic>

#include "core/tree/cutsearch.h"
#include "core/tree/impurity.h"
#include "core/tree/logtable.h"
#include "core/tree/lowestsum.h"
#include "core/tree/processorsteps.h"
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

    // The classes where F is Information Gain of unit weights, 0 otherwise,
    // and then the n log2 n of whole counts.
    std::size_t unitclasses() const { return criterion_ == InformationGain && unit_ ? classes_ : 0; }
    const double* xlogx() const { return table_->data(); }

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

// Numbers of cuts weighed side by side in the programme.
constexpr std::size_t kLanes = 4;

// lowest[j], j < lanes: the lowest start[s * lanes + j] + row[s] over s < t,
// infinite for t = 0. As for lowestsumwide, the lowest is one number whichever
// order the sums are met in.
void lowestsums(const double* start, std::size_t lanes, const double* row, std::size_t t, double* lowest) {
    for (std::size_t j = 0; j < lanes; j += kLanes) {
#if defined(__SSE2__)
        __m128d m0 = _mm_set1_pd(kInfinite);
        __m128d m1 = m0;
        for (std::size_t s = 0; s < t; ++s) {
            const __m128d r = _mm_set1_pd(row[s]);
            const double* at = start + s * lanes + j;
            m0 = _mm_min_pd(m0, _mm_add_pd(_mm_loadu_pd(at), r));
            m1 = _mm_min_pd(m1, _mm_add_pd(_mm_loadu_pd(at + 2), r));
        }
        _mm_storeu_pd(lowest + j, m0);
        _mm_storeu_pd(lowest + j + 2, m1);
#else
        for (std::size_t i = 0; i < kLanes; ++i) lowest[j + i] = kInfinite;
        for (std::size_t s = 0; s < t; ++s)
            for (std::size_t i = 0; i < kLanes; ++i)
                lowest[j + i] = std::min(lowest[j + i], start[s * lanes + j + i] + row[s]);
#endif
    }
}

#if VARNO_WIDESTEPS
// Information Gain of unit weights from each of the first t grid positions up
// to position t (or, Up, from position 0 up to each of them), C classes, the
// counts by class (counts[c * width + i] of position i), four ranges a step:
// lane by lane the sums of Timpurityweight's unrolled loop, from 0, each
// class added in turn.
template <std::size_t C, bool Up = false>
__attribute__((target("avx2"))) void unitinformationwide(const std::int32_t* counts, std::size_t width,
                                                         std::size_t t, const double* xlogx, double* out) {
    const std::size_t pivot = Up ? 0 : t;
    __m128i fixed[C];
    for (std::size_t c = 0; c < C; ++c) fixed[c] = _mm_set1_epi32(counts[c * width + pivot]);
    // The counts of class c in the ranges of four positions from i.
    const auto between = [&](std::size_t c, std::size_t i) {
        const __m128i other = _mm_loadu_si128(reinterpret_cast<const __m128i*>(counts + c * width + i));
        return Up ? _mm_sub_epi32(other, fixed[c]) : _mm_sub_epi32(fixed[c], other);
    };
    const __m256d zero = _mm256_setzero_pd();
    const __m256d every = _mm256_castsi256_pd(_mm256_set1_epi64x(-1));
    std::size_t s = 0;
    for (; s + 4 <= t; s += 4) {
        __m128i n = between(0, s);
        __m128i count = n;
        __m256d sum = _mm256_mask_i32gather_pd(zero, xlogx, n, every, 8);
        for (std::size_t c = 1; c < C; ++c) {
            n = between(c, s);
            count = _mm_add_epi32(count, n);
            sum = _mm256_add_pd(sum, _mm256_mask_i32gather_pd(zero, xlogx, n, every, 8));
        }
        // max(difference, 0) keeps the difference where it is above 0,
        // as std::max(0.0, difference) does.
        const __m256d whole = _mm256_mask_i32gather_pd(zero, xlogx, count, every, 8);
        _mm256_storeu_pd(out + s, _mm256_max_pd(_mm256_sub_pd(whole, sum), zero));
    }
    for (; s < t; ++s) {
        const auto one = [&](std::size_t c) {
            return Up ? counts[c * width + s] - counts[c * width] : counts[c * width + t] - counts[c * width + s];
        };
        std::int32_t count = one(0);
        double sum = xlogx[count];
        for (std::size_t c = 1; c < C; ++c) {
            const std::int32_t n = one(c);
            count += n;
            sum += xlogx[n];
        }
        out[s] = std::max(0.0, xlogx[count] - sum);
    }
}

// blockcut by Information Gain of unit weights, C classes, the costs of each
// side made four at a time: the same costs, added in the same pairs, and
// the lowest of the pairs is one number whichever order they are met in.
template <std::size_t C>
double blockcutwide(const Tkeyhistogram& histogram, std::size_t from, std::size_t to, const double* xlogx) {
    const std::size_t size = to - from;
    const std::size_t pieces = std::min(size, kPieces);
    const std::size_t width = pieces + 1;
    std::int32_t rows[(kPieces + 1) * C];
    for (std::size_t i = 0; i <= pieces; ++i) {
        // Every position of the block when it has at most kPieces.
        const std::int32_t* counts = histogram.counts(from + i * size / pieces);
        for (std::size_t c = 0; c < C; ++c) rows[c * width + i] = counts[c];
    }
    double below[kPieces + 1];   // F [from, piece i)
    double above[kPieces + 1];   // F [piece i, to)
    unitinformationwide<C, true>(rows, width, pieces, xlogx, below);
    unitinformationwide<C>(rows, width, pieces, xlogx, above);
    above[pieces] = 0.0;
    if (pieces == size) return lowestsumwide(below + 1, above + 1, pieces - 1);
    return lowestsumwide(below, above + 1, pieces);
}

// lowestsums, a number of cuts in each of four lanes.
__attribute__((target("avx2"))) void lowestsumswide(const double* start, std::size_t lanes, const double* row,
                                                    std::size_t t, double* lowest) {
    for (std::size_t j = 0; j < lanes; j += kLanes) {
        __m256d m0 = _mm256_set1_pd(kInfinite);
        __m256d m1 = m0;
        const double* at = start + j;
        std::size_t s = 0;
        for (; s + 2 <= t; s += 2, at += 2 * lanes) {
            m0 = _mm256_min_pd(m0, _mm256_add_pd(_mm256_loadu_pd(at), _mm256_broadcast_sd(row + s)));
            m1 = _mm256_min_pd(m1, _mm256_add_pd(_mm256_loadu_pd(at + lanes), _mm256_broadcast_sd(row + s + 1)));
        }
        if (s < t) m0 = _mm256_min_pd(m0, _mm256_add_pd(_mm256_loadu_pd(at), _mm256_broadcast_sd(row + s)));
        _mm256_storeu_pd(lowest + j, _mm256_min_pd(m0, m1));
    }
}
#endif

std::atomic<bool> widestepsallowed{true};

// Whether the wider steps are taken: the machine has them and they are
// allowed.
bool widesteps() {
#if VARNO_WIDESTEPS
    return hasavx2() && widestepsallowed.load(std::memory_order_relaxed);
#else
    return false;
#endif
}

// The floors' working room, kept by each thread.
// Every entry read is written first, so the room it grows by is left unset.
struct Tfloorroom {
    std::vector<double> weights;
    std::vector<std::size_t, Tunsetallocator<std::size_t>> ends;
    std::vector<std::int32_t, Tunsetallocator<std::int32_t>> rows;
    std::vector<std::size_t, Tunsetallocator<std::size_t>> grid;
    std::vector<double, Tunsetallocator<double>> inside;
    std::vector<double, Tunsetallocator<double>> start;
    std::vector<double, Tunsetallocator<double>> last;
    std::vector<double, Tunsetallocator<double>> row;
    std::vector<double, Tunsetallocator<double>> sums;
    std::vector<double> ending;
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

void allowwidesteps(bool allowed) { widestepsallowed.store(allowed, std::memory_order_relaxed); }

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
    // (see above), in ascending order, each written where the next would go
    // and kept by counting it.
    room.ends.resize(highest - lowest);
    std::size_t* const ends = room.ends.data();
    std::size_t endcount = 0;
    const std::int32_t* const only = histogram.onlyclasses();
    for (std::size_t q = lowest + 1; q < highest; ++q) {
        const std::int32_t below = only[q - 1];
        ends[endcount] = q;
        endcount += below == 0 || below != only[q] ? 1 : 0;
    }
    // With every such position on the grid no cut need fall inside a block;
    // otherwise the grid takes an even share of them.
    const bool everyposition = endcount < std::max(blocksatmost, exact);
    if (optimal != nullptr) *optimal = everyposition;
    const std::size_t blocks = everyposition ? endcount + 1 : blocksatmost;
    const std::size_t width = blocks + 1;
    room.grid.resize(width);
    std::size_t* grid = room.grid.data();
    grid[0] = lowest;
    for (std::size_t i = 1; i < blocks; ++i) grid[i] = ends[everyposition ? i - 1 : i * endcount / blocks];
    grid[blocks] = highest;
    const auto classcount = static_cast<std::size_t>(classes);
    const bool wide = widesteps();
    const std::size_t unitclasses = wide ? weight.unitclasses() : 0;
    room.inside.resize(blocks);
    double* inside = room.inside.data();
    const auto insideof = [&](std::size_t from, std::size_t to) {
#if VARNO_WIDESTEPS
        switch (unitclasses) {
            case 2: return blockcutwide<2>(histogram, from, to, weight.xlogx());
            case 3: return blockcutwide<3>(histogram, from, to, weight.xlogx());
            case 4: return blockcutwide<4>(histogram, from, to, weight.xlogx());
            default: break;
        }
#endif
        return blockcut(weight, from, to);
    };
    for (std::size_t b = 0; b < blocks; ++b) inside[b] = everyposition ? kInfinite : insideof(grid[b], grid[b + 1]);
    // The grid's rows of counts side by side, or, for the wider steps, by
    // class.
    room.rows.resize(width * classcount);
    std::int32_t* rows = room.rows.data();
    if (unitclasses >= 2 && unitclasses <= 4) {
        for (std::size_t i = 0; i < width; ++i) {
            const std::int32_t* counts = histogram.counts(grid[i]);
            for (std::size_t c = 0; c < classcount; ++c) rows[c * width + i] = counts[c];
        }
    } else {
        for (std::size_t i = 0; i < width; ++i) std::copy_n(histogram.counts(grid[i]), classcount, rows + i * classcount);
    }
    // F of the ranges from each grid position before t up to t, into row.
    const auto rowof = [&](std::size_t t, double* row) {
#if VARNO_WIDESTEPS
        switch (unitclasses) {
            case 2: return unitinformationwide<2>(rows, width, t, weight.xlogx(), row);
            case 3: return unitinformationwide<3>(rows, width, t, weight.xlogx(), row);
            case 4: return unitinformationwide<4>(rows, width, t, weight.xlogx(), row);
            default: break;
        }
#endif
        weight.fromeach(rows, t, row);
    };

    // The programme, by the end t of the range last made, in ascending order:
    // ending[c], the cheapest ranges up to t with c cuts made, is the lowest
    // over s <= t of start c at s plus F of the range s..t, the costs of one
    // end's ranges made in a row together. start c at t, the cheapest ranges
    // before t with c cuts made, the next range starting at t: a cut on the
    // grid ends a range where the next starts; one inside a block adds the
    // block's least; two or more inside one block add at least nothing. So
    // it takes the endings with c - 1 cuts at t, and, with blocks, with c - 1
    // cuts at t - 1 plus the block's least and with c - 2 cuts at t - 1.
    // Starts of 1..most - 1 cuts lie side by side by position, so that one
    // step weighs every number of cuts; the most cuts are of use at the
    // highest bound alone, where their starts are weighed once.
    const std::size_t layers = cuts - 1;
    const std::size_t lanes = (layers + kLanes - 1) / kLanes * kLanes;
    room.start.resize(width * lanes);
    double* start = room.start.data();
    room.last.resize(width);
    double* last = room.last.data();
    room.row.resize(width);
    double* row = room.row.data();
    room.sums.resize(lanes);
    double* sums = room.sums.data();
    room.ending.assign(2 * cuts, kInfinite);
    double* before = room.ending.data();   // at t - 1
    double* now = before + cuts;
    for (std::size_t t = 0; t < width; ++t) {
        rowof(t, row);
        row[t] = 0.0;
        // With no cut made only the range from the lowest bound is open: its
        // sum, 0 + cost, is the cost itself.
        // The ending with c - 1 cuts is carried from one number of cuts to
        // the next, not read back from where it was just written.
        double ended = row[0];
        now[0] = ended;
#if VARNO_WIDESTEPS
        if (wide)
            lowestsumswide(start, lanes, row, t, sums);
        else
#endif
            lowestsums(start, lanes, row, t, sums);
        std::fill(start + t * lanes + layers, start + (t + 1) * lanes, kInfinite);
        const bool afterblock = t > 0 && !everyposition;
        const double own = row[t];
        for (std::size_t c = 1; c <= cuts; ++c) {
            double from = ended;
            if (afterblock) {
                from = std::min(from, before[c - 1] + inside[t - 1]);
                if (c >= 2) from = std::min(from, before[c - 2]);
            }
            if (c == cuts) {
                last[t] = from;
                break;
            }
            start[t * lanes + c - 1] = from;
            ended = std::min(sums[c - 1], from + own);
            now[c] = ended;
        }
        std::swap(before, now);
    }
    // before: the endings at the highest bound; row: the costs of its ranges.
    double cheapest = before[0];
    std::vector<double> floors;
    floors.reserve(cuts);
    for (std::size_t c = 1; c < cuts; ++c) {
        cheapest = std::min(cheapest, before[c]);
        floors.push_back(meritfloor(cheapest / all, classes, criterion));
    }
    cheapest = std::min(cheapest, lowestsumwide(last, row, width));
    floors.push_back(meritfloor(cheapest / all, classes, criterion));
    return floors;
}

}  // namespace varno
