#include "core/tree/valuememo.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <limits>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "core/tree/classify.h"
#include "platform/arraykit.h"
#include "platform/numbertext.h"
#include "platform/textkit.h"

namespace varno {
namespace {

// Whether some decimal of at most 15 significant digits reads back as the
// value (finite, not zero): then that decimal's digits are the value's own
// text at 15 digits, which reads back as the value. The value times the
// power of ten that gives it 15 digits before the point lies within one of
// its rounded product's whole part, and such a decimal is that number over
// the power, which division rounds as reading the text rounds it (the power
// and the number are exact). Where this says no, the texts decide.
bool fifteendigits(double value) {
    static constexpr std::array<double, 23> kPowers = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                                       1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                                       1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    const double size = std::fabs(value);
    // From the binary exponent e (size in [2^e, 2^(e+1))) the power that
    // brings the size to at least 1e14, and one less if that reaches 1e15.
    const int e = static_cast<int>((std::bit_cast<std::uint64_t>(size) >> 52) & 0x7ff) - 1023;
    int k = 14 - static_cast<int>(std::floor(e * 0.30102999566398120));
    if (k < 0 || k >= static_cast<int>(kPowers.size())) return false;
    if (size * kPowers[static_cast<std::size_t>(k)] >= 1e15 && --k < 0) return false;
    const double power = kPowers[static_cast<std::size_t>(k)];
    const double whole = std::floor(size * power);
    for (const double n : {whole - 1.0, whole, whole + 1.0})
        if (n >= 1.0 && n <= 999999999999999.0 && n / power == size) return true;
    return false;
}

// The number the value list's text of a Real value holds: the value rounded
// to 15 significant digits. A value whose shortest exact text has at most 15
// digits keeps itself (it lies nearer that text than half a unit of the 15th
// digit), so only the others are written and read back.
double listnumber(double value) {
    if (value == 0.0) return 0.0;   // the text "0" of either zero
    if (fifteendigits(value)) return value;
    std::array<char, 64> buffer{};
    const auto written = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    int digits = 0;
    bool leading = true;
    for (const char* c = buffer.data(); c != written.ptr && *c != 'e'; ++c) {
        if (*c < '0' || *c > '9') continue;
        if (leading && *c == '0') continue;
        leading = false;
        ++digits;
    }
    if (digits <= 15) return value;
    return parsereal(formatgeneral(value, 15)).value_or(std::numeric_limits<double>::quiet_NaN());
}

// The entries in ascending order of value, equal values in the order they
// came, by a radix sort of the values' bits (read so that their order as
// unsigned numbers is the order of the values, -0 taken as 0), 11 bits a
// pass; every value is finite. Digits that every value shares are passed
// over. Any stable sort by the same bits gives the same order.
template <class Entry>
void sortbyvalue(std::vector<Entry>& entries, std::vector<Entry>& scratch) {
    constexpr std::size_t kBits = 11;
    constexpr std::size_t kDigits = (64 + kBits - 1) / kBits;
    constexpr std::uint64_t kMask = (std::uint64_t{1} << kBits) - 1;
    const auto key = [](double value) {
        const auto bits = std::bit_cast<std::uint64_t>(value == 0.0 ? 0.0 : value);
        return bits >> 63 != 0 ? ~bits : bits | (std::uint64_t{1} << 63);
    };
    const std::size_t n = entries.size();
    std::vector<std::array<std::uint32_t, std::size_t{1} << kBits>> counts(kDigits);
    for (auto& count : counts) count.fill(0);
    for (const Entry& e : entries) {
        const std::uint64_t k = key(e.value);
        for (std::size_t d = 0; d < kDigits; ++d) ++counts[d][(k >> (kBits * d)) & kMask];
    }
    scratch.resize(n);
    for (std::size_t d = 0; d < kDigits; ++d) {
        auto& count = counts[d];
        if (std::any_of(count.begin(), count.end(), [n](std::uint32_t c) { return c == n; })) continue;
        std::uint32_t start = 0;
        for (std::uint32_t& c : count) start += std::exchange(c, start);
        for (const Entry& e : entries) scratch[count[(key(e.value) >> (kBits * d)) & kMask]++] = e;
        entries.swap(scratch);
    }
}

}  // namespace

void Tvaluememo::clear() {
    owners_.clear();
    classof_.clear();
    features_.clear();
    looked_.clear();
    list_.clear();
    keys_.clear();
    segments_.clear();
    looksegment_.reset();
    lookstamp_.clear();
    place_.clear();
    class_.clear();
    child_.clear();
    scratch_.clear();
    ascending_.clear();
    bynumber_.clear();
    byvalue_.clear();
    byidof_ = 0;
    texts_.clear();
    totals_.clear();
    totalsof_ = 0;
}

void Tvaluememo::build(Tnode& set, const TData& data) {
    clear();
    const std::size_t n = set.instances.size();
    for (const Telement& e : set.instances)
        if (e.features.empty()) return;
    owners_.resize(n);
    classof_.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
        Telement& e = set.instances[i];
        e.tag.value = static_cast<std::int32_t>(i);
        owners_[i] = std::as_const(e).features.data();
        classof_[i] = instanceclass(e, data);
    }
    const int count = std::min<int>(data.featurecount, static_cast<int>(data.featuredefs.size()) - 1);
    features_.resize(static_cast<std::size_t>(std::max(count, 0)) + 1);
    texts_.resize(features_.size());
    for (int k = 1; k <= count; ++k)
        if (data.featuredefs[static_cast<std::size_t>(k)].kind == String)
            learntexts(texts_[static_cast<std::size_t>(k)], set, static_cast<std::size_t>(k));
    std::vector<Tentry> sorted(n);
    std::vector<Tentry> scratch(n);
    // The values are gathered a block of features at a time, instance by
    // instance, so each instance's features are read in one sweep.
    constexpr int kBlock = 16;
    std::vector<std::vector<double>> columns(kBlock, std::vector<double>(n));
    std::array<Tfeaturekind, kBlock> held{};
    std::array<bool, kBlock> usable{};
    for (int from = 1; from <= count; from += kBlock) {
        const int upto = std::min(count, from + kBlock - 1);
        for (int k = from; k <= upto; ++k) {
            const auto at = static_cast<std::size_t>(k);
            const auto b = static_cast<std::size_t>(k - from);
            const Tfeaturekind kind = data.featuredefs[at].kind;
            held[b] = n > 0 && at < set.instances[0].features.size()
                          ? std::as_const(set.instances[0].features)[at].kind
                          : String;
            usable[b] = (kind == Real || kind == Integer) && (held[b] == Real || held[b] == Integer);
        }
        for (std::size_t i = 0; i < n; ++i) {
            const Tsharedrow<Tfeature>& f = set.instances[i].features;
            for (int k = from; k <= upto; ++k) {
                const auto at = static_cast<std::size_t>(k);
                const auto b = static_cast<std::size_t>(k - from);
                if (!usable[b]) continue;
                if (at >= f.size() || f[at].kind != held[b]) {
                    usable[b] = false;
                    continue;
                }
                const double value = held[b] == Real ? f[at].realvalue : static_cast<double>(f[at].intvalue);
                columns[b][i] = value;
                usable[b] = std::isfinite(value);
            }
        }
        for (int k = from; k <= upto; ++k) {
            const auto b = static_cast<std::size_t>(k - from);
            if (usable[b]) learnfeature(features_[static_cast<std::size_t>(k)], columns[b], held[b], sorted, scratch);
        }
    }
    segments_[&set] = {0, n};
    lookstamp_.assign(n, 0);
    looks_ = 0;
    place_.assign(n, 0);
    class_.assign(n, 0);
    child_.assign(n, -1);
}

