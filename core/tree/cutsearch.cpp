#include "core/tree/cutsearch.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>

#include "core/tree/impurity.h"
#include "platform/numbertext.h"

namespace varno {

std::vector<double> listvalues(const std::vector<std::string>& texts) {
    std::vector<double> values;
    values.reserve(texts.size());
    for (const std::string& text : texts)
        values.push_back(parsereal(text).value_or(std::numeric_limits<double>::quiet_NaN()));
    return values;
}

Tcutsearch::Tcutsearch(std::span<const double> keys, std::span<const int> classes, std::span<const double> values,
                       std::span<const double> classweights, int classcount, int criterion, int maxcuts)
    : ownhistogram_(keys, classes, classcount),
      histogram_(ownhistogram_),
      weights_(classweights.begin(), classweights.end()),
      criterion_(criterion),
      maxcuts_(maxcuts),
      lowest_(histogram_.atmost(kLowestbound)),
      highest_(histogram_.below(kHighestbound + 0.0001)) {
    std::vector<Tcandidate> inlist;
    for (std::size_t i = 0; i < values.size(); ++i)
        if (!std::isnan(values[i])) inlist.push_back({static_cast<int>(i), values[i], 0, 0});
    fromlist(std::move(inlist));
    // The candidates' reaches in one walk along the sorted keys: v + 0.0001
    // and v never decrease as v grows.
    std::size_t below = 0;
    std::size_t atmost = 0;
    const std::size_t distinct = histogram_.size();
    for (Tcandidate& c : owncandidates_) {
        const double reach = c.value + 0.0001;
        while (below < distinct && histogram_.key(below) < reach) ++below;
        while (atmost < distinct && !(c.value < histogram_.key(atmost))) ++atmost;
        c.reach = below;
        c.atmost = atmost;
    }
}

Tcutsearch::Tcutsearch(Tkeyhistogram histogram, std::vector<Tcutcandidate> candidates,
                       std::span<const double> classweights, int criterion, int maxcuts)
    : ownhistogram_(std::move(histogram)),
      histogram_(ownhistogram_),
      weights_(classweights.begin(), classweights.end()),
      criterion_(criterion),
      maxcuts_(maxcuts),
      lowest_(histogram_.atmost(kLowestbound)),
      highest_(histogram_.below(kHighestbound + 0.0001)) {
    fromlist(std::move(candidates));
}

Tcutsearch::Tcutsearch(Tascendinginput input, std::span<const double> classweights, int criterion, int maxcuts)
    : histogram_(input.histogram),
      weights_(classweights.begin(), classweights.end()),
      criterion_(criterion),
      maxcuts_(maxcuts),
      candidates_(input.ascending),
      lowest_(histogram_.atmost(kLowestbound)),
      highest_(histogram_.below(kHighestbound + 0.0001)) {
    const std::span<const Tcutcandidate> ascending = input.ascending;
    // List order: by position, then by place in the order given, each as
    // one whole number (the position's order kept in its upper bits).
    std::vector<std::uint64_t> keys(ascending.size());
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const std::uint32_t position = static_cast<std::uint32_t>(ascending[i].position) ^ 0x80000000u;
        keys[i] = std::uint64_t{position} << 32 | i;
    }
    // The entries are read as they come where they are in ascending order:
    // values and reaches never decrease along them.
    bool ascends = true;
    for (std::size_t i = 1; i < ascending.size() && ascends; ++i)
        ascends = !(ascending[i].value < ascending[i - 1].value || ascending[i].reach < ascending[i - 1].reach);
    if (!ascends) {
        std::vector<std::size_t> order(ascending.size());
        for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
        std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
            const Tcutcandidate& x = ascending[a];
            const Tcutcandidate& y = ascending[b];
            if (x.value != y.value) return x.value < y.value;
            return x.reach != y.reach ? x.reach < y.reach : keys[a] < keys[b];
        });
        std::vector<std::uint64_t> sortedkeys;
        sortedkeys.reserve(order.size());
        owncandidates_.reserve(order.size());
        for (const std::size_t i : order) {
            owncandidates_.push_back(ascending[i]);
            sortedkeys.push_back(keys[i]);
        }
        keys = std::move(sortedkeys);
        candidates_ = owncandidates_;
    }
    setlistorder(std::move(keys), true);
}

Tcutsearch::~Tcutsearch() = default;

void Tcutsearch::fromlist(std::vector<Tcandidate> inlist) {
    std::vector<std::size_t> order(inlist.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return inlist[a].value != inlist[b].value ? inlist[a].value < inlist[b].value : a < b;
    });
    std::vector<std::uint64_t> keys;
    keys.reserve(order.size());
    owncandidates_.reserve(order.size());
    for (const std::size_t i : order) {
        owncandidates_.push_back(inlist[i]);
        keys.push_back(i);
    }
    candidates_ = owncandidates_;
    setlistorder(std::move(keys), false);
}

void Tcutsearch::setlistorder(std::vector<std::uint64_t> keys, bool places) {
    listkeys_ = std::move(keys);
    places_ = places;
    for (std::size_t i = 0; i < candidates_.size(); ++i) {
        if (listkeys_[i] < listkeys_[firstentry_]) firstentry_ = i;
        const double v = candidates_[i].value;
        if (v < kLowestbound || v > kHighestbound) programmable_ = false;
    }
}

