// The multi-cut search as a dynamic programme. With every value within the
// bounds, the parts of a tuple are the ranges of sorted distinct keys between
// consecutive bounds, each bound being the number of keys below its value +
// 0.0001 (the lowest bound: the keys at or below it). So the merit depends on
// the tuple only through its m bounds, and many tuples share one partition.
//
// Merits summed in floating point depend on the order of the sums, so the
// programme works in two steps. First, approximate costs per part give, for
// every bound and number of parts, the cheapest way there (or a bound below
// it); followed back from the end, they give the bounds and steps that can
// lie on a partition within a small tolerance of the optimum. Then, over
// those steps only, every value the running sums can take is carried exactly
// as the merit sums them, the lowest merit is found, and the winning tuple
// is rebuilt from the last position down, taking at each the first list entry
// that still leads to that merit, which is the first tuple of that merit in
// odometer order.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <span>
#include <utility>
#include <vector>

#include "core/tree/cutfloor.h"
#include "core/tree/cutsearch.h"
#include "core/tree/impurity.h"
#include "core/tree/logtable.h"
#include "core/tree/lowestsum.h"
#include "core/tree/partcosts.h"
#include "core/tree/processorsteps.h"

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace varno {
namespace {

constexpr double kInfinite = std::numeric_limits<double>::infinity();

// A part's share of the merit computed in the cheapest stable form: from the
// weighted class counts x of the part, with W its weight and T the total,
// (W log2 W - sum x log2 x) / T, (W - sum x^2 / W) / T or
// sum sqrt(x (W - x)) / T.
class Tapproxcost {
public:
    Tapproxcost(const Tkeyhistogram& histogram, std::span<const double> weights, int criterion, std::size_t lowest,
                std::size_t highest) {
        reset(histogram, weights, criterion, lowest, highest);
    }
    // The costs of another search, in the room of these.
    void reset(const Tkeyhistogram& histogram, std::span<const double> weights, int criterion, std::size_t lowest,
               std::size_t highest) {
        histogram_ = &histogram;
        criterion_ = criterion;
        classes_ = static_cast<std::size_t>(histogram.classes());
        unit_ = true;
        total_ = 0.0;
        share_ = 0.0;
        weights_.clear();
        xlogs_.clear();
        xlogx_.clear();
        table_.reset();
        nlogn_ = nullptr;
        std::int64_t all = 0;
        for (std::size_t c = 0; c < classes_; ++c) {
            const double w = classweight(weights, static_cast<int>(c) + 1);
            weights_.push_back(w);
            unit_ = unit_ && w == 1.0;
            all += histogram.total(static_cast<int>(c) + 1);
            total_ += w * static_cast<double>(histogram.counts(highest)[c] - histogram.counts(lowest)[c]);
        }
        if (total_ > 0.0) share_ = 1.0 / total_;
        if (criterion_ != InformationGain) return;
        if (unit_) {
            // Each class's x log2 x and a part's n log2 n are then the same
            // numbers, of whole counts, which the thread keeps.
            table_ = countlogtable(static_cast<std::size_t>(all));
            xlogs_.assign(classes_, table_->data());
            nlogn_ = table_->data();
            return;
        }
        std::vector<std::size_t> offsets;
        for (std::size_t c = 0; c < classes_; ++c) {
            const double w = weights_[c];
            const std::int32_t n = histogram.total(static_cast<int>(c) + 1);
            offsets.push_back(xlogx_.size());
            xlogx_.push_back(0.0);
            for (std::int32_t i = 1; i <= n; ++i) {
                const double x = w * static_cast<double>(i);
                xlogx_.push_back(x * std::log2(x));
            }
        }
        for (const std::size_t offset : offsets) xlogs_.push_back(xlogx_.data() + offset);
    }
    // The class tables may point into the object's own.
    Tapproxcost(const Tapproxcost&) = delete;
    Tapproxcost& operator=(const Tapproxcost&) = delete;

    double total() const { return total_; }

    // Whether every cost is within kWayslack / 2 of the exact cost of its
    // part: by Information Gain with every weight 1, of c classes up to
    // 10000 and counts below 2^31, each table entry errs by at most 3 units
    // in the last place (2^-53), the class sum and the difference by c + 6
    // times the whole's n log2 n, the share by 2 more, and n log2 n / total
    // is at most 31: (c + 8) 31 2^-53 < 3.5e-11 in all.
    bool closetoexact() const { return criterion_ == InformationGain && unit_ && classes_ <= 10000; }

    double operator()(std::size_t lo, std::size_t hi) const {
        if (hi <= lo) return 0.0;
        if (criterion_ == InformationGain && unit_) {
            const std::int32_t* bottom = histogram_->counts(lo);
            const std::int32_t* top = histogram_->counts(hi);
            if (classes_ == 2) return informationpart<2>(nlogn_, share_, 2, bottom, top);
            if (classes_ == 4) return informationpart<4>(nlogn_, share_, 4, bottom, top);
            return informationpart(nlogn_, share_, classes_, bottom, top);
        }
        return between(histogram_->counts(lo), histogram_->counts(hi));
    }

    // The parts from each of n rows of class counts (side by side from
    // bottoms) up to top, into out. Kept out of its callers, whose own
    // variables would otherwise crowd the loop's out of the registers.
    [[gnu::noinline]] void fromeach(const std::int32_t* bottoms, std::size_t n, const std::int32_t* top, double* out) const {
        if (criterion_ == InformationGain && unit_) return unitinformation(bottoms, n, top, out);
        for (std::size_t i = 0; i < n; ++i) out[i] = between(bottoms + i * classes_, top);
    }

    // The part whose class counts are top less bottom.
    double between(const std::int32_t* bottom, const std::int32_t* top) const {
        double weight = 0.0;
        double sum = 0.0;
        switch (criterion_) {
            case InformationGain:
                if (unit_) return informationpart(nlogn_, share_, classes_, bottom, top);
                for (std::size_t c = 0; c < classes_; ++c) {
                    const std::int32_t n = top[c] - bottom[c];
                    weight += weights_[c] * static_cast<double>(n);
                    sum += xlogs_[c][n];
                }
                if (weight == 0.0) return 0.0;
                return (weight * std::log2(weight) - sum) * share_;
            case GiniIndex:
                for (std::size_t c = 0; c < classes_; ++c) {
                    const double x = weights_[c] * static_cast<double>(top[c] - bottom[c]);
                    weight += x;
                    sum += x * x;
                }
                if (weight == 0.0) return 0.0;
                return (weight - sum / weight) * share_;
            case SquareRoot:
                for (std::size_t c = 0; c < classes_; ++c) weight += weights_[c] * static_cast<double>(top[c] - bottom[c]);
                for (std::size_t c = 0; c < classes_; ++c) {
                    const double x = weights_[c] * static_cast<double>(top[c] - bottom[c]);
                    sum += std::sqrt(x * (weight - x));
                }
                return sum * share_;
            default: return 0.0;
        }
    }

private:
    void unitinformation(const std::int32_t* bottoms, std::size_t n, const std::int32_t* top, double* out) const {
        informationparts({nlogn_, share_, classes_}, bottoms, n, top, out);
    }

    const Tkeyhistogram* histogram_ = nullptr;
    int criterion_ = 0;
    std::size_t classes_ = 0;
    bool unit_ = true;
    double total_ = 0.0;
    double share_ = 0.0;   // 1 / total_: a multiplication is much cheaper than a division
    std::vector<double> weights_;
    std::vector<const double*> xlogs_;   // per class, x log2 x over its weighted counts
    std::vector<double> xlogx_;          // their numbers where the weights are not all 1
    std::shared_ptr<const std::vector<double>> table_;   // where they are
    const double* nlogn_ = nullptr;      // of whole counts, with every weight 1
};

// A part exactly as the merit sees it.
struct Tpart {
    double weight;
    double spread;
};

// The running sums of the merit after some parts: the total weight so far
// and the sum of the parts' terms, the latter with the total of the whole
// partition that the sums are meant to reach.
using Tsums = std::pair<double, double>;

// More than twice the most a cost errs by where Tapproxcost::closetoexact
// holds, with the rounding of a sum of such costs.
constexpr double kWayslack = 1e-10;

// Ends of the forward pass taken at a time.
constexpr std::size_t kBlock = 64;

// For each i < n, the way on from a bound, part[i] + further, kept in
// cheapest[i] (the lower of the two) where the way there, before[i], and it
// come within the ceiling.
inline void keepwithinonebyone(const double* before, const double* part, std::size_t n, double further,
                               double ceiling, double* cheapest) {
    for (std::size_t i = 0; i < n; ++i) {
        const double on = part[i] + further;
        if (before[i] + on <= ceiling) cheapest[i] = std::min(cheapest[i], on);
    }
}
#if defined(__x86_64__)
// The same four at a time: the same sums and comparisons in each lane, and
// the lower as std::min takes it (the first of equals).
[[gnu::target("avx2")]] void keepwithinfourwide(const double* before, const double* part, std::size_t n,
                                                 double further, double ceiling, double* cheapest) {
    const __m256d on4 = _mm256_set1_pd(further);
    const __m256d ceiling4 = _mm256_set1_pd(ceiling);
    std::size_t i = 0;
    for (; i + 4 <= n; i += 4) {
        const __m256d on = _mm256_add_pd(_mm256_loadu_pd(part + i), on4);
        const __m256d within = _mm256_cmp_pd(_mm256_add_pd(_mm256_loadu_pd(before + i), on), ceiling4, _CMP_LE_OQ);
        const __m256d now = _mm256_loadu_pd(cheapest + i);
        // std::min(now, on) is on only where on < now.
        _mm256_storeu_pd(cheapest + i, _mm256_blendv_pd(now, _mm256_min_pd(on, now), within));
    }
    keepwithinonebyone(before + i, part + i, n - i, further, ceiling, cheapest + i);
}
#endif

void keepwithin(const double* before, const double* part, std::size_t n, double further, double ceiling,
                double* cheapest) {
#if defined(__x86_64__)
    if (n >= 4 && hasavx2()) return keepwithinfourwide(before, part, n, further, ceiling, cheapest);
#endif
    keepwithinonebyone(before, part, n, further, ceiling, cheapest);
}

void addunique(std::vector<double>& set, double v) {
    if (std::find(set.begin(), set.end(), v) == set.end()) set.push_back(v);
}

// One step of the exact stage from a node of one layer into a node of the
// next, with its part.
struct Tstep {
    std::size_t from;
    Tpart part;
};
// The running sums a node holds on a way to the best merit, of one total.
struct Tlive {
    std::size_t total;
    Tsums sums;
};
// A node of the layer below on such a way.
struct Toption {
    std::size_t node;
    Tlive live;
};

// The programme's working room, every entry written before it is read.
struct Tprogrammeroom {
    std::vector<double> refined, toend, cheapest, last, classweights, row, approx, totals;
    std::vector<unsigned char> isrefined;
    std::vector<std::vector<std::size_t>> nodes;
    std::vector<std::vector<double>> onward;
    std::vector<Tstep> allsteps;
    std::vector<std::size_t> firststep, layerstart, nodebase, tuple;
    std::vector<std::int32_t> startcounts;
    std::vector<std::vector<Tsums>> held;
    std::vector<std::vector<std::size_t>> heldstart;
    std::vector<Tlive> live;
    std::vector<Toption> options;
};

}  // namespace

struct Tcutsearch::Tpasses {
    Tpasses(const Tkeyhistogram& histogram, std::span<const double> weights, int criterion, std::size_t lowest,
            std::size_t highest)
        : cost(histogram, weights, criterion, lowest, highest) {}

    int layers = 0;
    Tapproxcost cost;
    std::vector<std::size_t> bounds;               // the distinct reaches of the values, ascending
    std::size_t firstbound = 0;                    // the bound of the list's first entry
    std::vector<std::size_t> boundof;              // per candidate
    // Per bound k, its candidates in list order: members[groupstart[k]] up
    // to members[groupstart[k + 1]].
    std::vector<std::size_t> groupstart;
    std::vector<std::size_t> members;
    std::vector<double> prefixcost;                // [j * bounds + k]: j parts ending at bound k
    // Bounds between two ranges of one class, where no best partition needs
    // a cut (see passes); their prefix costs are lower bounds.
    std::vector<unsigned char> inrun;
    std::vector<std::int32_t> boundcounts;   // the class counts below each bound, side by side
    // The bounds outside runs (ends), the class counts below each side by
    // side, and the forward pass's ways to them: ways[(j - 1) * ends + e],
    // the cheapest j parts or fewer ending at end e.
    std::vector<std::size_t> ends;
    std::vector<std::int32_t> endcounts;
    std::vector<double> ways;
    std::vector<double> endcost;             // by bound: the last part, from it to the end
    // By number of parts j from 1: the lowest way of j parts to an end with
    // the last part to the end, the optimum the programme of j cuts starts from.
    std::vector<double> optimum;
    std::size_t firstend = 0;                // the ends below the first entry's bound

    std::span<const std::size_t> group(std::size_t k) const {
        return std::span(members).subspan(groupstart[k], groupstart[k + 1] - groupstart[k]);
    }
    double before(std::size_t k, int j) const {
        return prefixcost[static_cast<std::size_t>(j) * bounds.size() + k];
    }
};

const Tcutsearch::Tpasses& Tcutsearch::passes(int m) const {
    if (passes_ && passes_->layers >= m) return *passes_;
    // The passes of a search that has ended are made again in their room,
    // which the thread keeps, so that a growing tree does not allocate them
    // at every feature; while a search holds them, another makes its own.
    thread_local std::shared_ptr<Tpasses> kept;
    std::shared_ptr<Tpasses> p;
    if (kept && kept.use_count() == 1) {
        p = kept;
        p->cost.reset(histogram_, weights_, criterion_, lowest_, highest_);
        p->bounds.clear();
        p->boundcounts.clear();
        p->ends.clear();
        p->endcounts.clear();
    } else {
        p = std::make_shared<Tpasses>(histogram_, weights_, criterion_, lowest_, highest_);
        if (!kept) kept = p;
    }
    const int layers = std::max(m, maxcuts_);
    p->layers = layers;
    // The reaches never decrease along the candidates, so one walk gives
    // the distinct ones and each candidate's bound; a bound's candidates
    // are neighbours, put in list order.
    const std::size_t n = candidates_.size();
    p->bounds.reserve(n);
    p->boundof.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
        if (i == 0 || candidates_[i].reach != candidates_[i - 1].reach) p->bounds.push_back(candidates_[i].reach);
        p->boundof[i] = p->bounds.size() - 1;
    }
    const std::size_t count = p->bounds.size();
    p->groupstart.assign(count + 1, 0);
    for (const std::size_t k : p->boundof) ++p->groupstart[k + 1];
    for (std::size_t k = 0; k < count; ++k) p->groupstart[k + 1] += p->groupstart[k];
    p->members.resize(n);
    for (std::size_t i = 0; i < n; ++i) p->members[i] = i;
    for (std::size_t k = 0; k < count; ++k)
        if (p->groupstart[k + 1] - p->groupstart[k] > 1)
            std::sort(p->members.begin() + static_cast<std::ptrdiff_t>(p->groupstart[k]),
                      p->members.begin() + static_cast<std::ptrdiff_t>(p->groupstart[k + 1]),
                      [this](std::size_t a, std::size_t b) { return listkeys_[a] < listkeys_[b]; });
    const std::size_t first = p->boundof[firstentry_];
    p->firstbound = first;
    const auto width = static_cast<std::size_t>(layers + 1);
    const auto cost = [&](std::size_t lo, std::size_t hi) { return p->cost(lo, hi); };

    // A bound is in a run when the ranges of keys on both sides of it hold
    // instances of one class only, the same. Moving a cut along a run moves
    // instances of that class alone from one part to the next, and a part's
    // cost is concave in such a move (for each criterion), so the merit is
    // lowest at an end of the run: some best partition, of the whole and of
    // every prefix, cuts only at bounds outside runs. The first entry's
    // bound, which the later cuts may not go below, is kept as an end.
    p->inrun.assign(count, 0);
    const std::size_t classes = static_cast<std::size_t>(histogram_.classes());
    const auto onlyclass = [&](std::size_t lo, std::size_t hi) {
        const std::int32_t* top = histogram_.counts(hi);
        const std::int32_t* bottom = histogram_.counts(lo);
        std::size_t only = classes;
        for (std::size_t c = 0; c < classes; ++c)
            if (top[c] != bottom[c]) {
                if (only != classes) return classes + 1;
                only = c;
            }
        return only;
    };
    // Each range between neighbouring bounds is looked at once.
    std::size_t below = count >= 2 ? onlyclass(p->bounds[0], p->bounds[1]) : classes;
    for (std::size_t k = 1; k + 1 < count; ++k) {
        const std::size_t above = onlyclass(p->bounds[k], p->bounds[k + 1]);
        p->inrun[k] = k != first && below < classes && below == above;
        below = above;
    }
    p->boundcounts.reserve(count * classes);
    for (const std::size_t bound : p->bounds) {
        const std::int32_t* counts = histogram_.counts(bound);
        p->boundcounts.insert(p->boundcounts.end(), counts, counts + classes);
    }
    std::vector<std::size_t>& ends = p->ends;
    ends.reserve(count);
    for (std::size_t k = 0; k < count; ++k)
        if (!p->inrun[k]) ends.push_back(k);

    // Forward: the cheapest j parts ending at each bound outside runs, with
    // every cut outside runs. From the second cut on, bounds below the first
    // entry's are not used.
    std::vector<std::int32_t>& endcounts = p->endcounts;
    endcounts.reserve(ends.size() * classes);
    for (const std::size_t k : ends) {
        const std::int32_t* counts = histogram_.counts(p->bounds[k]);
        endcounts.insert(endcounts.end(), counts, counts + classes);
    }
    // ways[(j - 1) * ends + e]: the cheapest j parts or fewer ending at end
    // e, layer by layer so that a block of ends is read in one sweep.
    const std::size_t endcount = ends.size();
    std::vector<double>& ways = p->ways;
    ways.assign(static_cast<std::size_t>(layers) * endcount, kInfinite);
    // Room of the pass's own, kept by the thread (a pass runs to its end
    // before the thread starts another).
    thread_local std::vector<double> piece, best;
    piece.resize(kBlock);
    const auto firstend = static_cast<std::size_t>(std::lower_bound(ends.begin(), ends.end(), first) - ends.begin());
    p->firstend = firstend;
    best.resize(width);
    for (std::size_t e = 0; e < endcount; ++e) {
        const std::size_t k = ends[e];
        const std::int32_t* top = &endcounts[e * classes];
        ways[e] = cost(lowest_, p->bounds[k]);
        if (layers < 2 || k < first) continue;
        // The last part costs more the further back it reaches, and no cost
        // is below 0: once the last part alone costs more than the best way
        // of every layer so far, reaching further back cannot help. Ends are
        // taken a block at a time, back from e; a block's farthest end has
        // its costliest last part.
        std::fill(best.begin(), best.end(), kInfinite);
        for (std::size_t stop = e; stop > 0;) {
            const std::size_t start = stop > kBlock ? stop - kBlock : 0;
            const std::size_t n = stop - start;
            p->cost.fromeach(&endcounts[start * classes], n, top, piece.data());
            // Only a first cut may lie below the first entry's end, so only
            // the ways of two parts reach back past it.
            const std::size_t from = std::max(start, firstend);
            double worst = 0.0;
            for (int j = 2; j <= layers; ++j) {
                const std::size_t low = j == 2 ? start : std::min(from, stop);
                const double* prior = &ways[static_cast<std::size_t>(j - 2) * endcount + low];
                double& way = best[static_cast<std::size_t>(j)];
                way = std::min(way, lowestsumwide(prior, piece.data() + (low - start), stop - low));
                if (j == 2 || start > firstend) worst = std::max(worst, way);
            }
            if (piece[0] > worst + 1e-12 * std::max(1.0, worst)) break;
            stop = start;
        }
        for (int j = 2; j <= layers; ++j) {
            const auto at = static_cast<std::size_t>(j - 1) * endcount + e;
            ways[at] = std::min(best[static_cast<std::size_t>(j)], ways[at - endcount]);
        }
    }
    p->prefixcost.assign(count * width, kInfinite);
    for (int j = 1; j <= layers; ++j) {
        double* into = &p->prefixcost[static_cast<std::size_t>(j) * count];
        const double* from = &ways[static_cast<std::size_t>(j - 1) * endcount];
        for (std::size_t e = 0; e < endcount; ++e) into[ends[e]] = from[e];
    }
    // A bound in a run: a prefix costs no less than a shorter one, so the
    // ways to the end below it bound its own from below.
    std::size_t end = 0;
    for (std::size_t k = 0; k < count; ++k) {
        if (!p->inrun[k]) {
            end = k;
            continue;
        }
        p->prefixcost[count + k] = cost(lowest_, p->bounds[k]);
        if (k > first)
            for (std::size_t j = 2; j <= static_cast<std::size_t>(layers); ++j)
                p->prefixcost[j * count + k] = p->prefixcost[j * count + end];
    }
    // The last parts and the optima, which every floor and programme of
    // these passes reads. From the second cut on no bound below the first
    // entry's is a cut. No bound lies above the end (every value is within
    // the bounds), so each last part is the one p->cost makes.
    p->endcost.resize(count);
    p->cost.fromeach(p->boundcounts.data(), count, histogram_.counts(highest_), p->endcost.data());
    p->optimum.assign(width, kInfinite);
    for (std::size_t j = 1; j < width; ++j) {
        const std::size_t lowestfirst = j == 1 ? 0 : first;
        double& optimum = p->optimum[j];
        for (std::size_t k = lowestfirst; k < count; ++k)
            if (!p->inrun[k]) optimum = std::min(optimum, p->before(k, static_cast<int>(j)) + p->endcost[k]);
    }
    passes_ = std::move(p);
    return *passes_;
}