void Tvaluememo::learntexts(Ttextmemo& memo, const Tnode& set, std::size_t at) {
    std::unordered_map<std::string_view, std::int32_t> texts;
    std::unordered_map<std::string, std::int32_t> values;
    memo.textof.reserve(set.instances.size());
    for (const Telement& e : set.instances) {
        if (at >= e.features.size()) {
            memo = {};
            return;
        }
        const std::string_view text = e.features[at].text;
        if (text == kMissing) {
            memo.textof.push_back(-1);
            continue;
        }
        const auto [found, isnew] = texts.try_emplace(text, static_cast<std::int32_t>(memo.valueof.size()));
        if (isnew) {
            const auto value = values.try_emplace(uppercase(text), static_cast<std::int32_t>(values.size())).first;
            memo.valueof.push_back(value->second);
        }
        memo.textof.push_back(found->second);
    }
    memo.seen.assign(values.size(), 0);
    memo.part.assign(values.size(), 0);
    memo.spelling.assign(values.size(), 0);
    memo.known = true;
}

std::optional<int> Tvaluememo::places(int k, std::vector<std::int32_t>& places) {
    if (k < 1 || static_cast<std::size_t>(k) >= texts_.size()) return std::nullopt;
    Ttextmemo& memo = texts_[static_cast<std::size_t>(k)];
    if (!memo.known || looked_.empty()) return std::nullopt;
    if (++pass_ == 0) {
        for (Tfeaturememo& f : features_) std::fill(f.seen.begin(), f.seen.end(), 0u);
        for (Ttextmemo& t : texts_) std::fill(t.seen.begin(), t.seen.end(), 0u);
        pass_ = 1;
    }
    // As the node's texts are tallied: a value is listed by the spelling it
    // is first seen in, and only that spelling is in its part.
    int parts = 0;
    places.clear();
    places.reserve(looked_.size());
    for (const std::int32_t id : looked_) {
        const std::int32_t text = memo.textof[static_cast<std::size_t>(id)];
        if (text < 0) {
            places.push_back(0);
            continue;
        }
        const auto value = static_cast<std::size_t>(memo.valueof[static_cast<std::size_t>(text)]);
        if (memo.seen[value] != pass_) {
            memo.seen[value] = pass_;
            memo.part[value] = ++parts;
            memo.spelling[value] = text;
        }
        places.push_back(memo.spelling[value] == text ? memo.part[value] : 0);
    }
    return parts;
}

