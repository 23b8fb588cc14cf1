#include "core/tree/cutsearch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "core/tree/impurity.h"
#include "platform/numbertext.h"
#include "tests/support/cutfeature.h"

namespace varno {
namespace {

using testing::describe;
using testing::drawweights;
using testing::kNearoffsets;
using testing::searchof;
using testing::Tfeatureset;

struct Tliteral {
    Tcutchoice choice;
    std::vector<std::vector<int>> scored;   // the tuples in the order scored
};

// The search word for word: an odometer over the value list whose first
// position turns fastest, scoring the starting tuple and every ordered tuple
// by one pass over the instances.
Tliteral literalcuts(const Tfeatureset& s, int m) {
    Tliteral out;
    std::vector<int> entries;   // the list entries that hold a number
    for (std::size_t i = 0; i < s.values.size(); ++i)
        if (!std::isnan(s.values[i])) entries.push_back(static_cast<int>(i));
    const int count = static_cast<int>(entries.size());
    if (m < 1 || count == 0) return out;
    const auto value = [&](int p) { return s.values[static_cast<std::size_t>(entries[static_cast<std::size_t>(p)])]; };
    std::vector<int> p(static_cast<std::size_t>(m) + 1, 0);
    double best = 100.0;
    for (;;) {
        std::vector<double> b(static_cast<std::size_t>(m) + 2);
        b[0] = -2147483647;
        for (int j = 1; j <= m; ++j) b[static_cast<std::size_t>(j)] = value(p[static_cast<std::size_t>(j)]);
        b[static_cast<std::size_t>(m) + 1] = 2147483647;
        Tcounttable table(m + 1, s.classcount);
        for (std::size_t i = 0; i < s.keys.size(); ++i) {
            const double v = s.keys[i];
            for (int j = 1; j <= m + 1; ++j)
                if (b[static_cast<std::size_t>(j) - 1] < v && v < b[static_cast<std::size_t>(j)] + 0.0001) {
                    table.add(j, s.classes[i]);
                    break;
                }
        }
        out.scored.emplace_back(p.begin() + 1, p.end());
        const double merit = varno::merit(table, s.weights, s.criterion, m + 1);
        if (merit < best) {
            best = merit;
            out.choice.merit = merit;
            out.choice.cuts = b;
            out.choice.positions.clear();
            for (int j = 1; j <= m; ++j) out.choice.positions.push_back(entries[static_cast<std::size_t>(p[static_cast<std::size_t>(j)])]);
        }
        int i = 1;
        bool finished = false;
        for (;;) {
            if (++p[static_cast<std::size_t>(i)] == count) {
                p[static_cast<std::size_t>(i)] = 0;
                if (++i == m + 1) {
                    finished = true;
                    break;
                }
                continue;
            }
            bool ordered = true;
            for (int j = 1; j < m; ++j)
                if (!(value(p[static_cast<std::size_t>(j)]) <= value(p[static_cast<std::size_t>(j) + 1]))) ordered = false;
            if (ordered) break;
        }
        if (finished) break;
    }
    return out;
}

std::vector<std::uint64_t> bitsof(const std::vector<double>& v) {
    std::vector<std::uint64_t> bits;
    for (const double x : v) bits.push_back(std::bit_cast<std::uint64_t>(x));
    return bits;
}

void expectsame(const Tcutchoice& expected, const Tcutchoice& actual, const std::string& what) {
    EXPECT_EQ(std::bit_cast<std::uint64_t>(expected.merit), std::bit_cast<std::uint64_t>(actual.merit))
        << what << "\nmerit " << expected.merit << " against " << actual.merit;
    EXPECT_EQ(bitsof(expected.cuts), bitsof(actual.cuts)) << what;
    EXPECT_EQ(expected.positions, actual.positions) << what;
}

// The value list the tree learner builds: each key's 15-digit text, once, in
// first-seen order, read back as a number.
std::vector<double> valuelistof(const std::vector<double>& keys) {
    std::vector<std::string> texts;
    for (const double k : keys) {
        const std::string t = formatgeneral(k, 15);
        if (std::find(texts.begin(), texts.end(), t) == texts.end()) texts.push_back(t);
    }
    return listvalues(texts);
}

// Small sets full of repeated values, values closer than 0.0001, ties and,
// now and then, values beyond the bounds.
Tfeatureset randomset(std::mt19937& random, int maxdistinct) {
    const auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    Tfeatureset s;
    s.classcount = 2 + pick(5);
    s.criterion = pick(3);
    std::vector<double> pool;
    const int distinct = 1 + pick(maxdistinct);
    const bool wide = pick(12) == 0;
    static const double extremes[] = {-2147483647.0, -2147483648.0, 2147483647.0, 2147483647.00005, -3e9, 3e9};
    while (static_cast<int>(pool.size()) < distinct) {
        double v = pick(7) - 3 + kNearoffsets[pick(7)];
        if (wide && pick(3) == 0) v = extremes[pick(6)];
        pool.push_back(v);
    }
    const int n = pick(28);
    for (int i = 0; i < n; ++i) {
        s.keys.push_back(pool[static_cast<std::size_t>(pick(static_cast<int>(pool.size())))]);
        s.classes.push_back(pick(10) == 0 ? -1 : 1 + pick(s.classcount));
    }
    s.values = valuelistof(s.keys);
    if (pick(6) == 0) s.values.push_back(pick(7) - 3 + kNearoffsets[pick(7)]);
    if (pick(10) == 0) s.values.insert(s.values.begin() + pick(static_cast<int>(s.values.size()) + 1),
                                       std::numeric_limits<double>::quiet_NaN());
    static const double ratios[] = {1.0, 0.3, 1.7, 7.0 / 3.0, 1.0 / 3.0, 2.5, 1.1};
    drawweights(s, random, ratios);
    return s;
}

TEST(Cutsearch, BothWaysMatchTheLiteralSearch) {
    std::mt19937 random(6876);
    const int maxdistinct[] = {0, 18, 12, 9, 7, 6};
    for (int m = 1; m <= 5; ++m)
        for (int round = 0; round < 1000; ++round) {
            const Tfeatureset s = randomset(random, maxdistinct[m]);
            const Tcutsearch search = searchof(s);
            const Tliteral literal = literalcuts(s, m);
            const std::string what = describe(s, m);
            expectsame(literal.choice, search.enumerated(m), "enumerated\n" + what);
            expectsame(literal.choice, search.programmed(m), "programmed\n" + what);
            expectsame(literal.choice, search.best(m), "best\n" + what);
            EXPECT_EQ(search.scoredcount(m), static_cast<double>(literal.scored.size())) << what;
            if (HasFailure()) return;
        }
}

// Sets too large for the literal search, with the ties that make the
// programme's work hard: separable classes (so spare cuts may go anywhere in
// a pure run), repeated blocks of classes, values that all hold the same mix
// of classes, weights that are not whole numbers.
TEST(Cutsearch, ProgrammeMatchesEnumerationOnLargerSets) {
    std::mt19937 random(1234);
    const auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    for (int round = 0; round < 60; ++round) {
        Tfeatureset s;
        s.classcount = 2 + pick(3);
        s.criterion = round % 3;
        const int m = 2 + pick(3);
        const int distinct = m == 2 ? 60 + pick(60) : m == 3 ? 20 + pick(20) : 10 + pick(8);
        const int layout = pick(4);
        for (int i = 0; i < 4 * distinct; ++i) {
            const int v = layout == 3 ? i / s.classcount : pick(distinct);
            s.keys.push_back(v * 0.25 + (pick(4) == 0 ? 0.00005 : 0.0));
            int c = 1 + pick(s.classcount);
            if (layout == 0) c = 1 + v * s.classcount / distinct;
            if (layout == 1) c = 1 + (v / 3) % s.classcount;
            if (layout == 3) c = 1 + i % s.classcount;   // every value holds each class once: all merits tie
            s.classes.push_back(c);
        }
        s.values = valuelistof(s.keys);
        s.weights.assign(static_cast<std::size_t>(s.classcount) + 1, 1.0);
        if (pick(2) == 0)
            for (int c = 1; c <= s.classcount; ++c) s.weights[static_cast<std::size_t>(c)] = 1.0 + pick(5) / 3.0;
        const Tcutsearch search = searchof(s);
        expectsame(search.enumerated(m), search.programmed(m), describe(s, m));
        if (HasFailure()) return;
    }
}

// Nodes of long runs of one class, where most bounds of the programme lie
// inside runs and their ways are weighed as an end's would be: with every
// class weighing 1 (where that holds), runs broken by a key of mixed
// classes or by keys 0.00005 apart, runs of the same class on both sides of
// such a break, and classes that repeat so that several partitions tie (a
// cut to spare moves freely inside a run), in a list of shuffled order so
// that the first of tied choices may cut inside a run, the programme gives
// the enumeration's choice to the last bit, up to five cuts.
TEST(Cutsearch, ProgrammeMatchesEnumerationWhereMostBoundsLieInRuns) {
    std::mt19937 random(7515);
    const auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    for (int round = 0; round < 1000; ++round) {
        Tfeatureset s;
        s.classcount = 2 + pick(3);
        s.criterion = InformationGain;
        const int m = 2 + pick(4);
        const int distinct = m <= 3 ? 16 + pick(14) : 9 + pick(5);
        // Runs of 1 to 6 values, each of one class (often the last run's).
        int run = 0, c = 1;
        for (int v = 0; v < distinct; ++v) {
            if (run == 0) {
                run = 1 + pick(6);
                if (pick(3) != 0) c = 1 + pick(s.classcount);
            }
            --run;
            const double key = v * 0.25 + (pick(5) == 0 ? 0.00005 : 0.0);
            for (int copies = 1 + pick(3); copies > 0; --copies) {
                s.keys.push_back(key);
                s.classes.push_back(pick(12) == 0 ? 1 + pick(s.classcount) : c);
            }
        }
        // The list in the order the shuffled instances show the values.
        for (std::size_t i = s.keys.size(); i > 1; --i) {
            const auto j = static_cast<std::size_t>(pick(static_cast<int>(i)));
            std::swap(s.keys[i - 1], s.keys[j]);
            std::swap(s.classes[i - 1], s.classes[j]);
        }
        s.values = valuelistof(s.keys);
        s.weights.assign(static_cast<std::size_t>(s.classcount) + 1, 1.0);
        if (pick(8) == 0) s.weights[1] = 2.0;
        const Tcutsearch search = searchof(s);
        expectsame(search.enumerated(m), search.programmed(m), describe(s, m));
        if (HasFailure()) return;
    }
}

// The usable entries of a set's value list in ascending order of value,
// each with its reaches over the set's histogram and its list entry as its
// position, as a caller holding sorted orders gives them.
std::vector<Tcutcandidate> ascendingentries(const Tfeatureset& s, const Tkeyhistogram& histogram) {
    std::vector<Tcutcandidate> entries;
    for (std::size_t i = 0; i < s.values.size(); ++i) {
        const double v = s.values[i];
        if (!std::isnan(v)) entries.push_back({static_cast<int>(i), v, histogram.below(v + 0.0001), histogram.atmost(v)});
    }
    std::stable_sort(entries.begin(), entries.end(),
                     [](const Tcutcandidate& a, const Tcutcandidate& b) { return a.value < b.value; });
    return entries;
}

// The search from a histogram the caller keeps and the entries in ascending
// order reads that order as it comes (and sorts it where it is none): every
// way, the choice of way, the count of tuples and the passes' floors are
// those of the search from the keys and the list, bit for bit, on sets full
// of ties, near values, repeated and unusable list entries and values beyond
// the bounds, in the given order and in one broken by a swap.
TEST(Cutsearch, AscendingEntriesGiveTheSearchOfTheList) {
    std::mt19937 random(5318);
    const auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    for (int round = 0; round < 3000; ++round) {
        const Tfeatureset s = randomset(random, round % 3 == 0 ? 40 : 14);
        const int most = 1 + pick(4);
        const Tcutsearch reference = searchof(s, most);
        const Tkeyhistogram histogram(s.keys, s.classes, s.classcount);
        std::vector<Tcutcandidate> entries = ascendingentries(s, histogram);
        const bool swapped = entries.size() >= 2 && pick(4) == 0;
        if (swapped) std::swap(entries[0], entries[static_cast<std::size_t>(pick(static_cast<int>(entries.size()) - 1)) + 1]);
        // The search numbers its entries in list order; the reference by list entry.
        std::vector<int> listentry;
        for (std::size_t i = 0; i < s.values.size(); ++i)
            if (!std::isnan(s.values[i])) listentry.push_back(static_cast<int>(i));
        const Tcutsearch search({histogram, entries}, s.weights, s.criterion, most);
        const std::string what = describe(s, most) + (swapped ? "\nswapped" : "");
        const auto same = [&](const Tcutchoice& expected, Tcutchoice actual, const std::string& way) {
            for (int& p : actual.positions) p = listentry.at(static_cast<std::size_t>(p));
            expectsame(expected, actual, way + "\n" + what);
        };
        reference.makepasses();
        search.makepasses();
        for (int m = 1; m <= most; ++m) {
            EXPECT_EQ(reference.programmes(m), search.programmes(m)) << m << what;
            EXPECT_EQ(reference.scoredcount(m), search.scoredcount(m)) << m << what;
            EXPECT_EQ(std::bit_cast<std::uint64_t>(reference.passfloor(m)), std::bit_cast<std::uint64_t>(search.passfloor(m)))
                << m << what;
            same(reference.enumerated(m), search.enumerated(m), "enumerated");
            same(reference.programmed(m), search.programmed(m), "programmed");
            same(reference.best(m), search.best(m), "best");
        }
        if (HasFailure()) return;
    }
}

// The thread keeps the programme's passes and working room from one search
// to the next. Searches of sets of every size, class count, criterion and
// number of cuts give the same floors and programmed choices, bit for bit,
// made one after another in one order, in the other order, and while
// another search holds its passes.
TEST(Cutsearch, ASearchGivesTheSameWhateverTheThreadSearchedBefore) {
    std::mt19937 random(2741);
    std::vector<Tfeatureset> sets;
    std::vector<int> mosts;
    for (int i = 0; i < 400; ++i) {
        sets.push_back(randomset(random, i % 3 == 0 ? 40 : 12));
        mosts.push_back(1 + static_cast<int>(random() % 5u));
    }
    struct Tfound {
        std::vector<double> floors;
        std::vector<Tcutchoice> choices;
    };
    const auto search = [&](std::size_t i) {
        Tfound found;
        const Tcutsearch search = searchof(sets[i], mosts[i]);
        search.makepasses();
        for (int m = 1; m <= mosts[i]; ++m) {
            found.floors.push_back(search.passfloor(m));
            found.choices.push_back(search.programmed(m));
        }
        return found;
    };
    std::vector<Tfound> alone;
    for (std::size_t i = 0; i < sets.size(); ++i) alone.push_back(search(i));
    // Backwards, the first half beside a search that holds its passes.
    const Tfeatureset& held = sets[0];
    std::optional<Tcutsearch> holder;
    holder.emplace(held.keys, held.classes, held.values, held.weights, held.classcount, held.criterion, 5);
    holder->makepasses();
    for (std::size_t i = sets.size(); i-- > 0;) {
        if (i == sets.size() / 2) holder.reset();
        if (holder) holder->programmed(2);
        const Tfound again = search(i);
        const std::string what = describe(sets[i], mosts[i]);
        ASSERT_EQ(again.choices.size(), alone[i].choices.size());
        for (std::size_t m = 0; m < again.choices.size(); ++m) {
            EXPECT_EQ(std::bit_cast<std::uint64_t>(alone[i].floors[m]), std::bit_cast<std::uint64_t>(again.floors[m]))
                << m + 1 << what;
            expectsame(alone[i].choices[m], again.choices[m], "programmed, " + std::to_string(m + 1) + "\n" + what);
        }
        if (HasFailure()) return;
    }
}

TEST(Cutsearch, ScoresTuplesInOdometerOrder) {
    // Values 5, 3, 4 in first-seen order with two cuts: the second position
    // stays on values not below the first entry, so only (5, 5), (3, 5) and
    // (4, 5) are scored, in this order.
    Tfeatureset s;
    s.keys = {5, 3, 4};
    s.classes = {1, 2, 1};
    s.values = {5, 3, 4};
    s.weights = {0, 1, 1};
    const Tliteral literal = literalcuts(s, 2);
    EXPECT_EQ(literal.scored, (std::vector<std::vector<int>>{{0, 0}, {1, 0}, {2, 0}}));
    EXPECT_EQ(searchof(s).scoredcount(2), 3.0);
    // (3, 5) separates the classes: 3 | 4 | 5 is b | a | a.
    const Tcutchoice choice = searchof(s).best(2);
    EXPECT_EQ(choice.positions, (std::vector<int>{1, 0}));
    EXPECT_EQ(choice.cuts, (std::vector<double>{-2147483647.0, 3.0, 5.0, 2147483647.0}));
    EXPECT_EQ(choice.merit, 0.0);
}

TEST(Cutsearch, WorkedCases) {
    struct Tworked {
        const char* name;
        std::vector<double> keys;
        std::vector<int> classes;
        std::vector<double> values;
        int m;
        std::vector<int> positions;
        double merit;
    };
    const std::vector<Tworked> cases = {
        {"the cut 2 gives two pure parts", {1, 2, 3}, {1, 1, 2}, {1, 2, 3}, 1, {1}, 0.0},
        {"a value 0.00005 above a cut counts below it", {1, 1.00005, 2}, {1, 1, 2}, {1, 1.00005, 2}, 1, {0}, 0.0},
        {"one distinct value: the impurity of the set", {4, 4, 4, 4}, {1, 2, 2, 2}, {4}, 3, {0, 0, 0},
         nodeimpurity(std::vector<int>{1, 2, 2, 2}, 2, std::vector<double>{0, 1, 1}, InformationGain)},
        {"only unknown classes: nothing counted, the first tuple", {1, 2}, {-1, -1}, {1, 2}, 2, {0, 0}, 0.0},
        {"a value list entry that is no number offers no cut", {1, 2, 3}, {1, 1, 2},
         {std::numeric_limits<double>::quiet_NaN(), 1, 2, 3}, 1, {2}, 0.0},
    };
    for (const Tworked& c : cases) {
        Tfeatureset s;
        s.keys = c.keys;
        s.classes = c.classes;
        s.values = c.values;
        s.weights = {0, 1, 1};
        const Tcutsearch search = searchof(s);
        for (const Tcutchoice& choice : {search.enumerated(c.m), search.programmed(c.m), search.best(c.m)}) {
            EXPECT_EQ(choice.positions, c.positions) << c.name;
            EXPECT_EQ(choice.merit, c.merit) << c.name;
            ASSERT_EQ(choice.cuts.size(), c.positions.size() + 2) << c.name;
            EXPECT_EQ(choice.cuts.front(), kLowestbound) << c.name;
            EXPECT_EQ(choice.cuts.back(), kHighestbound) << c.name;
        }
    }
}

TEST(Cutsearch, NoValueOffersNoCut) {
    const std::vector<double> weights = {0, 1, 1};
    const std::vector<double> nan = {std::numeric_limits<double>::quiet_NaN()};
    const std::vector<double> keys = {1, 2};
    const std::vector<int> classes = {1, 2};
    for (const std::vector<double>& values : {std::vector<double>{}, nan}) {
        const Tcutsearch search(keys, classes, values, weights, 2, InformationGain);
        for (int m = 0; m <= 3; ++m)
            for (const Tcutchoice& choice : {search.enumerated(m), search.programmed(m), search.best(m)}) {
                EXPECT_FALSE(choice.found());
                EXPECT_EQ(choice.merit, 100.0);
                EXPECT_TRUE(choice.cuts.empty());
            }
    }
    const Tcutsearch empty({}, {}, {}, weights, 2, InformationGain);
    EXPECT_FALSE(empty.best(2).found());
    // A cut count below 1 offers nothing even with values.
    const Tcutsearch some(keys, classes, keys, weights, 2, InformationGain);
    EXPECT_FALSE(some.best(0).found());
}

TEST(Cutsearch, ValueTextsReadAsNumbers) {
    const std::vector<double> values = listvalues({"2.5", "-1E-5", "7", "x"});
    ASSERT_EQ(values.size(), 4u);
    EXPECT_EQ(values[0], 2.5);
    EXPECT_EQ(values[1], -1e-5);
    EXPECT_EQ(values[2], 7.0);
    EXPECT_TRUE(std::isnan(values[3]));
}

TEST(Cutsearch, OnlyValuesWithinTheBoundsAreProgrammable) {
    const std::vector<double> weights = {0, 1, 1};
    const std::vector<double> keys = {1, 2};
    const std::vector<int> classes = {1, 2};
    EXPECT_TRUE(Tcutsearch(keys, classes, std::vector<double>{-2147483647.0, 2147483647.0}, weights, 2, 0).programmable());
    EXPECT_FALSE(Tcutsearch(keys, classes, std::vector<double>{1, 2147483647.5}, weights, 2, 0).programmable());
    EXPECT_FALSE(Tcutsearch(keys, classes, std::vector<double>{-2147483648.0}, weights, 2, 0).programmable());
}

}  // namespace
}  // namespace varno