void Tcutsearch::makepasses() const {
    if (maxcuts_ >= 1 && !candidates_.empty() && programmable_) passes(maxcuts_);
}

double Tcutsearch::passfloor(int m) const {
    constexpr double kNone = -std::numeric_limits<double>::infinity();
    if (m < 1 || candidates_.empty() || !programmable_ || !passes_ || passes_->layers < m) return kNone;
    if (!floorscovered(weights_, histogram_.classes(), criterion_)) return kNone;
    // The costs are those of the parts in the x log2 x forms, and the ways
    // to each end outside runs the cheapest (a cheapest partition cuts only
    // there): their cheapest with the last part is the optimum programmed()
    // starts from.
    return meritfloor(passes_->optimum[static_cast<std::size_t>(m)], histogram_.classes(), criterion_);
}

Tcutchoice Tcutsearch::programmed(int m) const {
    if (m < 1 || candidates_.empty()) return {};
    if (!programmable_) return enumerated(m);
    const Tpasses& p = passes(m);
    const auto cuts = static_cast<std::size_t>(m);
    // The working room is the thread's, kept from one search to the next
    // (the programme runs to its end before the thread starts another), so
    // that a growing tree does not allocate it for every search.
    thread_local Tprogrammeroom room;
    // Nothing counted, or no criterion: every tuple scores 0.0 and the first wins.
    if (!(p.cost.total() > 0.0) || criterion_ < InformationGain || criterion_ > SquareRoot)
        return programmedchoice(0.0, std::vector<std::size_t>(cuts, firstentry_));

    // Backward from the end, the bounds of each layer (cut position) that can
    // lie on a partition within the tolerance of the optimum, with the
    // cheapest way on from each; layer 0 is the lowest bound, layer m + 1
    // the end. Only the bounds a later layer keeps are followed back, which
    // are few unless many partitions tie.
    const std::size_t count = p.bounds.size();
    const std::size_t lowestfirst = cuts == 1 ? 0 : p.firstbound;
    const auto classes = static_cast<std::size_t>(histogram_.classes());
    const std::vector<double>& endcost = p.endcost;
    const double optimum = p.optimum[cuts];
    const double ceiling = optimum + 1e-9 * std::max(1.0, optimum);
    // A bound in a run has for its ways only the ways to the end below it:
    // bounds from below, which keep many bounds that no partition within the
    // ceiling goes through. Where every cost is close to exact, such a bound
    // of layer 2 or more is weighed as an end is: by the cheapest j parts to
    // it whose earlier cuts all lie outside runs, made as the forward pass
    // makes an end's (some cheapest prefix has such cuts: moving a cut along
    // a run is concave in the cost), less the rounding of j parts (kWayslack
    // each). No prefix to it through a partition within the ceiling costs
    // less, so it is kept wherever such a partition could go through it.
    const bool refine = p.cost.closetoexact();
    const std::size_t endcount = p.ends.size();
    std::vector<double>& refined = room.refined;          // [a * cuts + j - 1], made for a bound when first asked
    refined.clear();
    std::vector<unsigned char>& isrefined = room.isrefined;
    std::vector<double>& toend = room.toend;   // the parts from each end up to a bound
    toend.resize(endcount);
    const auto wayto = [&](std::size_t a, std::size_t j) {
        if (refined.empty()) {
            refined.resize(count * cuts);
            isrefined.assign(count, 0);
        }
        double* w = &refined[a * cuts];
        if (!isrefined[a]) {
            isrefined[a] = 1;
            const auto below = static_cast<std::size_t>(std::lower_bound(p.ends.begin(), p.ends.end(), a) - p.ends.begin());
            p.cost.fromeach(p.endcounts.data(), below, &p.boundcounts[a * classes], toend.data());
            w[0] = p.before(a, 1);
            for (std::size_t layer = 2; layer <= cuts; ++layer) {
                // Only a first cut may lie below the first entry's end.
                const std::size_t lo = layer == 2 ? 0 : std::min(p.firstend, below);
                w[layer - 1] = std::min(w[layer - 2], lowestsumwide(&p.ways[(layer - 2) * endcount + lo], &toend[lo], below - lo));
            }
        }
        return w[j - 1] - kWayslack * static_cast<double>(j);
    };
    const auto kept = [&](std::size_t a, std::size_t j, double on) {
        return !(refine && j >= 2 && p.inrun[a]) || wayto(a, j) + on <= ceiling;
    };
    std::vector<std::vector<std::size_t>>& nodes = room.nodes;
    std::vector<std::vector<double>>& onward = room.onward;
    if (nodes.size() < cuts + 2) nodes.resize(cuts + 2);
    if (onward.size() < cuts + 2) onward.resize(cuts + 2);
    for (std::size_t j = 0; j < cuts + 2; ++j) {
        nodes[j].clear();
        onward[j].clear();
    }
    for (std::size_t k = lowestfirst; k < count; ++k)
        if (p.before(k, m) + endcost[k] <= ceiling && kept(k, cuts, endcost[k])) {
            nodes[cuts].push_back(k);
            onward[cuts].push_back(endcost[k]);
        }
    std::vector<double>& cheapest = room.cheapest;
    cheapest.resize(count);
    std::vector<double>& last = room.last;   // the parts from each bound up to b
    last.resize(count);
    for (std::size_t j = cuts - 1; j >= 1; --j) {
        const std::size_t from = j == 1 ? 0 : p.firstbound;
        // The nodes ascend, so the ways on are kept from `from` up to the
        // highest node alone.
        const std::vector<std::size_t>& above = nodes[j + 1];
        const std::size_t reached = above.empty() || above.back() < from ? from : above.back() + 1;
        std::fill(cheapest.begin() + static_cast<std::ptrdiff_t>(from), cheapest.begin() + static_cast<std::ptrdiff_t>(reached),
                  kInfinite);
        for (std::size_t to = 0; to < nodes[j + 1].size(); ++to) {
            const std::size_t b = nodes[j + 1][to];
            const double further = onward[j + 1][to];
            // The parts' costs side by side, each as p.cost makes it (the
            // part from b to b, of no keys, costs 0 either way).
            if (b >= from)
                p.cost.fromeach(&p.boundcounts[from * classes], b + 1 - from, &p.boundcounts[b * classes], last.data());
            if (b >= from)
                keepwithin(&p.prefixcost[j * count + from], last.data(), b + 1 - from, further, ceiling, &cheapest[from]);
        }
        for (std::size_t a = from; a < reached; ++a)
            if (cheapest[a] < kInfinite && kept(a, j, cheapest[a])) {
                nodes[j].push_back(a);
                onward[j].push_back(cheapest[a]);
            }
    }
    nodes[0].push_back(0);
    nodes[cuts + 1].push_back(0);
    const auto low = [&](std::size_t j, std::size_t node) { return j == 0 ? lowest_ : p.bounds[nodes[j][node]]; };
    const auto high = [&](std::size_t j, std::size_t node) {
        return j == cuts + 1 ? highest_ : p.bounds[nodes[j][node]];
    };

    // A part's spread as partspread makes it. Most parts here hold one class:
    // its share is then 1 (the part's weight is that class's alone, and x / x
    // is 1), and its term from the sum's start of 0 is exact without the
    // logarithm: 0 - 1 log2 1 = 0 by Information Gain (log2 1 is 0), 0 + 1 x 1
    // = 1 by the Gini Index, 0 + the root of 0 = 0 by the square root.
    const auto spreadof = [&](std::span<const double> row, double weight) {
        std::size_t only = row.size();
        for (std::size_t c = 0; c < row.size(); ++c)
            if (row[c] != 0.0) {
                if (only != row.size()) return partspread(row, weights_, weight, criterion_);
                only = c;
            }
        if (only == row.size() || classweight(weights_, static_cast<int>(only) + 1) * row[only] / weight != 1.0)
            return partspread(row, weights_, weight, criterion_);
        return criterion_ == GiniIndex ? 1.0 : 0.0;
    };
    // Each class's weight, as partweight reads it.
    std::vector<double>& classweights = room.classweights;
    classweights.resize(classes);
    for (std::size_t c = 0; c < classes; ++c) classweights[c] = classweight(weights_, static_cast<int>(c) + 1);
    std::vector<double>& row = room.row;
    row.resize(classes);
    // The part of the keys lo..hi - 1 as histogram_.range and partweight
    // make it: the same counts, the same products summed in class order.
    const auto exact = [&](std::size_t lo, std::size_t hi) {
        const std::int32_t* bottom = histogram_.counts(lo);
        const std::int32_t* top = histogram_.counts(hi);
        double weight = 0.0;
        for (std::size_t c = 0; c < classes; ++c) {
            row[c] = hi > lo ? static_cast<double>(top[c] - bottom[c]) : 0.0;
            weight += classweights[c] * row[c];
        }
        return Tpart{weight, weight == 0.0 ? 0.0 : spreadof(row, weight)};
    };
    // Every step within the tolerance from layer j - 1 into each node of
    // layer j, with its part, made once: stepsinto(j, to) lists them.
    std::vector<Tstep>& allsteps = room.allsteps;
    allsteps.clear();
    std::vector<std::size_t>& firststep = room.firststep;   // per node of every layer from 1 on, in order, and one past the last
    firststep.clear();
    std::vector<std::size_t>& layerstart = room.layerstart;
    layerstart.assign(cuts + 2, 0);
    std::vector<std::int32_t>& startcounts = room.startcounts;   // the class counts below each start of layer j - 1, side by side
    std::vector<double>& approx = room.approx;   // the parts' costs from those starts, as p.cost makes them
    approx.resize(count + 1);
    for (std::size_t j = 1; j <= cuts + 1; ++j) {
        layerstart[j] = firststep.size();
        const bool within = j >= 2 && j <= cuts;
        if (within) {
            startcounts.clear();
            for (std::size_t from = 0; from < nodes[j - 1].size(); ++from) {
                const std::int32_t* counts = histogram_.counts(low(j - 1, from));
                startcounts.insert(startcounts.end(), counts, counts + classes);
            }
        }
        for (std::size_t to = 0; to < nodes[j].size(); ++to) {
            firststep.push_back(allsteps.size());
            const std::size_t end = high(j, to);
            // The starts ascend: those up to the end.
            std::size_t starts = 0;
            while (starts < nodes[j - 1].size() && low(j - 1, starts) <= end) ++starts;
            if (within) {
                p.cost.fromeach(startcounts.data(), starts, histogram_.counts(end), approx.data());
                // A part of no keys costs 0, as p.cost gives it.
                if (starts > 0 && low(j - 1, starts - 1) == end) approx[starts - 1] = 0.0;
            }
            for (std::size_t from = 0; from < starts; ++from) {
                if (within && p.before(nodes[j - 1][from], static_cast<int>(j) - 1) + approx[from] + onward[j][to] > ceiling)
                    continue;
                allsteps.push_back({from, exact(low(j - 1, from), end)});
            }
        }
    }
    firststep.push_back(allsteps.size());
    const auto stepsinto = [&](std::size_t j, std::size_t to) {
        const std::size_t node = layerstart[j] + to;
        return std::span(allsteps).subspan(firststep[node], firststep[node + 1] - firststep[node]);
    };
    const auto advance = [&](const Tsums& s, const Tpart& part, double total) {
        if (part.weight == 0.0) return s;
        return Tsums{s.first + part.weight, s.second + partterm(part.weight / total, part.spread, criterion_)};
    };

    // Every total weight the partitions can reach. With whole-number class
    // weights every sum of part weights is exact, so there is one.
    std::vector<double>& totals = room.totals;
    totals.clear();
    if (wholeweights(std::max(p.cost.total(), 0.0))) {
        histogram_.range(lowest_, highest_, row);
        totals.push_back(partweight(row, weights_));
    } else {
        std::vector<std::vector<std::vector<double>>> reach(cuts + 2);
        reach[0] = {{0.0}};
        for (std::size_t j = 1; j <= cuts + 1; ++j) {
            reach[j].resize(nodes[j].size());
            for (std::size_t to = 0; to < nodes[j].size(); ++to)
                for (const Tstep& step : stepsinto(j, to))
                    for (const double w : reach[j - 1][step.from]) addunique(reach[j][to], w + step.part.weight);
        }
        totals = reach[cuts + 1][0];
    }

    // Per total, the running sums each node can hold, and the lowest merit:
    // held[t] lists those of every node of every layer, in order, each
    // node's from heldstart[t][node], where node counts from layer 0's.
    std::vector<std::size_t>& nodebase = room.nodebase;   // the first node of each layer
    nodebase.assign(cuts + 2, 0);
    for (std::size_t j = 1; j <= cuts + 1; ++j) nodebase[j] = nodebase[j - 1] + nodes[j - 1].size();
    std::vector<std::vector<Tsums>>& held = room.held;
    std::vector<std::vector<std::size_t>>& heldstart = room.heldstart;
    if (held.size() < totals.size()) held.resize(totals.size());
    if (heldstart.size() < totals.size()) heldstart.resize(totals.size());
    for (std::size_t t = 0; t < totals.size(); ++t) {
        held[t].clear();
        heldstart[t].clear();
    }
    const auto heldat = [&](std::size_t t, std::size_t j, std::size_t node) {
        const std::vector<std::size_t>& starts = heldstart[t];
        const std::size_t n = nodebase[j] + node;
        return std::span(held[t]).subspan(starts[n], starts[n + 1] - starts[n]);
    };
    double best = kInfinite;
    for (std::size_t t = 0; t < totals.size(); ++t) {
        std::vector<Tsums>& sums = held[t];
        std::vector<std::size_t>& starts = heldstart[t];
        sums.push_back(Tsums{0.0, 0.0});
        starts.push_back(0);
        starts.push_back(1);
        for (std::size_t j = 1; j <= cuts + 1; ++j)
            for (std::size_t to = 0; to < nodes[j].size(); ++to) {
                const std::size_t first = sums.size();
                for (const Tstep& step : stepsinto(j, to)) {
                    const std::size_t from = nodebase[j - 1] + step.from;
                    // By place: the sums grow as they are read.
                    for (std::size_t i = starts[from]; i < starts[from + 1]; ++i) {
                        const Tsums s = advance(sums[i], step.part, totals[t]);
                        if (std::find(sums.begin() + static_cast<std::ptrdiff_t>(first), sums.end(), s) == sums.end())
                            sums.push_back(s);
                    }
                }
                starts.push_back(sums.size());
            }
        for (const Tsums& s : heldat(t, cuts + 1, 0))
            if (s.first == totals[t]) best = std::min(best, s.second);
    }

    // Rebuild the first tuple of the best merit, from the last position down.
    std::vector<Tlive>& live = room.live;
    live.clear();
    for (std::size_t t = 0; t < totals.size(); ++t) {
        const auto last = heldat(t, cuts + 1, 0);
        if (std::find(last.begin(), last.end(), Tsums{totals[t], best}) != last.end())
            live.push_back({t, Tsums{totals[t], best}});
    }
    std::size_t at = 0;   // the node of layer j + 1 the tuple goes through
    std::vector<std::size_t>& tuple = room.tuple;
    tuple.assign(cuts + 1, 0);
    for (std::size_t j = cuts; j >= 1; --j) {
        std::vector<Toption>& options = room.options;
        options.clear();
        for (const Tstep& step : stepsinto(j + 1, at))
            for (const Tlive& l : live)
                for (const Tsums& s : heldat(l.total, j, step.from))
                    if (advance(s, step.part, totals[l.total]) == l.sums) options.push_back({step.from, {l.total, s}});
        // From the second position on no value below the first entry's is
        // taken: such a value can only share the first entry's bound, and the
        // first entry, which comes before it and meets every constraint, wins.
        const std::size_t none = candidates_.size();
        std::size_t entry = none;
        for (const Toption& o : options)
            for (const std::size_t e : p.group(nodes[j][o.node])) {
                if (entry != none && !(listkeys_[e] < listkeys_[entry])) break;
                if (j < cuts && candidates_[tuple[j + 1]].value < candidates_[e].value) continue;
                entry = e;
                break;
            }
        // Only a tolerance too tight for the data could leave no entry; the
        // enumeration is then the sure way.
        if (entry == none) return enumerated(m);
        tuple[j] = entry;
        live.clear();
        for (const Toption& o : options)
            if (nodes[j][o.node] == p.boundof[entry]) {
                at = o.node;
                live.push_back(o.live);
            }
    }
    return programmedchoice(best, std::vector<std::size_t>(tuple.begin() + 1, tuple.end()));
}

}  // namespace varno
