#include "core/data/nodes.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <stdexcept>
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

// Texts the same byte for byte; a look along a few short texts, quicker than
// a call to compare them.
bool sameexactly(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i] != b[i]) return false;
    return true;
}

// The distinct texts of one feature as the instances come, the node's own
// texts each as first seen; a look along a few of them is quicker than a
// hash, so the map is made only when there are more.
class Ttally {
public:
    // The place (from 1) of the text's value; 0 for "?".
    //
    // No two texts seen are one value, so a text seen exactly as it stands
    // is at the one place its value has: the place last found for a text of
    // its length and first letter is tried byte for byte first (never "?",
    // which is not kept), then every text seen, the folded letters only when
    // none is the same.
    std::size_t add(std::string_view text) {
        std::uint32_t& recent = recent_[slot(text)];
        if (recent != 0 && sameexactly(seen_[recent - 1], text)) {
            ++distinct.counters[recent];
            return recent;
        }
        return look(text, recent);
    }

    Tdistinct distinct;

private:
    static constexpr std::size_t kFew = 16;
    static constexpr std::size_t kSlots = 64;

    // The rest of add, out of line so that the look at the recent place
    // stays small where the tallies are fed.
    [[gnu::noinline]] std::size_t look(std::string_view text, std::uint32_t& recent) {
        if (text == kMissing) return 0;
        std::size_t position = 0;
        if (positions_.empty()) {
            for (std::size_t p = 0; p < seen_.size() && position == 0; ++p)
                if (sameexactly(seen_[p], text)) position = p + 1;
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
        recent = static_cast<std::uint32_t>(position);
        return position;
    }

    static std::size_t slot(std::string_view text) {
        const std::size_t first = text.empty() ? 0 : static_cast<unsigned char>(text[0]);
        return (first * 7 + text.size()) % kSlots;
    }
    Tfoldedequal same_;
    std::vector<std::string_view> seen_;
    std::unordered_map<std::string_view, std::size_t, Tfoldedhash, Tfoldedequal> positions_;
    std::array<std::uint32_t, kSlots> recent_{};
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

// The mean of finite numbers whose plain sum leaves the doubles: taken over
// the numbers divided by the largest magnitude, which cannot overflow. The
// numbers are those of the instances of the group (all with no groups).
double scaledmean(const Tnode& node, const std::vector<int>* groups, int group, std::size_t k, Tfeaturekind kind,
                  int count) {
    const auto ingroup = [&](std::size_t i) { return !groups || (*groups)[i] == group; };
    const auto number = [&](std::size_t i) {
        const Tfeature& f = node.instances[i].features[k];
        return kind == Integer ? f.intvalue : f.realvalue;
    };
    double scale = 0.0;
    for (std::size_t i = 0; i < node.instances.size(); ++i)
        if (ingroup(i)) scale = std::max(scale, std::fabs(number(i)));
    if (!std::isfinite(scale) || scale == 0.0) return scale;
    double sum = 0.0;
    for (std::size_t i = 0; i < node.instances.size(); ++i)
        if (ingroup(i)) sum += number(i) / scale;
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

// The mean instance of each group of the set's instances, in one walk along
// them; with texts, each String feature's most frequent text too. Without
// groups every instance is of group 1 and res holds that group's mean alone.
// A group's sums run in its instances' order, as over a set of them alone.
void meanof(const Tnode& node, const std::vector<int>* groups, int groupcount, int n,
            const std::vector<Tfeaturedef>& featuredefs, std::vector<Telement*>& res, bool realint, bool texts) {
    const std::size_t width = static_cast<std::size_t>(groupcount) + 1;
    std::vector<int> counts(width, 0);
    if (groups) {
        for (const int g : *groups)
            if (g >= 1 && g <= groupcount) ++counts[static_cast<std::size_t>(g)];
    } else {
        counts[1] = countinstances(node);
    }
    struct Tsummed {
        std::size_t k;
        bool integer;
    };
    std::vector<Tsummed> numeric;
    std::vector<std::size_t> strings;
    for (int k = 1; k <= n; ++k) {
        const Tfeaturekind kind = featuredefs[static_cast<std::size_t>(k)].kind;
        if (kind == Real || kind == Integer) numeric.push_back({static_cast<std::size_t>(k), kind == Integer});
        if (kind == String && texts) strings.push_back(static_cast<std::size_t>(k));
    }
    // Each feature's sum is its own, so the Real and the Integer ones may be
    // taken in turns at each instance.
    std::vector<std::size_t> reals, integers;
    for (std::size_t j = 0; j < numeric.size(); ++j) (numeric[j].integer ? integers : reals).push_back(j);
    // The sums and the texts' tallies of group g from g * the list's length.
    std::vector<double> sums(width * numeric.size(), 0.0);
    std::vector<Ttally> tallies(width * strings.size());
    for (std::size_t i = 0; i < node.instances.size(); ++i) {
        const int g = groups ? (*groups)[i] : 1;
        if (g < 1 || g > groupcount) continue;
        const Tfeature* const row = node.instances[i].features.data();
        double* const groupsums = sums.data() + static_cast<std::size_t>(g) * numeric.size();
        for (const std::size_t j : reals) groupsums[j] += row[numeric[j].k].realvalue;
        for (const std::size_t j : integers) groupsums[j] += row[numeric[j].k].intvalue;
        Ttally* const grouptallies = tallies.data() + static_cast<std::size_t>(g) * strings.size();
        for (std::size_t j = 0; j < strings.size(); ++j) grouptallies[j].add(row[strings[j]].text);
    }
    for (int g = 1; g <= groupcount; ++g) {
        Telement& mean = *res[static_cast<std::size_t>(g)];
        mean.features.resize(static_cast<std::size_t>(n) + 3);
        const int count = counts[static_cast<std::size_t>(g)];
        mean.marked = count == 0;
        if (count == 0) continue;
        std::size_t summed = 0, tallied = 0;
        for (int k = 1; k <= n; ++k) {
            const Tfeaturekind kind = featuredefs[static_cast<std::size_t>(k)].kind;
            Tfeature& entry = mean.features[static_cast<std::size_t>(k)];
            entry.kind = kind;
            if (kind == String) {
                if (texts)
                    entry.text = mostfrequent(tallies[static_cast<std::size_t>(g) * strings.size() + tallied++].distinct);
            } else if (kind == Real || kind == Integer) {
                double average = sums[static_cast<std::size_t>(g) * numeric.size() + summed++] / count;
                // Only a sum that overflows takes the scaled way, so every mean
                // of ordinary numbers stays the plain sum over the count.
                if (!std::isfinite(average))
                    average = scaledmean(node, groups, g, static_cast<std::size_t>(k), kind, count);
                if (kind == Real || realint) {
                    entry.kind = Real;
                    entry.realvalue = average;
                } else {
                    entry.intvalue = static_cast<std::int32_t>(std::nearbyint(average));
                }
            }
        }
    }
}

void meanof(const Tnode& node, int n, const std::vector<Tfeaturedef>& featuredefs, Telement& res, bool realint,
            bool texts) {
    std::vector<Telement*> into{nullptr, &res};
    meanof(node, nullptr, 1, n, featuredefs, into, realint, texts);
}

}  // namespace

void meaninstances(const Tnode& node, const std::vector<int>& groups, int n,
                   const std::vector<Tfeaturedef>& featuredefs, std::vector<Telement>& res, bool realint) {
    if (groups.size() != node.instances.size()) throw std::invalid_argument("a group is wanted for every instance");
    std::vector<Telement*> into;
    for (Telement& e : res) into.push_back(&e);
    meanof(node, &groups, static_cast<int>(res.size()) - 1, n, featuredefs, into, realint, true);
}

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
    std::vector<double> centres;
    for (const std::size_t at : numeric) centres.push_back(mean.features[at].realvalue);
    std::vector<double> sums(numeric.size(), 0.0);
    for (const Telement& e : node.instances) {
        const Tfeature* const row = e.features.data();
        for (std::size_t j = 0; j < numeric.size(); ++j) {
            const Tfeature& f = row[numeric[j]];
            if (f.kind != Real && f.kind != Integer) continue;
            const double deviation = numericvalue(f) - centres[j];
            sums[j] += deviation * deviation;
        }
    }
    for (std::size_t j = 0; j < numeric.size(); ++j) {
        const std::size_t at = numeric[j];
        Tfeature& entry = res.features[at];
        entry.kind = Real;
        // One instance has no spread; the sample formula would divide by zero.
        entry.realvalue = count > 1 ? std::sqrt(sums[j] / (count - 1)) : 0.0;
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