void Tvaluememo::learnfeature(Tfeaturememo& memo, std::span<const double> column, Tfeaturekind held,
                              std::vector<Tentry>& sorted, std::vector<Tentry>& scratch) {
    const std::size_t n = column.size();
    for (std::size_t i = 0; i < n; ++i) sorted[i] = {column[i], static_cast<std::int32_t>(i), 0};
    sortbyvalue(sorted, scratch);
    memo.values.clear();
    memo.ownnumbers = true;
    for (std::size_t j = 0; j < n; ++j) {
        const bool samevalue = j > 0 && !(sorted[j - 1].value < sorted[j].value);
        if (!samevalue) {
            const double number = held == Real ? listnumber(sorted[j].value) : sorted[j].value;
            if (memo.values.empty() || memo.values.back() != number) memo.values.push_back(number);
            if (std::bit_cast<std::uint64_t>(number) != std::bit_cast<std::uint64_t>(sorted[j].value))
                memo.ownnumbers = false;
        }
        sorted[j].number = static_cast<std::int32_t>(memo.values.size()) - 1;
    }
    // A number no text could give is left to the texts, which offer no cut there.
    if (std::any_of(memo.values.begin(), memo.values.end(), [](double v) { return std::isnan(v); })) return;
    memo.sorted = sorted;
    memo.known = true;
}

bool Tvaluememo::look(const Tnode& set) {
    looked_.clear();
    looksegment_.reset();
    classesset_ = false;
    if (owners_.empty() && !set.instances.empty()) return false;
    if (++looks_ == 0) {
        std::fill(lookstamp_.begin(), lookstamp_.end(), 0u);
        looks_ = 1;
        totalsof_ = 0;
    }
    looked_.reserve(set.instances.size());
    for (const Telement& e : set.instances) {
        if (e.features.empty()) return false;
        const std::int32_t id = e.tag.value;
        if (id < 0 || static_cast<std::size_t>(id) >= owners_.size() || owners_[static_cast<std::size_t>(id)] != e.features.data())
            return false;
        const auto at = static_cast<std::size_t>(id);
        lookstamp_[at] = looks_;
        place_[at] = static_cast<std::int32_t>(looked_.size());
        looked_.push_back(id);
    }
    looksegment_ = segmentoflook(set);
    return true;
}

const std::vector<Tvaluememo::Tentry>* Tvaluememo::anyorder() const {
    for (const Tfeaturememo& f : features_)
        if (f.known) return &f.sorted;
    return nullptr;
}

std::optional<Tvaluememo::Tsegment> Tvaluememo::segmentoflook(const Tnode& set) const {
    const auto at = segments_.find(&set);
    const std::vector<Tentry>* order = anyorder();
    if (at == segments_.end() || order == nullptr) return std::nullopt;
    // Every order is a permutation of the instances, so a segment of the
    // set's size whose every instance is the set's holds the set: a node
    // made anew where a discarded one was is not taken for it.
    const auto [first, last] = at->second;
    if (last - first != looked_.size()) return std::nullopt;
    for (std::size_t i = first; i < last; ++i)
        if (lookstamp_[static_cast<std::size_t>((*order)[i].id)] != looks_) return std::nullopt;
    return at->second;
}

