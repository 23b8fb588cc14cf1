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
    for (std::size_t i = 0; i < values.size(); ++i) {
        const double v = values[i];
        if (std::isnan(v)) continue;
        candidates_.push_back({static_cast<int>(i), v, 0, 0});
        if (v < kLowestbound || v > kHighestbound) programmable_ = false;
    }
    // The candidates' reaches in ascending order of value, one walk along
    // the sorted keys: v + 0.0001 and v never decrease as v grows.
    std::vector<std::size_t> ascending(candidates_.size());
    for (std::size_t i = 0; i < ascending.size(); ++i) ascending[i] = i;
    std::sort(ascending.begin(), ascending.end(),
              [this](std::size_t a, std::size_t b) { return candidates_[a].value < candidates_[b].value; });
    std::size_t below = 0;
    std::size_t atmost = 0;
    const std::size_t distinct = histogram_.size();
    for (const std::size_t i : ascending) {
        Tcandidate& c = candidates_[i];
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
      candidates_(std::move(candidates)),
      lowest_(histogram_.atmost(kLowestbound)),
      highest_(histogram_.below(kHighestbound + 0.0001)) {
    for (const Tcandidate& c : candidates_)
        if (c.value < kLowestbound || c.value > kHighestbound) programmable_ = false;
}

Tcutsearch::Tcutsearch(Tascendinginput input, std::span<const double> classweights, int criterion, int maxcuts)
    : histogram_(input.histogram),
      weights_(classweights.begin(), classweights.end()),
      criterion_(criterion),
      maxcuts_(maxcuts),
      lowest_(histogram_.atmost(kLowestbound)),
      highest_(histogram_.below(kHighestbound + 0.0001)) {
    const std::span<const Tcutcandidate> ascending = input.ascending;
    // List order: by position, then by place in the ascending order, sorted
    // as one whole number each (the position's order kept in its upper bits).
    std::vector<std::uint64_t> listorder(ascending.size());
    for (std::size_t i = 0; i < listorder.size(); ++i) {
        const std::uint32_t position = static_cast<std::uint32_t>(ascending[i].position) ^ 0x80000000u;
        listorder[i] = std::uint64_t{position} << 32 | i;
    }
    std::sort(listorder.begin(), listorder.end());
    candidates_.reserve(ascending.size());
    byvalue_.resize(ascending.size());
    for (std::size_t r = 0; r < listorder.size(); ++r) {
        const auto i = static_cast<std::size_t>(listorder[r] & 0xffffffffu);
        const Tcutcandidate& c = ascending[i];
        candidates_.push_back({static_cast<int>(r), c.value, c.reach, c.atmost});
        byvalue_[i] = r;
        if (c.value < kLowestbound || c.value > kHighestbound) programmable_ = false;
    }
    // The ascending order is taken as it comes only where it is one: values
    // and reaches never decrease along it.
    for (std::size_t i = 1; i < ascending.size(); ++i)
        if (ascending[i].value < ascending[i - 1].value || ascending[i].reach < ascending[i - 1].reach) {
            byvalue_.clear();
            break;
        }
}

Tcutsearch::~Tcutsearch() = default;

Tcutchoice Tcutsearch::choice(double merit, const std::vector<std::size_t>& tuple) const {
    Tcutchoice result;
    result.merit = merit;
    result.cuts.push_back(kLowestbound);
    for (const std::size_t t : tuple) {
        result.cuts.push_back(candidates_[t].value);
        result.positions.push_back(candidates_[t].position);
    }
    result.cuts.push_back(kHighestbound);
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
    std::vector<double> sorted;
    sorted.reserve(candidates_.size());
    if (!byvalue_.empty()) {
        for (const std::size_t i : byvalue_) sorted.push_back(candidates_[i].value);
    } else {
        for (const Tcandidate& c : candidates_) sorted.push_back(c.value);
        std::sort(sorted.begin(), sorted.end());
    }
    const double first = candidates_.empty() ? 0.0 : candidates_.front().value;
    order.from = static_cast<std::size_t>(std::lower_bound(sorted.begin(), sorted.end(), first) - sorted.begin());
    // Entries of sorted at or below each value from `from` on: equal values
    // are neighbours, so one walk down from the top.
    std::vector<std::size_t> atorbelow(sorted.size());
    for (std::size_t i = sorted.size(); i-- > 0;)
        atorbelow[i] = i + 1 < sorted.size() && !(sorted[i] < sorted[i + 1]) ? atorbelow[i + 1] : i + 1;
    order.upto.assign(atorbelow.begin() + static_cast<std::ptrdiff_t>(order.from), atorbelow.end());
    order.boundaries = static_cast<double>(distinctreaches().size());
    valueorder_ = std::move(order);
    return *valueorder_;
}

std::vector<std::size_t> Tcutsearch::distinctreaches() const {
    std::vector<std::size_t> reaches;
    reaches.reserve(candidates_.size());
    if (!byvalue_.empty()) {
        for (const std::size_t i : byvalue_)
            if (reaches.empty() || reaches.back() != candidates_[i].reach) reaches.push_back(candidates_[i].reach);
        return reaches;
    }
    for (const Tcandidate& c : candidates_) reaches.push_back(c.reach);
    std::sort(reaches.begin(), reaches.end());
    reaches.erase(std::unique(reaches.begin(), reaches.end()), reaches.end());
    return reaches;
}

double Tcutsearch::scoredcount(int m) const {
    if (m < 1 || candidates_.empty()) return 0.0;
    const auto all = static_cast<double>(candidates_.size());
    if (m == 1) return all;
    const Tvalueorder& order = valueorder();
    const std::vector<std::size_t>& upto = order.upto;
    const std::size_t from = order.from;
    std::vector<double> ways;        // tuples ending at each value, so far
    ways.reserve(upto.size());
    for (const std::size_t u : upto) ways.push_back(static_cast<double>(u));
    std::vector<double> sums(ways.size() + 1, 0.0);
    for (int j = 3; j <= m; ++j) {
        for (std::size_t i = 0; i < ways.size(); ++i) sums[i + 1] = sums[i] + ways[i];
        for (std::size_t i = 0; i < ways.size(); ++i) ways[i] = sums[upto[i] - from];
    }
    double total = 0.0;
    for (const double w : ways) total += w;
    return total;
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
