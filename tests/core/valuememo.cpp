#include "core/tree/valuememo.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <unordered_set>
#include <vector>

#include "core/tree/classify.h"
#include "core/tree/cutsearch.h"
#include "core/tree/featurekeys.h"
#include "core/tree/impurity.h"
#include "platform/numbertext.h"

namespace varno {
namespace {

// Feature 1 Real, feature 2 Integer, feature 3 String, feature 4 the class.
TData definition() {
    TData data;
    data.classes = {"a", "b"};
    data.featurecount = 4;
    data.classfeature = 4;
    data.featuredefs.assign(5, {});
    data.featuredefs[1].kind = Real;
    data.featuredefs[2].kind = Integer;
    data.featuredefs[3].kind = String;
    data.featuredefs[4].kind = ClassDef;
    return data;
}

Telement instance(double real, int integer) {
    Telement e;
    e.features.resize(5);
    e.features[1].kind = Real;
    e.features[1].realvalue = real;
    e.features[2].kind = Integer;
    e.features[2].intvalue = integer;
    e.features[3].text = "x";
    e.features[4].kind = ClassDef;
    e.features[4].text = "a";
    return e;
}

// The value list as the texts give it: each value's text (15 significant
// digits, or the integer), once, in first-seen order, read back.
std::vector<double> fromtexts(const Tnode& set, int k) {
    std::vector<double> numbers;
    std::unordered_set<std::string> seen;
    for (const Telement& e : set.instances) {
        const Tfeature& f = e.features[static_cast<std::size_t>(k)];
        const std::string text = f.kind == Real ? formatgeneral(f.realvalue, 15) : formatint(f.intvalue);
        if (seen.insert(text).second) numbers.push_back(*parsereal(text));
    }
    return numbers;
}

void expectsame(std::optional<std::span<const double>> numbers, const std::vector<double>& expected) {
    ASSERT_TRUE(numbers.has_value());
    ASSERT_EQ(numbers->size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(std::signbit((*numbers)[i]), std::signbit(expected[i])) << i;
        EXPECT_EQ((*numbers)[i], expected[i]) << i;
    }
}

// Values whose texts round them (0.1 + 0.2 and 0.3 share the text "0.3"),
// both zeros (one text "0"), tiny, huge and repeated values: the memo's
// lists are the texts' lists, and its keys the instances' values, for the
// whole set and for part of it after instances have moved into another set.
TEST(Valuememo, ListsTheNumbersOfTheTextsInFirstSeenOrder) {
    setdecimalseparator('.');
    const TData data = definition();
    const std::vector<double> reals = {0.1 + 0.2, 2.5,   -0.0,  1.0 / 3.0, 0.3, 0.0, 1e-20, 123456789012345678.0,
                                       2.5,       -7.25, 1e300, 0.1 + 0.2, 4.0, 123456789012345677.0, 1e-20};
    Pnode set = newset();
    for (std::size_t i = 0; i < reals.size(); ++i)
        addinstance(*set, instance(reals[i], static_cast<int>(i % 4) * 3 - 4));
    Tvaluememo memo;
    memo.build(*set, data);
    ASSERT_TRUE(memo.look(*set));
    expectsame(memo.numbers(1), fromtexts(*set, 1));
    expectsame(memo.numbers(2), fromtexts(*set, 2));
    EXPECT_FALSE(memo.numbers(3).has_value());
    EXPECT_FALSE(memo.numbers(4).has_value());

    Pnode part = newset();
    for (std::size_t i = reals.size(); i-- > 0;)
        if (i % 3 != 1) {
            addinstance(*part, std::move(set->instances[i]));
            set->instances.erase(set->instances.begin() + static_cast<std::ptrdiff_t>(i));
        }
    ASSERT_TRUE(memo.look(*part));
    expectsame(memo.numbers(1), fromtexts(*part, 1));
    expectsame(memo.numbers(2), fromtexts(*part, 2));
    for (const int k : {1, 2}) {
        std::vector<double> values;
        for (const Telement& e : part->instances) values.push_back(featurevalue(e, k));
        expectsame(memo.keys(k), values);
    }
    ASSERT_TRUE(memo.look(*set));
    expectsame(memo.numbers(1), fromtexts(*set, 1));
}

// Values read from decimals of 1 to 17 significant digits, with neighbours
// a unit in the last place away, over magnitudes from 1e-12 to 1e20, either
// sign, and values on powers of ten: the memo's numbers are those their
// 15-digit texts read back as, bit for bit.
TEST(Valuememo, NumbersOfValuesOfEveryLengthAreThoseOfTheirTexts) {
    setdecimalseparator('.');
    const TData data = definition();
    std::mt19937_64 random(8086);
    Pnode set = newset();
    for (int i = 0; i < 4000; ++i) {
        const int digits = 1 + static_cast<int>(random() % 17);
        std::string text = std::to_string(1 + random() % 9);
        for (int d = 1; d < digits; ++d) text += static_cast<char>('0' + random() % 10);
        text += "e" + std::to_string(static_cast<int>(random() % 33) - 12 - digits);
        double value = *parsereal(text);
        if (random() % 4 == 0) value = std::nextafter(value, random() % 2 == 0 ? 0.0 : 1e300);
        if (random() % 2 == 0) value = -value;
        addinstance(*set, instance(value, 0));
    }
    for (int e = -12; e <= 20; ++e)
        for (const double v : {std::pow(10.0, e), std::nextafter(std::pow(10.0, e), 0.0)}) addinstance(*set, instance(v, 0));
    Tvaluememo memo;
    memo.build(*set, data);
    ASSERT_TRUE(memo.look(*set));
    expectsame(memo.numbers(1), fromtexts(*set, 1));
}

// A copy of a learned instance, or a set the memo never learned, is left to
// the texts; so is a feature with a value that is not finite.
TEST(Valuememo, LeavesWhatItDoesNotKnowToTheTexts) {
    const TData data = definition();
    Pnode set = newset();
    addinstance(*set, instance(1.5, 1));
    addinstance(*set, instance(std::numeric_limits<double>::infinity(), 2));
    Tvaluememo memo;
    EXPECT_FALSE(memo.look(*set));
    memo.build(*set, data);
    ASSERT_TRUE(memo.look(*set));
    EXPECT_FALSE(memo.numbers(1).has_value());
    expectsame(memo.numbers(2), {1.0, 2.0});

    Pnode copy;
    copyset(*set, copy, true);
    EXPECT_FALSE(memo.look(*copy));
    memo.clear();
    EXPECT_FALSE(memo.look(*set));
}

// The run's curve copies share the training set's rows; the memo still
// knows the set it learned, and not the copy.
TEST(Valuememo, KnowsTheSetBesideACopySharingItsRows) {
    const TData data = definition();
    Pnode set = newset();
    for (int i = 0; i < 6; ++i) addinstance(*set, instance(0.5 * i, 6 - i));
    Pnode copy;
    copyset(*set, copy, true);
    Tvaluememo memo;
    memo.build(*set, data);
    ASSERT_TRUE(memo.look(*set));
    expectsame(memo.numbers(1), fromtexts(*set, 1));
    EXPECT_FALSE(memo.look(*copy));
    for (const Telement& e : set->instances) EXPECT_TRUE(e.features.shared());
}

std::vector<std::uint64_t> bitsof(const std::vector<double>& v) {
    std::vector<std::uint64_t> bits;
    for (const double x : v) bits.push_back(std::bit_cast<std::uint64_t>(x));
    return bits;
}

// The search over the set's instances and its value list from the texts
// against the search from the memo's sorted orders, for one to three cuts.
void expectsamecuts(Tvaluememo& memo, const Tnode& set, const std::vector<int>& classes, int classcount,
                    int criterion, const std::vector<double>& weights) {
    ASSERT_TRUE(memo.look(set));
    memo.setclasses(classes);
    const auto input = memo.cuts(1, classcount);
    ASSERT_TRUE(input.has_value());
    std::vector<double> keys;
    for (const Telement& e : set.instances) keys.push_back(featurevalue(e, 1));
    const std::vector<double> list = fromtexts(set, 1);
    const Tcutsearch reference(keys, classes, list, weights, classcount, criterion);

    const Tcutchoice one = bestsinglecut(input->histogram, input->ascending, weights, criterion);
    const Tcutchoice expected = reference.enumerated(1);
    EXPECT_EQ(std::bit_cast<std::uint64_t>(one.merit), std::bit_cast<std::uint64_t>(expected.merit));
    EXPECT_EQ(bitsof(one.cuts), bitsof(expected.cuts));
    if (expected.found()) {
        // A caller that wants only merits below some value gets the best cut
        // whenever it lies below, and otherwise nothing below it.
        const Tcutchoice wanted = bestsinglecut(input->histogram, input->ascending, weights, criterion,
                                                std::nextafter(expected.merit, 200.0));
        EXPECT_EQ(std::bit_cast<std::uint64_t>(wanted.merit), std::bit_cast<std::uint64_t>(expected.merit));
        EXPECT_EQ(bitsof(wanted.cuts), bitsof(expected.cuts));
        const Tcutchoice unwanted =
            bestsinglecut(input->histogram, input->ascending, weights, criterion, expected.merit);
        EXPECT_TRUE(!unwanted.found() || unwanted.merit >= expected.merit);
        // No single cut lies below the lower bound by more than the slack.
        const Tmeritestimate estimate(set.instances.size(), classcount, weights, criterion);
        if (const auto lowest = memo.lowestsinglecut(1, classcount, estimate)) {
            EXPECT_LE(*lowest, expected.merit + kMeritslack);
        }
    }

    std::vector<Tcutcandidate> listorder(input->ascending.begin(), input->ascending.end());
    std::sort(listorder.begin(), listorder.end(),
              [](const Tcutcandidate& a, const Tcutcandidate& b) { return a.position < b.position; });
    ASSERT_EQ(listorder.size(), list.size());
    for (std::size_t i = 0; i < list.size(); ++i) EXPECT_EQ(listorder[i].value, list[i]) << i;
    const Tcutsearch sorted(input->histogram, listorder, weights, criterion, 3);
    for (int m = 2; m <= 3; ++m) {
        const Tcutchoice want = reference.enumerated(m);
        for (const Tcutchoice& got : {sorted.enumerated(m), sorted.best(m)}) {
            EXPECT_EQ(std::bit_cast<std::uint64_t>(got.merit), std::bit_cast<std::uint64_t>(want.merit)) << m;
            EXPECT_EQ(bitsof(got.cuts), bitsof(want.cuts)) << m;
        }
    }
}

// Random nodes full of repeated values, values closer than 0.0001, unknown
// classes and weighted classes: the histogram and value-list entries the
// memo reads from its sorted orders give the best cuts the instances' keys
// and the texts' list give, bit for bit, for the grown set and, after a
// split, for each child, whatever instances the node keeps. A set that is
// no segment the memo made is left to the other ways.
TEST(Valuememo, SortedOrdersGiveTheCutsOfTheInstances) {
    setdecimalseparator('.');
    const TData data = definition();
    std::mt19937 random(6876);
    const auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    static const double offsets[] = {0.0, 0.00003, 0.00005, 0.0001, 0.00015, -0.00005, 0.5, 0.1 + 0.2 - 0.3};
    static const double ratios[] = {1.0, 0.3, 1.7, 7.0 / 3.0, 2.5};
    for (int round = 0; round < 300; ++round) {
        const int classcount = 2 + pick(3);
        const int criterion = pick(3);
        std::vector<double> weights(static_cast<std::size_t>(classcount) + 1, 1.0);
        if (pick(2) == 0)
            for (int c = 1; c <= classcount; ++c) weights[static_cast<std::size_t>(c)] = ratios[pick(5)];
        Pnode set = newset();
        std::vector<int> classes;
        const int n = 1 + pick(40);
        for (int i = 0; i < n; ++i) {
            addinstance(*set, instance(pick(7) - 3 + offsets[pick(8)], 0));
            classes.push_back(pick(10) == 0 ? -1 : 1 + pick(classcount));
        }
        Tvaluememo memo;
        memo.build(*set, data);
        const std::string what = "round " + std::to_string(round);
        SCOPED_TRACE(what);
        expectsamecuts(memo, *set, classes, classcount, criterion, weights);

        // Two or three children; some instances stay with the node.
        const int children = 2 + pick(2);
        std::vector<std::vector<int>> childclasses(static_cast<std::size_t>(children));
        std::vector<Telement> kept;
        std::vector<int> keptclasses;
        for (int c = 0; c < children; ++c) set->children.push_back(newset());
        for (std::size_t i = 0; i < set->instances.size(); ++i) {
            const int into = pick(children + 1) - 1;
            if (into < 0) {
                kept.push_back(std::move(set->instances[i]));
                keptclasses.push_back(classes[i]);
            } else {
                set->children[static_cast<std::size_t>(into)]->instances.push_back(std::move(set->instances[i]));
                childclasses[static_cast<std::size_t>(into)].push_back(classes[i]);
            }
        }
        set->instances = std::move(kept);
        memo.split(*set);
        for (int c = 0; c < children; ++c) {
            const Tnode& child = *set->children[static_cast<std::size_t>(c)];
            if (child.instances.empty()) continue;
            expectsamecuts(memo, child, childclasses[static_cast<std::size_t>(c)], classcount, criterion, weights);
        }
        if (!set->instances.empty()) {
            ASSERT_TRUE(memo.look(*set));
            memo.setclasses(keptclasses);
            EXPECT_FALSE(memo.cuts(1, classcount).has_value());
        }
    }
}

// Texts alike but for letter case, "?" and many distinct texts: each
// instance's part from the learned texts is the part distinctvalues gives
// it, and its class the one instanceclass gives, for the grown set and for
// parts of it after instances have moved.
TEST(Valuememo, PlacesOfTheTextsAreThoseOfTheTally) {
    const TData data = definition();
    std::mt19937 random(2024);
    const auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    static const char* const texts[] = {"red", "Red", "RED", "?", "blue", "bLue", "x", "X1", "x1", ""};
    for (int round = 0; round < 60; ++round) {
        Pnode set = newset();
        const int n = 1 + pick(200);
        const bool many = pick(2) == 0;   // past the few the tally looks along
        for (int i = 0; i < n; ++i) {
            Telement e = instance(0.0, 0);
            e.features[3].text = many ? "t" + std::to_string(pick(40)) + (pick(2) == 0 ? "a" : "A") : texts[pick(10)];
            e.features[4].text = texts[pick(10)][0] == 'b' ? "B" : pick(4) == 0 ? "c" : "a";
            addinstance(*set, std::move(e));
        }
        Tvaluememo memo;
        memo.build(*set, data);
        const auto same = [&](const Tnode& node) {
            ASSERT_TRUE(memo.look(node));
            std::vector<std::int32_t> expected, got;
            const std::vector<std::string> values = distinctvalues(node, 3, expected);
            const std::optional<int> parts = memo.places(3, got);
            ASSERT_TRUE(parts.has_value());
            EXPECT_EQ(*parts, static_cast<int>(values.size()));
            EXPECT_EQ(got, expected);
            std::vector<int> classes;
            for (const Telement& e : node.instances) classes.push_back(instanceclass(e, data));
            EXPECT_EQ(memo.classesoflook(), classes);
        };
        same(*set);
        Pnode part = newset();
        for (std::size_t i = set->instances.size(); i-- > 0;)
            if (pick(3) == 0) {
                addinstance(*part, std::move(set->instances[i]));
                set->instances.erase(set->instances.begin() + static_cast<std::ptrdiff_t>(i));
            }
        if (!part->instances.empty()) same(*part);
        if (!set->instances.empty()) same(*set);
        std::vector<std::int32_t> none;
        EXPECT_FALSE(memo.places(1, none).has_value());   // a Real feature
    }
}

// Class texts alike but for letter case, texts of no class and classes that
// tie: after a split, each child's majority from the classes read when the
// growth started is the one its texts give, through further splits and
// whatever instances the node keeps. A split whose child holds an instance
// the memo does not know gives no child a part.
TEST(Valuememo, MajorityOfAChildIsThatOfItsTexts) {
    TData data = definition();
    data.classes = {"a", "b", "c"};
    std::mt19937 random(4417);
    const auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    static const char* const classtexts[] = {"a", "A", "b", "c", "C", "?", "z"};
    for (int round = 0; round < 80; ++round) {
        SCOPED_TRACE(round);
        Pnode set = newset();
        const int n = 1 + pick(60);
        for (int i = 0; i < n; ++i) {
            Telement e = instance(pick(5), pick(3));
            e.features[4].text = classtexts[pick(7)];
            addinstance(*set, std::move(e));
        }
        Tvaluememo memo;
        memo.build(*set, data);
        ASSERT_TRUE(memo.majorityclass(*set, 3).has_value());
        EXPECT_EQ(*memo.majorityclass(*set, 3), data.majorityclass(*set));
        Tnode* node = set.get();
        for (int depth = 0; depth < 3 && !node->instances.empty(); ++depth) {
            const int children = 1 + pick(3);
            for (int c = 0; c < children; ++c) node->children.push_back(newset());
            std::vector<Telement> kept;
            for (Telement& e : node->instances) {
                const int into = pick(children + 1) - 1;
                if (into < 0)
                    kept.push_back(std::move(e));
                else
                    node->children[static_cast<std::size_t>(into)]->instances.push_back(std::move(e));
            }
            node->instances = std::move(kept);
            const bool foreign = pick(8) == 0;
            if (foreign) node->children.back()->instances.push_back(instance(1.0, 1));
            EXPECT_EQ(memo.split(*node), !foreign);
            for (const Pnode& child : node->children) {
                if (foreign) continue;
                const std::optional<int> majority = memo.majorityclass(*child, 3);
                ASSERT_TRUE(majority.has_value());
                EXPECT_EQ(*majority, data.majorityclass(*child));
            }
            if (foreign) break;
            node = node->children[static_cast<std::size_t>(pick(children))].get();
        }
        Tnode other;
        EXPECT_FALSE(memo.majorityclass(other, 3).has_value());
    }
}

// Where every division of the sorted values is a cut (values 1 apart), the
// lower bound on a single cut's merit is the best cut's merit within the
// slack, on large nodes too; it is given only for information gain with
// unweighted classes and values within the bounds.
TEST(Valuememo, LowerBoundOfASingleCutIsTheBestCut) {
    setdecimalseparator('.');
    const TData data = definition();
    std::mt19937 random(417);
    for (const int n : {2, 50, 3000}) {
        for (const int classcount : {2, 3, 4}) {
            Pnode set = newset();
            std::vector<int> classes;
            for (int i = 0; i < n; ++i) {
                const int value = static_cast<int>(random() % 1000U);
                addinstance(*set, instance(value, 0));
                // The class leans on the value, so the best cut is a clear one.
                const auto lean = static_cast<unsigned>(value * classcount / 1000);
                classes.push_back(random() % 3U == 0 ? 1 + static_cast<int>(random() % static_cast<unsigned>(classcount))
                                                     : 1 + static_cast<int>(lean));
            }
            const std::vector<double> weights(static_cast<std::size_t>(classcount) + 1, 1.0);
            Tvaluememo memo;
            memo.build(*set, data);
            ASSERT_TRUE(memo.look(*set));
            memo.setclasses(classes);
            const auto input = memo.cuts(1, classcount);
            ASSERT_TRUE(input.has_value());
            const Tcutchoice best = bestsinglecut(input->histogram, input->ascending, weights, InformationGain);
            const auto lowest =
                memo.lowestsinglecut(1, classcount, Tmeritestimate(set->instances.size(), classcount, weights, 0));
            ASSERT_TRUE(lowest.has_value());
            EXPECT_NEAR(*lowest, best.merit, kMeritslack) << n << " " << classcount;

            std::vector<double> weighted = weights;
            weighted[1] = 2.0;
            EXPECT_FALSE(memo.lowestsinglecut(1, classcount, Tmeritestimate(n, classcount, weighted, 0)));
            EXPECT_FALSE(memo.lowestsinglecut(1, classcount, Tmeritestimate(n, classcount, weights, GiniIndex)));
        }
    }
    Pnode far = newset();
    addinstance(*far, instance(1.0, 0));
    addinstance(*far, instance(3e9, 0));
    Tvaluememo memo;
    memo.build(*far, data);
    ASSERT_TRUE(memo.look(*far));
    memo.setclasses(std::vector<int>{1, 2});
    const std::vector<double> weights(3, 1.0);
    EXPECT_FALSE(memo.lowestsinglecut(1, 2, Tmeritestimate(2, 2, weights, InformationGain)));
    EXPECT_TRUE(memo.lowestsinglecut(2, 2, Tmeritestimate(2, 2, weights, InformationGain)));
}

// Random nodes of few or many values, long runs of one class, unknown
// classes and values shared by several classes: the bound is the lowest
// estimate over every division of the sorted values within rounding, and
// never below it.
TEST(Valuememo, BoundPassingOverRunsOfOneClassIsTheLowestOverEveryDivision) {
    setdecimalseparator('.');
    const TData data = definition();
    std::mt19937 random(2718);
    const auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    for (int round = 0; round < 400; ++round) {
        SCOPED_TRACE(round);
        const int classcount = 2 + pick(3);
        const int n = 1 + pick(400);
        const int spread = 1 + pick(2 * n);
        const int runs = 1 + pick(8);   // the class follows the value in so many bands
        Pnode set = newset();
        std::vector<int> classes;
        std::vector<std::pair<int, int>> rows;   // value, class
        for (int i = 0; i < n; ++i) {
            const int value = pick(spread);
            const int band = value * runs / spread;
            const int c = pick(15) == 0 ? -1 : pick(10) == 0 ? 1 + pick(classcount) : 1 + band % classcount;
            addinstance(*set, instance(value, 0));
            classes.push_back(c);
            rows.emplace_back(value, c);
        }
        const std::vector<double> weights(static_cast<std::size_t>(classcount) + 1, 1.0);
        const Tmeritestimate estimate(set->instances.size(), classcount, weights, InformationGain);
        Tvaluememo memo;
        memo.build(*set, data);
        ASSERT_TRUE(memo.look(*set));
        memo.setclasses(classes);
        const auto bound = memo.lowestsinglecut(1, classcount, estimate);
        ASSERT_TRUE(bound.has_value());

        // Every division: below each distinct value and above all.
        std::sort(rows.begin(), rows.end());
        std::vector<std::int64_t> below(static_cast<std::size_t>(classcount), 0), above = below;
        std::int64_t total = 0;
        for (const auto& [value, c] : rows)
            if (c >= 1) ++above[static_cast<std::size_t>(c - 1)], ++total;
        if (total == 0) continue;
        double lowest = estimate.scaledtwoparts(below.data(), above.data(), 0, total);
        std::int64_t under = 0;
        int previous = -1;
        for (std::size_t i = 0; i < rows.size(); ++i) {
            if (rows[i].second < 1) continue;
            if (under > 0 && previous < rows[i].first)
                lowest = std::min(lowest, estimate.scaledtwoparts(below.data(), above.data(), under, total - under));
            previous = rows[i].first;
            ++below[static_cast<std::size_t>(rows[i].second - 1)];
            --above[static_cast<std::size_t>(rows[i].second - 1)];
            ++under;
        }
        lowest = std::min(lowest, estimate.scaledtwoparts(below.data(), above.data(), under, total - under));
        lowest /= static_cast<double>(total);
        EXPECT_GE(*bound, lowest);
        EXPECT_NEAR(*bound, lowest, 1e-12);
    }
}

}  // namespace
}  // namespace varno