std::vector<int> Tvaluememo::classesoflook() const {
    std::vector<int> classes;
    classes.reserve(looked_.size());
    for (const std::int32_t id : looked_) classes.push_back(classof_[static_cast<std::size_t>(id)]);
    return classes;
}

void Tvaluememo::setclasses(std::span<const int> classes) {
    if (classes.size() != looked_.size()) return;
    for (std::size_t i = 0; i < looked_.size(); ++i) class_[static_cast<std::size_t>(looked_[i])] = classes[i];
    classesset_ = true;
}

const Tvaluememo::Tfeaturememo* Tvaluememo::fillhistogram(int k, int classcount) {
    if (!looksegment_ || !classesset_ || k < 1 || static_cast<std::size_t>(k) >= features_.size()) return nullptr;
    const Tfeaturememo& memo = features_[static_cast<std::size_t>(k)];
    if (!memo.known) return nullptr;
    const auto [first, last] = *looksegment_;
    const Tentry* const sorted = memo.sorted.data() + first;
    const std::int32_t* const classof = class_.data();
    histogram_.fillsorted(
        classcount, last - first, [sorted](std::size_t i) { return sorted[i].value; },
        [sorted, classof](std::size_t i) { return classof[static_cast<std::size_t>(sorted[i].id)]; });
    return &memo;
}

std::optional<Tvaluememo::Tcutinput> Tvaluememo::cuts(int k, int classcount) {
    const Tfeaturememo* const filled = fillhistogram(k, classcount);
    if (!filled) return std::nullopt;
    const Tfeaturememo& memo = *filled;
    const auto [first, last] = *looksegment_;
    ascending_.clear();
    for (std::size_t i = first; i < last; ++i) {
        const Tentry& entry = memo.sorted[i];
        const auto id = static_cast<std::size_t>(entry.id);
        // The numbers never decrease with the values, so each entry's
        // instances are neighbours in the order.
        const double number = memo.ownnumbers ? entry.value : memo.values[static_cast<std::size_t>(entry.number)];
        if (i == first || ascending_.back().value != number) {
            ascending_.push_back({place_[id], number, 0, 0});
        } else if (place_[id] < ascending_.back().position) {
            ascending_.back().position = place_[id];
        }
    }
    // The reaches in one walk along the sorted keys, as the search makes them.
    std::size_t below = 0;
    std::size_t atmost = 0;
    const std::size_t distinct = histogram_.size();
    for (Tcutcandidate& c : ascending_) {
        const double reach = c.value + 0.0001;
        while (below < distinct && histogram_.key(below) < reach) ++below;
        while (atmost < distinct && !(c.value < histogram_.key(atmost))) ++atmost;
        c.reach = below;
        c.atmost = atmost;
    }
    return Tcutinput{histogram_, ascending_};
}

std::optional<Tvaluememo::Tkeyrange> Tvaluememo::keyrange(int k, int classcount) {
    const std::optional<Tvaluerange> range = valuerange(k);
    if (!range || !fillhistogram(k, classcount)) return std::nullopt;
    return Tkeyrange{histogram_, range->values};
}

std::optional<Tvaluememo::Tvaluerange> Tvaluememo::valuerange(int k) const {
    // As fillhistogram checks.
    if (!looksegment_ || !classesset_ || k < 1 || static_cast<std::size_t>(k) >= features_.size()) return std::nullopt;
    const Tfeaturememo& memo = features_[static_cast<std::size_t>(k)];
    if (!memo.known) return std::nullopt;
    const auto [first, last] = *looksegment_;
    if (first == last) return Tvaluerange{};
    // The numbers never decrease with the values.
    const auto number = [&](const Tentry& entry) {
        return memo.ownnumbers ? entry.value : memo.values[static_cast<std::size_t>(entry.number)];
    };
    return Tvaluerange{std::pair{number(memo.sorted[first]), number(memo.sorted[last - 1])}};
}

