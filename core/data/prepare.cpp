/*
 * Reworks instance sets and their definition in place, so that a learner gets filled, numeric and
 * scaled inputs. Data sits in per-instance feature rows counted from 1, and the kinds, feature
 * count and class position in TData must describe the same layout as those rows. The one-hot path
 * therefore checks everything first, then widens the rows, and rewrites the definition last.
 * Scaling gathers statistics over a set before overwriting its numbers. Order between steps
 * matters: a "?" still standing in a String feature makes the one-hot expansion refuse, unless the
 * value list itself holds "?".
 */
#include "core/data/prepare.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <utility>

#include "core/run/prompter.h"
#include "platform/arraykit.h"
#include "platform/numbertext.h"

namespace varno {
namespace {

std::size_t at(int k) { return static_cast<std::size_t>(k); }

bool isnumeric(Tfeaturekind kind) { return kind == Real || kind == Integer; }

// Position (from 1) of the first listed value exactly equal to text; 0 when
// the list does not hold it.
int listposition(const std::vector<std::string>& values, std::string_view text) {
    const auto it = std::find(values.begin(), values.end(), text);
    return it == values.end() ? 0 : static_cast<int>(it - values.begin()) + 1;
}

int listedcount(const TData& data, int j) { return static_cast<int>(data.featuredefs[at(j)].values.size()); }

// The number a statistics entry holds for feature k, by the entry's own kind;
// nothing when the entry holds none.
std::optional<double> statistic(const Telement& statistics, int k) {
    // The size check covers statistics that carry fewer features than the definition, so a short
    // or empty entry reads as having no number instead of being indexed past its end.
    if (statistics.marked || at(k) >= statistics.features.size()) return std::nullopt;
    const Tfeature& f = statistics.features[at(k)];
    if (f.kind == Real) return f.realvalue;
    if (f.kind == Integer) return f.intvalue;
    return std::nullopt;
}

}  // namespace

void fillmissing(Tnode& set, int n, const std::vector<Tfeaturedef>& featuredefs) {
    // Most files miss nothing: they then cost one look at each value, not a centre.
    const auto misses = [n](const Telement& e) {
        // The scan stops at the shorter of the row and n, whereas the filling loop below indexes
        // up to n unchecked, so once a value is missing every row must reach feature n.
        const std::size_t end = std::min(e.features.size(), at(n) + 1);
        for (std::size_t k = 1; k < end; ++k)
            if (e.features[k].text == kMissing) return true;
        return false;
    };
    if (std::none_of(set.instances.begin(), set.instances.end(), misses)) return;
    Telement centre;
    // The centre is taken once, before the first fill, so filled values cannot influence later
    // ones.
    meaninstance(set, n, featuredefs, centre, false);
    for (int k = 1; k <= n; ++k) {
        const Tfeature& fill = centre.features[at(k)];
        for (Telement& e : set.instances) {
            Tfeature& f = e.features[at(k)];
            if (f.text != kMissing) continue;
            // The instance's own kind picks the field to write, not the definition's. Since only a
            // String fill replaces the "?", a second call still finds filled numbers missing and
            // fills them again from a new centre.
            switch (f.kind) {
                case String: f.text = fill.text; break;
                case Real: f.realvalue = fill.realvalue; break;
                case Integer: f.intvalue = fill.intvalue; break;
                case ClassDef: break;
            }
        }
    }
}

// Stops at the first String feature with an empty list. Such a feature would expand into zero
// inputs and vanish from the layout, so this has to pass before expandedcount or expandfeatures is
// relied on.
std::optional<std::string> onehotrefusal(const TData& data) {
    for (int j = 1; j <= data.featurecount; ++j) {
        if (data.featuredefs[at(j)].kind == String && listedcount(data, j) == 0)
            return "Data set " + data.name + " has no value list for its feature " + formatint(j) +
                   ", so it cannot be expanded for a multivariate run. Press save data button for " + data.name +
                   " data set.";
    }
    return std::nullopt;
}

int expandedcount(const TData& data) {
    int count = data.featurecount;
    // Each String feature gives up its own place and gains one per listed value: 3 features, one
    // of them a String with 4 values, make 3 + 4 - 1 = 6.
    for (int j = 1; j <= data.featurecount; ++j)
        if (data.featuredefs[at(j)].kind == String) count += listedcount(data, j) - 1;
    return count;
}

void onehotinstance(Telement& e, int pos, int hot, int width, int c) {
    // Runs from the top down so that no feature is overwritten before it has moved. With pos 2,
    // width 3 and c 4, feature 4 goes to 6, then 3 goes to 5, which frees 2..4 for the inputs.
    for (int t = c + width - 1; t >= pos + width; --t) e.features[at(t)] = std::move(e.features[at(t - width + 1)]);
    for (int t = pos; t < pos + width; ++t) {
        Tfeature& f = e.features[at(t)];
        const bool ishot = t == pos + hot - 1 && hot > 0;
        f.kind = Real;
        f.realvalue = ishot ? 1.0 : 0.0;
        f.text = std::string(ishot ? "1" : "0");
        f.intvalue = 0;
    }
}

std::optional<std::string> unlistedvalue(const Tnode& train, const Tnode& test, const TData& data) {
    // Texts are looked up at their unexpanded positions, so this must run before any row is
    // widened. Features are the outer loop: the refusal names the lowest offending feature, and
    // the training set's value before the test set's.
    for (int j = 1; j <= data.featurecount; ++j) {
        const Tfeaturedef& def = data.featuredefs[at(j)];
        if (def.kind != String) continue;
        for (const Tnode* set : {&train, &test})
            for (const Telement& e : set->instances) {
                // A row too short to hold feature j has no text to check and is passed over.
                if (e.features.size() <= at(j)) continue;
                const Tvaluetext& text = e.features[at(j)].text;
                if (listposition(def.values, text) == 0)
                    return "The value \"" + text + "\" of feature " + formatint(j) + " of data set " + data.name +
                           " is not in its value list, so it cannot be expanded for a multivariate run. Press save "
                           "data button for " + data.name + " data set.";
            }
    }
    return std::nullopt;
}

bool onehotsets(Tnode& train, Tnode& test, TData& data) {
    if (const auto refusal = onehotrefusal(data)) {
        prompter().message(*refusal);
        return false;
    }
    // An input for a value the list lacks would be none of the listed ones.
    if (const auto refusal = unlistedvalue(train, test, data)) {
        prompter().message(*refusal);
        return false;
    }
    // Room for every expanded feature and the synthetic slot behind the last.
    const std::size_t length = at(expandedcount(data)) + 2;
    for (Tnode* set : {&train, &test})
        for (Telement& e : set->instances) e.features.resize(std::max(length, e.features.size()));

    // c is the last feature of the rows as expanded so far, and i is where the definition's
    // feature j now lies in them. For Real, String with 3 values, Integer: the String is expanded
    // at i = 2 with c = 3, after which i = 5 and c = 5, so the Integer is found at 5.
    int c = data.featurecount;
    int i = 1;
    for (int j = 1; j <= data.featurecount; ++j) {
        const Tfeaturedef& def = data.featuredefs[at(j)];
        if (def.kind != String) {
            ++i;
            continue;
        }
        const int width = listedcount(data, j);
        // The list position is worked out from the text before onehotinstance overwrites that text
        // with "1" or "0".
        for (Tnode* set : {&train, &test})
            for (Telement& e : set->instances)
                onehotinstance(e, i, listposition(def.values, e.features[at(i)].text), width, c);
        i += width;
        c += width - 1;
    }
    // Comes last because the loop above still reads the unexpanded kinds, value lists and feature
    // count.
    expandfeatures(data);
    return true;
}

void expandfeatures(TData& data) {
    // The first entry only fills the unused index 0, so that a kind's index in the list equals its
    // feature number.
    std::vector<Tfeaturekind> kinds{ClassDef};
    std::int32_t classfeature = data.classfeature;
    for (int j = 1; j <= data.featurecount; ++j) {
        const Tfeaturekind kind = data.featuredefs[at(j)].kind;
        if (kind == String) {
            kinds.insert(kinds.end(), at(listedcount(data, j)), Real);
            continue;
        }
        kinds.push_back(kind);
        // The class feature moves up by the inputs added before it: behind a String with 3 values,
        // class position 2 becomes 4. Without a ClassDef feature the old position stays.
        if (kind == ClassDef) classfeature = static_cast<std::int32_t>(kinds.size()) - 1;
    }
    const auto count = static_cast<std::int32_t>(kinds.size()) - 1;
    if (data.featuredefs.size() < kinds.size()) data.featuredefs.resize(kinds.size());
    for (int t = 1; t <= count; ++t) data.featuredefs[at(t)].kind = kinds[at(t)];
    data.featurecount = count;
    data.classfeature = classfeature;
}

void integertoreal(TData& data) {
    for (std::size_t k = 1; k < data.featuredefs.size(); ++k)
        if (data.featuredefs[k].kind == Integer) data.featuredefs[k].kind = Real;
}

// The order is fixed: the deviations need the means, and both must be complete before the set's
// numbers are replaced. The caller keeps both, so another set can be put on the same scale through
// applynormalization.
void normalizeset(Tnode& set, const TData& data, Telement& means, Telement& deviations) {
    meaninstance(set, data.featurecount, data.featuredefs, means, true);
    stdinstance(set, data.featurecount, means, deviations);
    applynormalization(set, data, means, deviations);
}

// Applying this twice scales the z-scores themselves again, so a set should pass through once.
void applynormalization(Tnode& set, const TData& data, const Telement& means, const Telement& deviations) {
    // What becomes of each number of features 1..featurecount: scaled by the
    // statistics, or 0.0 where they give nothing to scale by.
    struct Trule {
        bool scaled = false;
        double mean = 0.0, sd = 0.0;
    };
    // The clamp keeps a negative feature count from wrapping to a huge size; entry 0 stays unused.
    std::vector<Trule> rules(at(std::max(data.featurecount, 0)) + 1);
    for (int k = 1; k <= data.featurecount; ++k) {
        const std::optional<double> mean = statistic(means, k);
        const std::optional<double> sd = statistic(deviations, k);
        rules[at(k)] = mean && sd && *sd != 0.0 ? Trule{true, *mean, *sd} : Trule{};
    }
    const auto zscore = [](Tfeature& f, const Trule& rule) {
        // String and ClassDef features pass through unchanged.
        if (!isnumeric(f.kind)) return;
        // The value is read by its old kind before the kind becomes Real; an Integer's number lies
        // in another field.
        const double x = f.kind == Real ? f.realvalue : f.intvalue;
        f.kind = Real;
        if (!rule.scaled) {
            f.realvalue = 0.0;
            return;
        }
        // Normally 7 with mean 5 and sd 2 gives 1.0. With x 1.5e308, mean -1.5e308 and sd 1e308
        // the difference is infinite, yet dividing first gives 1.5 + 1.5 = 3.
        const double centred = x - rule.mean;
        // A difference of two numbers near the largest double overflows
        // where the z-score itself does not.
        f.realvalue = std::isfinite(centred) ? centred / rule.sd : x / rule.sd - rule.mean / rule.sd;
    };
    // Instance by instance, each one's features at hand; each row is made
    // the instance's own once, not at every feature, and the rows the set
    // shares with its copies are copied many to an allocation.
    Tsharedrow<Tfeature>::changerows(
        set.instances.begin(), set.instances.end(), [](Telement& e) -> Tsharedrow<Tfeature>& { return e.features; },
        [&](Tfeature* row, std::size_t size) {
            // Entries behind the last defined feature, such as the synthetic slot, are left alone,
            // and shorter rows are not overrun.
            const std::size_t reach = std::min(size, rules.size());
            for (std::size_t k = 1; k < reach; ++k) zscore(row[k], rules[k]);
        });
}

std::optional<std::string> nonfiniterefusal(const TData& data, const std::vector<const Tnode*>& sets,
                                            const std::vector<const Telement*>& statistics) {
    // Gives the number of the first offending feature, or 0 for none, which works as "no" because
    // features count from 1. NaN is caught as well as infinity.
    auto nonfinite = [&](const Telement& e) {
        for (int k = 1; k <= data.featurecount && at(k) < e.features.size(); ++k) {
            const Tfeature& f = e.features[at(k)];
            if (f.kind == Real && !std::isfinite(f.realvalue)) return k;
        }
        return 0;
    };
    auto refusal = [&](int k, const char* where) {
        return "Feature " + formatint(k) + " of the " + data.name + " data set " + where +
               " a number beyond the largest a run can compute with, so no run was started.";
    };
    // Statistics are looked at before the sets, so a bad mean or deviation is the one reported
    // when both are bad. Null pointers and marked statistics are skipped.
    for (const Telement* e : statistics)
        if (const int k = e && !e->marked ? nonfinite(*e) : 0) return refusal(k, "has, as its mean or deviation,");
    for (const Tnode* set : sets)
        if (set)
            for (const Telement& e : set->instances)
                if (const int k = nonfinite(e)) return refusal(k, "holds");
    return std::nullopt;
}

void splitpruneset(Tnode& train, Pnode& prune, int percent) {
    prune = newset();
    // The clamp rules out division by zero and keeps the step at 2 or more. Whole division makes
    // the share coarse: 34 to 50 percent all give step 2, so half the instances move.
    const int step = 100 / std::clamp(percent, kMinprunepercent, kMaxprunepercent);
    std::vector<Telement> kept;
    kept.reserve(train.instances.size());
    // Flagged positions m * step + (m mod step) + 1 grow with m, so one walk
    // with the next flagged position in hand serves.
    std::int64_t m = 0;
    std::int64_t flagged = 1;
    std::int64_t position = 0;
    for (Telement& e : train.instances) {
        ++position;
        if (position == flagged) {
            addinstance(*prune, std::move(e));
            ++m;
            // With step 3 the flagged positions are 1, 5, 9, then 10, 14, 18. The first instance
            // is therefore taken from any set that is not empty, and a set of one instance leaves
            // the training set empty.
            flagged = m * step + m % step + 1;
        } else {
            kept.push_back(std::move(e));
        }
    }
    // The old list holds only moved-from instances by now; the kept ones replace it in their
    // former order.
    train.instances = std::move(kept);
}

std::vector<double> computeclassweights(const Tnode& train, const TData& data, bool withratio) {
    std::vector<double> weights(at(data.classcount) + 1, 1.0);
    if (!withratio || data.classfeature < 1) return weights;
    std::vector<std::int32_t> counts(at(data.classcount) + 1, 0);
    for (const Telement& e : train.instances) {
        // Class texts without a class number of at least 1 are not counted. The class position
        // must match the rows' current layout, which onehotsets keeps in step.
        const int c = data.classindex(e.features[at(data.classfeature)].text);
        if (c >= 1) ++counts[at(c)];
    }
    const int largest = maxindex(counts);
    // Counts of 50, 20 and 0 give weights 1.0, 2.5 and 1.0: a class without instances keeps its
    // initial weight, which also avoids dividing by zero.
    for (int c = 1; c <= data.classcount; ++c)
        if (counts[at(c)] != 0) weights[at(c)] = static_cast<double>(counts[at(largest)]) / counts[at(c)];
    return weights;
}

}  // namespace varno