const std::vector<Tcutcandidate>& Tcutsearch::listed() const {
    if (listed_) return *listed_;
    std::vector<std::size_t> order(candidates_.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::sort(order.begin(), order.end(), [this](std::size_t a, std::size_t b) { return listkeys_[a] < listkeys_[b]; });
    std::vector<Tcandidate> inlist;
    inlist.reserve(order.size());
    for (std::size_t r = 0; r < order.size(); ++r) {
        inlist.push_back(candidates_[order[r]]);
        if (places_) inlist.back().position = static_cast<int>(r);
    }
    listed_ = std::move(inlist);
    return *listed_;
}

int Tcutsearch::positionof(std::size_t i) const {
    if (!places_) return candidates_[i].position;
    std::size_t place = 0;
    for (const std::uint64_t key : listkeys_) place += key < listkeys_[i] ? 1 : 0;
    return static_cast<int>(place);
}

Tcutchoice Tcutsearch::choice(double merit, std::span<const Tcandidate> from,
                              const std::vector<std::size_t>& tuple) const {
    Tcutchoice result;
    result.merit = merit;
    result.cuts.push_back(kLowestbound);
    for (const std::size_t t : tuple) {
        result.cuts.push_back(from[t].value);
        result.positions.push_back(from[t].position);
    }
    result.cuts.push_back(kHighestbound);
    return result;
}

Tcutchoice Tcutsearch::programmedchoice(double merit, const std::vector<std::size_t>& tuple) const {
    Tcutchoice result = choice(merit, candidates_, tuple);
    for (std::size_t j = 0; j < tuple.size(); ++j) result.positions[j] = positionof(tuple[j]);
    return result;
}

bool Tcutsearch::wholeweights(double total) const {
    for (int c = 1; c <= histogram_.classes(); ++c) {
        const double w = classweight(weights_, c);
        if (!(w >= 0.0) || std::floor(w) != w) return false;
    }
    return total < 9007199254740992.0;   // 2 to the 53rd
}

const Tcutsearch::Tvalueorder& Tcutsearch::valueorder() const {
    if (valueorder_) return *valueorder_;
    Tvalueorder order;
    // From the second position on the values are not below the first entry's
    // and never decrease; the first position takes any value up to the second's.
    const std::size_t n = candidates_.size();
    const double first = n == 0 ? 0.0 : candidates_[firstentry_].value;
    order.from = static_cast<std::size_t>(
        std::partition_point(candidates_.begin(), candidates_.end(), [first](const Tcandidate& c) { return c.value < first; }) -
        candidates_.begin());
    // Candidates at or below each value from `from` on: equal values are
    // neighbours, so one walk down from the top.
    order.upto.resize(n - order.from);
    for (std::size_t i = n; i-- > order.from;)
        order.upto[i - order.from] =
            i + 1 < n && !(candidates_[i].value < candidates_[i + 1].value) ? order.upto[i + 1 - order.from] : i + 1;
    double boundaries = 0.0;
    for (std::size_t i = 0; i < n; ++i)
        if (i == 0 || candidates_[i].reach != candidates_[i - 1].reach) boundaries += 1.0;
    order.boundaries = boundaries;
    valueorder_ = std::move(order);
    return *valueorder_;
}

double Tcutsearch::scoredcount(int m) const {
    if (m < 1 || candidates_.empty()) return 0.0;
    const auto all = static_cast<double>(candidates_.size());
    if (m == 1) return all;
    valueorder();
    Tvalueorder& order = *valueorder_;
    // Made for every m up to the most asked for at once, each as a count of
    // its own would make it.
    std::vector<double>& scored = order.scored;   // from m = 2 on
    const auto asked = static_cast<std::size_t>(m) - 1;
    if (scored.size() < asked) {
        scored.clear();
        const std::vector<std::size_t>& upto = order.upto;
        const std::size_t from = order.from;
        std::vector<double> ways;        // tuples ending at each value, so far
        ways.reserve(upto.size());
        for (const std::size_t u : upto) ways.push_back(static_cast<double>(u));
        std::vector<double> sums(ways.size() + 1, 0.0);
        const int most = std::max(m, maxcuts_);
        for (int j = 2; j <= most; ++j) {
            if (j >= 3) {
                for (std::size_t i = 0; i < ways.size(); ++i) sums[i + 1] = sums[i] + ways[i];
                for (std::size_t i = 0; i < ways.size(); ++i) ways[i] = sums[upto[i] - from];
            }
            double total = 0.0;
            for (const double w : ways) total += w;
            scored.push_back(total);
        }
    }
    return scored[asked - 1];
}

bool Tcutsearch::programmes(int m, Tcutway way) const {
    if (way != Tcutway::fastest) return way == Tcutway::programmed;
    if (m <= 1 || !programmable_) return false;
    const double boundaries = valueorder().boundaries;
    // Scoring a tuple costs about as much as 20 steps of the programme's pass
    // over pairs of bounds for each class (the part it makes anew takes a
    // logarithm a class), and the programme has a small fixed cost (its
    // x log2 x tables are kept by the thread).
    const double enumeration = 20.0 * std::max(1, histogram_.classes()) * scoredcount(m);
    const double programme = boundaries * boundaries + 5000.0;
    return enumeration > programme;
}

Tcutchoice Tcutsearch::best(int m, Tcutway way) const {
    return programmes(m, way) ? programmed(m) : enumerated(m);
}

}  // namespace varno