std::optional<double> Tvaluememo::lowestsinglecut(int k, int classcount, const Tmeritestimate& estimate) {
    if (!looksegment_ || !classesset_ || !estimate.usable() || k < 1 || static_cast<std::size_t>(k) >= features_.size())
        return std::nullopt;
    const Tfeaturememo& memo = features_[static_cast<std::size_t>(k)];
    if (!memo.known) return std::nullopt;
    const auto [first, last] = *looksegment_;
    if (first == last) return std::nullopt;
    // Outside the bounds a part is no longer a run of sorted values.
    if (!(memo.sorted[first].value > kLowestbound) || !(memo.sorted[last - 1].value < kHighestbound))
        return std::nullopt;
    const auto classes = static_cast<std::size_t>(classcount);
    // The set's class counts are every feature's; they are made once a look.
    if (totalsof_ != looks_ || totals_.size() != classes) {
        totals_.assign(classes, 0);
        for (std::size_t i = first; i < last; ++i) {
            const int c = class_[static_cast<std::size_t>(memo.sorted[i].id)];
            if (c >= 1 && c <= classcount) ++totals_[static_cast<std::size_t>(c - 1)];   // as the histogram counts them
        }
        totalsof_ = looks_;
    }
    below_.assign(classes, 0);
    above_ = totals_;
    std::int64_t total = 0;
    for (const std::int64_t n : totals_) total += n;
    if (total == 0) return 0.0;
    // The division by the set's size is the same for every division, and
    // rounding keeps the order, so the lowest is divided once.
    //
    // A division between two values whose instances are all of one class c,
    // the same on both sides, is passed over. Along a run of such values the
    // divisions move only instances of c across, and the exact merit, as a
    // function f(m) of the m instances moved, has
    //     f''(m) ln 2 = 1/(w1 + m) + 1/(w2 - m) - 1/(b + m) - 1/(a - m) <= 0
    // (the part sizes w1, w2 hold the counts b and a of c), so it is lowest at
    // the run's ends, which are divisions weighed. The lowest exact merit
    // over the divisions weighed is then the lowest over all, and the bound
    // stays within the slack of it.
    std::int64_t* const below = below_.data();
    std::int64_t* const above = above_.data();
    const Tentry* const sorted = memo.sorted.data();
    const std::int32_t* const classof = class_.data();
    std::int64_t under = 0;
    double lowest = estimate.scaledtwoparts(below, above, 0, total);
    bool counted = false;
    double previous = 0.0;
    int groupclass = 0;   // of the value's instances so far when they are all of one class, else 0
    for (std::size_t i = first; i < last; ++i) {
        const Tentry& entry = sorted[i];
        const int c = classof[static_cast<std::size_t>(entry.id)];
        if (c < 1 || c > classcount) continue;
        if (counted && previous < entry.value) {
            bool within = groupclass == c;   // a run of class c goes on
            for (std::size_t j = i + 1; within && j < last && sorted[j].value == entry.value; ++j) {
                const int d = classof[static_cast<std::size_t>(sorted[j].id)];
                within = d == c || d < 1 || d > classcount;
            }
            if (!within) lowest = std::min(lowest, estimate.scaledtwoparts(below, above, under, total - under));
            groupclass = c;
        } else if (!counted) {
            groupclass = c;
        } else if (groupclass != c) {
            groupclass = 0;
        }
        ++below[c - 1];
        --above[c - 1];
        ++under;
        previous = entry.value;
        counted = true;
    }
    lowest = std::min(lowest, estimate.scaledtwoparts(below, above, under, total - under));
    return lowest / static_cast<double>(total);
}

