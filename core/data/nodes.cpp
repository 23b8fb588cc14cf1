#include "core/data/nodes.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "core/data/dataset.h"
#include "platform/arraykit.h"
#include "platform/random.h"
#include "platform/textkit.h"

namespace varno {

Tnode::~Tnode() {
    std::vector<Pnode> pending = std::move(children);
    while (!pending.empty()) {
        Pnode node = std::move(pending.back());
        pending.pop_back();
        for (Pnode& child : node->children) pending.push_back(std::move(child));
        node->children.clear();
    }
}

Pnode newnode(std::string name, std::string value, char op, Tnode* parent, std::vector<Telement> instances,
              int feature) {
    Pnode node = std::make_unique<Tnode>(std::move(name), std::move(value), op, parent, feature);
    node->instances = std::move(instances);
    return node;
}

Pnode newset() { return newnode("All", "", ' ', nullptr, {}, 0); }

int countinstances(const Tnode& node) { return static_cast<int>(node.instances.size()); }

const Telement* getinstance(const Tnode& node, int i) {
    if (i < 1 || i > countinstances(node)) return nullptr;
    return &node.instances[static_cast<std::size_t>(i) - 1];
}

Telement* getinstance(Tnode& node, int i) {
    return const_cast<Telement*>(getinstance(static_cast<const Tnode&>(node), i));
}

const Telement* lastinstance(const Tnode& node) {
    return node.instances.empty() ? nullptr : &node.instances.back();
}

Telement* lastinstance(Tnode& node) { return node.instances.empty() ? nullptr : &node.instances.back(); }

Telement copyelement(const Telement& src) { return src; }

Telement& addinstance(Tnode& node, Telement&& e) { return node.instances.emplace_back(std::move(e)); }

Telement& addinstance(Tnode& node, const Telement& e) { return node.instances.emplace_back(copyelement(e)); }

void copyset(const Tnode& src, Pnode& dst, bool create) {
    if (create || !dst) dst = newset();
    // Indexes, not iterators: src may be dst itself.
    const std::size_t count = src.instances.size();
    dst->instances.reserve(dst->instances.size() + count);
    for (std::size_t i = 0; i < count; ++i) addinstance(*dst, src.instances[i]);
}

void freetree(Pnode& cell, bool keeproot) {
    if (!cell) return;
    if (keeproot) {
        cell->children.clear();
        cell->instances.clear();
    } else {
        cell.reset();
    }
}

namespace {

// The distinct texts of feature k in first-seen order, with how often each
// occurs; counters[p] belongs to texts[p - 1], counters[0] stays 0.
struct Tdistinct {
    std::vector<std::string> texts;
    std::vector<std::int32_t> counters{0};
};

char foldedletter(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// Texts that differ in the case of their letters alone are one value; they
// are hashed and compared as they stand, letter by folded letter, so no
// upper-cased copy is made per instance.
struct Tfoldedhash {
    std::size_t operator()(std::string_view text) const {
        std::uint64_t h = 1469598103934665603ULL;
        for (const char c : text) {
            h ^= static_cast<unsigned char>(foldedletter(c));
            h *= 1099511628211ULL;
        }
        return static_cast<std::size_t>(h);
    }
};
struct Tfoldedequal {
    bool operator()(std::string_view a, std::string_view b) const {
        if (a.size() != b.size()) return false;
        for (std::size_t i = 0; i < a.size(); ++i)
            if (foldedletter(a[i]) != foldedletter(b[i])) return false;
        return true;
    }
};

// The distinct texts of one feature as the instances come, the node's own
// texts each as first seen; a look along a few of them is quicker than a
// hash, so the map is made only when there are more.
class Ttally {
public:
    // The place (from 1) of the text's value; 0 for "?".
    std::size_t add(std::string_view text) {
        if (text == kMissing) return 0;
        std::size_t position = 0;
        if (latest_ != 0 && same_(seen_[latest_ - 1], text)) {
            position = latest_;
        } else if (positions_.empty()) {
            for (std::size_t p = 0; p < seen_.size() && position == 0; ++p)
                if (same_(seen_[p], text)) position = p + 1;
        } else if (const auto found = positions_.find(text); found != positions_.end()) {
            position = found->second;
        }
        if (position == 0) {
            distinct.texts.emplace_back(text);
            distinct.counters.push_back(0);
            seen_.push_back(text);
            position = seen_.size();
            if (!positions_.empty()) {
                positions_.emplace(text, position);
            } else if (seen_.size() > kFew) {
                for (std::size_t p = 0; p < seen_.size(); ++p) positions_.emplace(seen_[p], p + 1);
            }
        }
        ++distinct.counters[position];
        latest_ = position;   // texts often repeat
        return position;
    }

    Tdistinct distinct;

private:
    static constexpr std::size_t kFew = 16;
    Tfoldedequal same_;
    std::vector<std::string_view> seen_;
    std::unordered_map<std::string_view, std::size_t, Tfoldedhash, Tfoldedequal> positions_;
    std::size_t latest_ = 0;
};

Tdistinct collectdistinct(const Tnode& node, int k) {
    Ttally tally;
    for (const Telement& e : node.instances) tally.add(e.features[static_cast<std::size_t>(k)].text);
    return std::move(tally.distinct);
}

// The most frequent text; a feature whose every value is missing has the
// missing text as its centre.
std::string mostfrequent(const Tdistinct& d) {
    if (d.texts.empty()) return kMissing;
    return d.texts[static_cast<std::size_t>(maxindex(d.counters)) - 1];
}

double numericvalue(const Tfeature& f) { return f.kind == Integer ? f.intvalue : f.realvalue; }

// The largest magnitude of feature k's numbers, so that sums of numbers near
// the largest a double holds can be taken over numbers scaled into 1.
double largestmagnitude(const Tnode& node, std::size_t k, Tfeaturekind kind) {
    double largest = 0.0;
    for (const Telement& e : node.instances) {
        const Tfeature& f = e.features[k];
        largest = std::max(largest, std::fabs(kind == Integer ? f.intvalue : f.realvalue));
    }
    return largest;
}

// The mean of finite numbers whose plain sum leaves the doubles: taken over
// the numbers divided by the largest magnitude, which cannot overflow.
double scaledmean(const Tnode& node, std::size_t k, Tfeaturekind kind, int count) {
    const double scale = largestmagnitude(node, k, kind);
    if (!std::isfinite(scale) || scale == 0.0) return scale;
    double sum = 0.0;
    for (const Telement& e : node.instances) {
        const Tfeature& f = e.features[k];
        sum += (kind == Integer ? f.intvalue : f.realvalue) / scale;
    }
    return sum / count * scale;
}

// The sample deviation of finite numbers whose plain squares leave the
// doubles: the deviations divided by the largest magnitude of the numbers
// and the mean. What comes out is infinite only when the deviation itself
// is beyond the doubles.
double scaleddeviation(const Tnode& node, std::size_t k, double mean, int count) {
    double scale = std::fabs(mean);
    for (const Telement& e : node.instances) {
        const Tfeature& f = e.features[k];
        if (f.kind == Real || f.kind == Integer) scale = std::max(scale, std::fabs(numericvalue(f)));
    }
    if (!std::isfinite(scale) || scale == 0.0) return scale;
    double sum = 0.0;
    for (const Telement& e : node.instances) {
        const Tfeature& f = e.features[k];
        if (f.kind != Real && f.kind != Integer) continue;
        const double deviation = numericvalue(f) / scale - mean / scale;
        sum += deviation * deviation;
    }
    return std::sqrt(sum / (count - 1)) * scale;
}

}  // namespace

std::vector<std::string> distinctvalues(const Tnode& node, int k) { return collectdistinct(node, k).texts; }

std::vector<std::string> distinctvalues(const Tnode& node, int k, std::vector<std::int32_t>& places) {
    Ttally tally;
    places.clear();
    places.reserve(node.instances.size());
    for (const Telement& e : node.instances) {
        const std::string_view text = e.features[static_cast<std::size_t>(k)].text;
        const std::size_t place = tally.add(text);
        const bool listed = place != 0 && text == tally.distinct.texts[place - 1];
        places.push_back(listed ? static_cast<std::int32_t>(place) : 0);
    }
    return std::move(tally.distinct.texts);
}

namespace {

// The mean instance; with texts, each String feature's most frequent text too.
void meanof(const Tnode& node, int n, const std::vector<Tfeaturedef>& featuredefs, Telement& res, bool realint,
            bool texts) {
    res.features.resize(static_cast<std::size_t>(n) + 3);
    res.marked = false;
    const int count = countinstances(node);
    if (count == 0) {
        res.marked = true;
        return;
    }
    // One walk along the instances: the sums, each feature's in the
    // instances' order, and the texts' tallies.
    std::vector<double> sums(static_cast<std::size_t>(n) + 1, 0.0);
    std::vector<int> numeric, strings;
    for (int k = 1; k <= n; ++k) {
        const Tfeaturekind kind = featuredefs[static_cast<std::size_t>(k)].kind;
        if (kind == Real || kind == Integer) numeric.push_back(k);
        if (kind == String && texts) strings.push_back(k);
    }
    std::vector<Ttally> tallies(strings.size());
    for (const Telement& e : node.instances) {
        for (const int k : numeric) {
            const Tfeature& f = e.features[static_cast<std::size_t>(k)];
            sums[static_cast<std::size_t>(k)] +=
                featuredefs[static_cast<std::size_t>(k)].kind == Integer ? f.intvalue : f.realvalue;
        }
        for (std::size_t s = 0; s < strings.size(); ++s)
            tallies[s].add(e.features[static_cast<std::size_t>(strings[s])].text);
    }
    std::size_t tallied = 0;
    for (int k = 1; k <= n; ++k) {
        const Tfeaturekind kind = featuredefs[static_cast<std::size_t>(k)].kind;
        Tfeature& entry = res.features[static_cast<std::size_t>(k)];
        entry.kind = kind;
        if (kind == String) {
            if (texts) entry.text = mostfrequent(tallies[tallied++].distinct);
        } else if (kind == Real || kind == Integer) {
            double mean = sums[static_cast<std::size_t>(k)] / count;
            // Only a sum that overflows takes the scaled way, so every mean
            // of ordinary numbers stays the plain sum over the count.
            if (!std::isfinite(mean)) mean = scaledmean(node, static_cast<std::size_t>(k), kind, count);
            if (kind == Real || realint) {
                entry.kind = Real;
                entry.realvalue = mean;
            } else {
                entry.intvalue = static_cast<std::int32_t>(std::nearbyint(mean));
            }
        }
    }
}

}  // namespace

void meaninstance(const Tnode& node, int n, const std::vector<Tfeaturedef>& featuredefs, Telement& res,
                  bool realint) {
    meanof(node, n, featuredefs, res, realint, true);
}

void stdinstance(const Tnode& node, int n, const std::vector<Tfeaturedef>& featuredefs, Telement& res) {
    // The deviations read the numeric means alone.
    Telement mean;
    meanof(node, n, featuredefs, mean, true, false);
    stdinstance(node, n, mean, res);
}

void stdinstance(const Tnode& node, int n, const Telement& mean, Telement& res) {
    res.features.resize(static_cast<std::size_t>(n) + 3);
    const int count = countinstances(node);
    if (count == 0) return;
    const Telement& first = node.instances.front();
    std::vector<std::size_t> numeric;
    for (int k = 1; k <= n; ++k) {
        const Tfeaturekind firstkind = first.features[static_cast<std::size_t>(k)].kind;
        if (firstkind == Real || firstkind == Integer) numeric.push_back(static_cast<std::size_t>(k));
    }
    // The sums along the instances, each feature's in the instances' order.
    std::vector<double> sums(static_cast<std::size_t>(n) + 1, 0.0);
    for (const Telement& e : node.instances)
        for (const std::size_t at : numeric) {
            const Tfeature& f = e.features[at];
            if (f.kind != Real && f.kind != Integer) continue;
            const double deviation = numericvalue(f) - mean.features[at].realvalue;
            sums[at] += deviation * deviation;
        }
    for (const std::size_t at : numeric) {
        Tfeature& entry = res.features[at];
        entry.kind = Real;
        // One instance has no spread; the sample formula would divide by zero.
        entry.realvalue = count > 1 ? std::sqrt(sums[at] / (count - 1)) : 0.0;
        if (!std::isfinite(entry.realvalue))
            entry.realvalue = scaleddeviation(node, at, mean.features[at].realvalue, count);
    }
}

double distance(const Telement& a, const Telement& b, int n) {
    if (a.marked || b.marked) return 1000.0;
    double sum = 0.0;
    for (int k = 1; k <= n; ++k) {
        const Tfeature& fa = a.features[static_cast<std::size_t>(k)];
        const Tfeature& fb = b.features[static_cast<std::size_t>(k)];
        switch (fa.kind) {
            case String:
                if (fa.text != fb.text) sum += 1.0;
                break;
            case Real: {
                const double d = fa.realvalue - fb.realvalue;
                sum += d * d;
                break;
            }
            case Integer: {
                const double d = static_cast<double>(fa.intvalue) - static_cast<double>(fb.intvalue);
                sum += d * d;
                break;
            }
            case ClassDef:
                break;
        }
    }
    return sum;
}

void randomsplit(const Tnode& node, Tnode& a, Tnode& b, int percent, TRandom& random) {
    a.instances.clear();
    b.instances.clear();
    const int count = countinstances(node);
    const std::int64_t wanted = static_cast<std::int64_t>(count) * percent / 100;
    const std::int64_t intoa = wanted < 0 ? 0 : (wanted > count ? count : wanted);
    std::vector<bool> flags(static_cast<std::size_t>(count) + 1, false);
    for (std::int64_t i = 1; i <= intoa; ++i) flags[static_cast<std::size_t>(i)] = true;
    for (std::int64_t round = 0; round < 50 * static_cast<std::int64_t>(count); ++round) {
        const auto i = static_cast<std::size_t>(random.draw(count)) + 1;
        const auto j = static_cast<std::size_t>(random.draw(count)) + 1;
        const bool swap = flags[i];
        flags[i] = flags[j];
        flags[j] = swap;
    }
    for (int i = 1; i <= count; ++i)
        addinstance(flags[static_cast<std::size_t>(i)] ? a : b, node.instances[static_cast<std::size_t>(i) - 1]);
}

}  // namespace varno