bool Tvaluememo::split(const Tnode& node) {
    const auto at = segments_.find(&node);
    if (at == segments_.end()) return false;
    const auto [first, last] = at->second;
    segments_.erase(at);
    const std::vector<Tentry>* reference = anyorder();
    if (reference == nullptr || node.children.empty()) return false;
    // Each child's instances, known and all from the segment, or the
    // children get no segments.
    for (std::size_t i = first; i < last; ++i) child_[static_cast<std::size_t>((*reference)[i].id)] = -1;
    std::vector<std::size_t> sizes;
    for (std::size_t c = 0; c < node.children.size(); ++c) {
        for (const Telement& e : node.children[c]->instances) {
            const std::int32_t id = e.features.empty() ? -1 : e.tag.value;
            if (id < 0 || static_cast<std::size_t>(id) >= owners_.size() ||
                owners_[static_cast<std::size_t>(id)] != e.features.data())
                return false;
            child_[static_cast<std::size_t>(id)] = static_cast<std::int32_t>(c);
        }
        sizes.push_back(node.children[c]->instances.size());
    }
    std::vector<std::size_t> held(sizes.size() + 1, 0);   // by child, the last for the instances kept
    for (std::size_t i = first; i < last; ++i) {
        const std::int32_t c = child_[static_cast<std::size_t>((*reference)[i].id)];
        ++held[c < 0 ? sizes.size() : static_cast<std::size_t>(c)];
    }
    for (std::size_t c = 0; c < sizes.size(); ++c)
        if (held[c] != sizes[c]) return false;
    // The children's parts in child order, the instances kept by the node
    // after them, so every order stays a permutation of the instances.
    std::vector<std::size_t> starts(held.size());
    for (std::size_t c = 0, start = 0; c < held.size(); start += held[c], ++c) starts[c] = start;
    // The first child's part is written in place, never past the entry
    // being read; the others' go through the scratch after it.
    const std::size_t inplace = held[0];
    scratch_.resize(last - first - inplace);
    for (Tfeaturememo& f : features_) {
        if (!f.known) continue;
        std::vector<std::size_t> cursor = starts;
        std::size_t written = first;
        for (std::size_t i = first; i < last; ++i) {
            const Tentry entry = f.sorted[i];
            const std::int32_t c = child_[static_cast<std::size_t>(entry.id)];
            if (c == 0)
                f.sorted[written++] = entry;
            else
                scratch_[cursor[c < 0 ? sizes.size() : static_cast<std::size_t>(c)]++ - inplace] = entry;
        }
        std::copy(scratch_.begin(), scratch_.end(), f.sorted.begin() + static_cast<std::ptrdiff_t>(first + inplace));
    }
    for (std::size_t c = 0; c < sizes.size(); ++c)
        segments_[node.children[c].get()] = {first + starts[c], first + starts[c] + sizes[c]};
    return true;
}

std::optional<int> Tvaluememo::majorityclass(const Tnode& child, int classcount) const {
    const auto at = segments_.find(&child);
    const std::vector<Tentry>* order = anyorder();
    if (at == segments_.end() || order == nullptr) return std::nullopt;
    std::vector<std::int32_t> counters(static_cast<std::size_t>(std::max(classcount, 0)) + 1, 0);
    for (std::size_t i = at->second.first; i < at->second.second; ++i) {
        const int c = classof_[static_cast<std::size_t>((*order)[i].id)];
        if (c > 0 && c <= classcount) ++counters[static_cast<std::size_t>(c)];
    }
    return maxindex(counters) * 10 + (countdiffering(counters, 0) > 1 ? 1 : 0);
}

void Tvaluememo::byinstance(int k) {
    if (byidof_ == k) return;
    const Tfeaturememo& memo = features_[static_cast<std::size_t>(k)];
    bynumber_.resize(memo.sorted.size());
    byvalue_.resize(memo.sorted.size());
    for (const Tentry& entry : memo.sorted) {
        bynumber_[static_cast<std::size_t>(entry.id)] = entry.number;
        byvalue_[static_cast<std::size_t>(entry.id)] = entry.value;
    }
    byidof_ = k;
}

std::optional<std::span<const double>> Tvaluememo::numbers(int k) {
    if (k < 1 || static_cast<std::size_t>(k) >= features_.size()) return std::nullopt;
    Tfeaturememo& memo = features_[static_cast<std::size_t>(k)];
    if (!memo.known) return std::nullopt;
    byinstance(k);
    // The stamps are made when a node first lists the feature by numbers:
    // a growth whose nodes are all segments never needs them.
    if (memo.seen.size() != memo.values.size()) memo.seen.assign(memo.values.size(), 0u);
    if (++pass_ == 0) {
        for (Tfeaturememo& f : features_) std::fill(f.seen.begin(), f.seen.end(), 0u);
        for (Ttextmemo& t : texts_) std::fill(t.seen.begin(), t.seen.end(), 0u);
        pass_ = 1;
    }
    list_.clear();
    for (const std::int32_t id : looked_) {
        const auto number = static_cast<std::size_t>(bynumber_[static_cast<std::size_t>(id)]);
        if (memo.seen[number] == pass_) continue;
        memo.seen[number] = pass_;
        list_.push_back(memo.values[number]);
    }
    return std::span<const double>(list_);
}

std::optional<std::span<const double>> Tvaluememo::keys(int k) {
    if (k < 1 || static_cast<std::size_t>(k) >= features_.size()) return std::nullopt;
    const Tfeaturememo& memo = features_[static_cast<std::size_t>(k)];
    if (!memo.known) return std::nullopt;
    byinstance(k);
    keys_.resize(looked_.size());
    for (std::size_t i = 0; i < looked_.size(); ++i) keys_[i] = byvalue_[static_cast<std::size_t>(looked_[i])];
    return std::span<const double>(keys_);
}

}  // namespace varno
