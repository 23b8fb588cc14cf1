/*
 * Exercises instance sets and tree nodes: adding, copying and releasing them, and the centres,
 * spreads, distances and random splits computed over a set. Small builders make features,
 * instances and sets by hand, with entry 0 of each feature list left blank so that features count
 * from 1. The centre and spread tests pass a table of feature kinds beside the set, because that
 * table, not the kind stored in an instance, decides which value is read.
 */
#include "core/data/nodes.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/data/dataset.h"
#include "platform/random.h"

namespace varno {
namespace {

// The kind can be overridden, so text("?", Integer) makes a missing number: the text marks it and
// both number fields are 0.
Tfeature text(const std::string& t, Tfeaturekind kind = String) { return {kind, t, 0.0, 0}; }
Tfeature real(double v) { return {Real, "x", v, 0}; }
Tfeature integer(int v) { return {Integer, "x", 0.0, v}; }

// Features are taken by value so that they can be moved into place behind the blank entry 0. An
// instance of n features has n + 1 entries, and feature k is features[k].
Telement instance(std::vector<Tfeature> features) {
    Telement e;
    e.features.push_back({});
    for (Tfeature& f : features) e.features.push_back(std::move(f));
    return e;
}

// A set of one-feature instances.
Pnode setof(const std::vector<Tfeature>& values) {
    Pnode set = newset();
    for (const Tfeature& v : values) addinstance(*set, instance({v}));
    return set;
}

std::vector<Tfeaturedef> table(std::vector<Tfeaturekind> kinds) {
    std::vector<Tfeaturedef> defs(1);
    for (Tfeaturekind k : kinds) defs.push_back({k, 0.0, 0.0, {}});
    return defs;
}

TEST(Nodes, NewSetIsAnEmptyAllNode) {
    Pnode set = newset();
    EXPECT_EQ(set->label, "All");
    EXPECT_EQ(set->op, ' ');
    EXPECT_EQ(set->feature, 0);
    EXPECT_EQ(set->parent, nullptr);
    EXPECT_TRUE(set->isleaf());
    EXPECT_EQ(countinstances(*set), 0);
}

TEST(Nodes, IndexingIsOneBasedAndNullOutside) {
    Pnode empty = newset();
    EXPECT_EQ(lastinstance(*empty), nullptr);
    EXPECT_EQ(getinstance(*empty, 1), nullptr);

    Pnode set = setof({integer(10), integer(20), integer(30)});
    EXPECT_EQ(countinstances(*set), 3);
    // The smallest int is among the indexes because subtracting 1 from it would overflow, so the
    // range has to be tested before an index is turned into a position. It is written as a
    // difference because 2147483648 does not fit an int.
    for (int i : {0, -1, -2147483647 - 1, 4, 2147483647}) EXPECT_EQ(getinstance(*set, i), nullptr) << i;
    for (int i = 1; i <= 3; ++i) EXPECT_EQ(getinstance(*set, i)->features[1].intvalue, 10 * i);
    EXPECT_EQ(lastinstance(*set)->features[1].intvalue, 30);
}

TEST(Nodes, MovingCopiesNothingAndCopyingOwnsItsFeatures) {
    Pnode from = setof({text("a"), text("b")});
    Pnode to = newset();
    const Tfeature* storage = from->instances[0].features.data();
    // Moving takes the feature list over whole, which the unchanged storage address shows. The
    // emptied instance stays in its set, so from->instances[1] below is still the second one.
    Telement& moved = addinstance(*to, std::move(from->instances[0]));
    EXPECT_EQ(moved.features.data(), storage);

    Telement& copy = addinstance(*to, from->instances[1]);
    copy.features[1].text = "changed";
    copy.marked = true;
    EXPECT_EQ(from->instances[1].features[1].text, "b");
    EXPECT_FALSE(from->instances[1].marked);
    EXPECT_EQ(countinstances(*to), 2);
    EXPECT_EQ(lastinstance(*to), &copy);
}

TEST(Nodes, CopyElementKeepsEveryEntryAndTheMark) {
    Telement src = instance({text("a"), real(1.5)});
    // Entry 0 is normally blank, so it gets a text here to show that the copy takes the whole list
    // and not just the features from 1 on.
    src.features[0].text = "slot zero";
    src.marked = true;
    const Telement dst = copyelement(src);
    EXPECT_TRUE(dst.marked);
    ASSERT_EQ(dst.features.size(), 3u);
    EXPECT_EQ(dst.features[0].text, "slot zero");
    EXPECT_EQ(dst.features[2].realvalue, 1.5);
    EXPECT_NE(dst.features.data(), src.features.data());
}

TEST(Nodes, CopySetAppendsBehindOrCreates) {
    Pnode src = setof({integer(1), integer(2)});
    Pnode dst = setof({integer(9)});
    dst->label = "kept";
    copyset(*src, dst, false);
    EXPECT_EQ(dst->label, "kept");
    ASSERT_EQ(countinstances(*dst), 3);
    EXPECT_EQ(getinstance(*dst, 1)->features[1].intvalue, 9);
    EXPECT_EQ(getinstance(*dst, 3)->features[1].intvalue, 2);

    // With true the old content is replaced by a fresh set, so the label goes back to "All" and
    // the 9 is gone.
    copyset(*src, dst, true);
    EXPECT_EQ(dst->label, "All");
    EXPECT_EQ(countinstances(*dst), 2);

    Pnode none;
    copyset(*src, none, false);
    ASSERT_NE(none, nullptr);
    EXPECT_EQ(countinstances(*none), 2);

    // The source grows while it is being copied, so the number to copy has to be fixed first; a
    // loop bounded by the live count would not end. Two instances become four, and the fourth
    // repeats the second.
    copyset(*dst, dst, false);  // a set copied behind itself doubles
    ASSERT_EQ(countinstances(*dst), 4);
    EXPECT_EQ(getinstance(*dst, 4)->features[1].intvalue, 2);
    EXPECT_EQ(countinstances(*src), 2);
}

// The root keeps two instances and gets two children, each with a leaf of its own. parent stays on
// the root through both rounds, and each new node is given a raw pointer back to the node whose
// list holds it.
Pnode growntree() {
    Pnode root = setof({integer(1), integer(2)});
    Tnode* parent = root.get();
    for (int i = 0; i < 2; ++i) {
        parent->children.push_back(newnode("child", "v", '=', parent, {instance({integer(i)})}, 1));
        parent->children.back()->children.push_back(newnode("leaf", "", '<', parent->children.back().get(), {}, 1));
    }
    return root;
}

TEST(Nodes, FreeTreeKeepsTheRootOrReleasesTheCell) {
    Pnode tree = growntree();
    freetree(tree, true);
    ASSERT_NE(tree, nullptr);
    EXPECT_TRUE(tree->children.empty());
    EXPECT_EQ(countinstances(*tree), 0);
    EXPECT_EQ(tree->label, "All");

    tree = growntree();
    freetree(tree, false);
    EXPECT_EQ(tree, nullptr);
    freetree(tree, false);  // a null cell is left alone
    EXPECT_EQ(tree, nullptr);
}

// Releasing a chain of a million nodes by letting each node destroy its children would nest a
// million calls and exhaust the stack. The release has to take the nodes apart in a loop instead.
TEST(Nodes, ReleasingAVeryDeepTreeDoesNotRecurse) {
    Pnode root = newset();
    Tnode* tip = root.get();
    for (int depth = 0; depth < 1000000; ++depth) {
        tip->children.push_back(newnode("<", "1", '<', tip, {}, 1));
        tip = tip->children.back().get();
    }
    freetree(root, false);
    EXPECT_EQ(root, nullptr);
}

TEST(Nodes, DistinctValuesInFirstSeenOrderIgnoringCase) {
    Pnode set = setof({text("Red"), text("?"), text("green"), text("red"), text("GREEN"), text("blue")});
    EXPECT_EQ(distinctvalues(*set, 1), (std::vector<std::string>{"Red", "green", "blue"}));
    EXPECT_TRUE(distinctvalues(*setof({text("?"), text("?")}), 1).empty());
    EXPECT_TRUE(distinctvalues(*newset(), 1).empty());
}

TEST(Nodes, MeanOfNumbers) {
    struct Case {
        std::vector<Tfeature> values;
        Tfeaturekind kind;
        bool realint;
        Tfeaturekind wantkind;
        double want;
    };
    // With realint an Integer feature's mean is kept as a Real: 7 / 3 = 2.33. Without it the mean
    // is rounded and stays an Integer, so 7 / 3 gives 2 and -1.5 gives -2. A Real feature has a
    // Real mean under either setting.
    const Case cases[] = {
        {{integer(1), integer(2), integer(4)}, Integer, true, Real, 2.3333333333333335},
        {{integer(1), integer(2), integer(4)}, Integer, false, Integer, 2},
        {{integer(1), integer(2)}, Integer, true, Real, 1.5},
        {{integer(1), integer(2)}, Integer, false, Integer, 2},  // halves go to the even neighbour
        {{integer(2), integer(3)}, Integer, false, Integer, 2},
        {{integer(-1), integer(-2)}, Integer, false, Integer, -2},
        {{real(0.5), real(1.0), real(3.0)}, Real, false, Real, 1.5},
        {{real(2.0)}, Real, true, Real, 2.0},
    };
    for (const Case& c : cases) {
        Telement centre;
        meaninstance(*setof(c.values), 1, table({c.kind}), centre, c.realint);
        ASSERT_EQ(centre.features.size(), 4u);
        EXPECT_FALSE(centre.marked);
        const Tfeature& f = centre.features[1];
        EXPECT_EQ(f.kind, c.wantkind);
        EXPECT_EQ(c.wantkind == Real ? f.realvalue : f.intvalue, c.want) << c.values.size() << " values";
    }
}

// Finite numbers near the largest double have a finite mean and spread
// where their plain sum overflows; ordinary numbers keep the plain formula
// to the last bit (the cases above and the spread's cases below).
TEST(Nodes, MeanAndSpreadOfNumbersNearTheLargestDoubleStayFinite) {
    struct Case {
        std::vector<Tfeature> values;
        double mean;
        double spread;
    };
    // In the first case both values lie 0.35e308 from the mean, so the spread is sqrt(2 * 0.1225 /
    // 1) * 1e308 = 4.95e307. The sum, 2.7e308, and the squares exceed the largest double, about
    // 1.8e308, so the numbers have to be scaled on the way.
    const Case cases[] = {
        {{real(1e308), real(1.7e308)}, 1.35e308, 4.949747468305833e307},
        {{real(1.7e308), real(1.7e308), real(1.7e308)}, 1.7e308, 0.0},
        {{real(1.7e308), real(-1.7e308), real(1.0)}, 0.0, 1.7e308},
        {{real(-1.7e308), real(-1e308), real(-1.5e308)}, -1.4e308, 3.605551275463989e307},
    };
    for (const Case& c : cases) {
        Telement centre;
        meaninstance(*setof(c.values), 1, table({Real}), centre, true);
        EXPECT_TRUE(std::isfinite(centre.features[1].realvalue));
        // Neighbouring doubles are about 2e292 apart around 1e308, so the tolerance allows about
        // five such steps.
        EXPECT_NEAR(centre.features[1].realvalue, c.mean, 1e293) << c.values.size() << " values";
        Telement spread;
        stdinstance(*setof(c.values), 1, table({Real}), spread);
        EXPECT_TRUE(std::isfinite(spread.features[1].realvalue));
        EXPECT_NEAR(spread.features[1].realvalue, c.spread, 1e293) << c.values.size() << " values";
    }
    // A spread beyond the doubles cannot be held: it reads as infinite, never NaN.
    Telement spread;
    // The two deviations of 1.7e308 give a spread of sqrt(2) * 1.7e308, about 2.4e308.
    stdinstance(*setof({real(1.7e308), real(-1.7e308)}), 1, table({Real}), spread);
    EXPECT_EQ(spread.features[1].realvalue, std::numeric_limits<double>::infinity());
}

TEST(Nodes, MeanTakesKindsFromTheTableAndCountsUnfilledMissingAsZero) {
    Telement e1 = instance({integer(3)});
    Telement e2 = instance({text("?", Integer)});  // a missing value not yet filled
    Pnode set = newset();
    addinstance(*set, std::move(e1));
    addinstance(*set, std::move(e2));
    Telement centre;
    // The integer 3 has a realvalue of 0, so the table's Real kind yields 0 where its Integer kind
    // below yields (3 + 0) / 2 = 1.5.
    meaninstance(*set, 1, table({Real}), centre, false);
    EXPECT_EQ(centre.features[1].kind, Real);
    EXPECT_EQ(centre.features[1].realvalue, 0.0);  // realvalues are read for a Real feature
    meaninstance(*set, 1, table({Integer}), centre, true);
    EXPECT_EQ(centre.features[1].realvalue, 1.5);
}

TEST(Nodes, CentreOfTexts) {
    struct Case {
        std::vector<std::string> values;
        std::string want;
    };
    const Case cases[] = {
        {{"red", "green", "red", "?"}, "red"},
        {{"?", "?", "green"}, "green"},
        {{"red", "green"}, "red"},                   // a tie keeps the first seen
        {{"Red", "green", "RED", "green", "red"}, "Red"},  // counted ignoring case, first spelling kept
        {{"ab", "ax", "ax", "Ab", "ab", "AX", "aB"}, "ab"},  // alike in length and first letter, each its own
        {{"?", "?"}, "?"},                           // nothing present
    };
    for (const Case& c : cases) {
        std::vector<Tfeature> values;
        for (const std::string& v : c.values) values.push_back(text(v));
        Telement centre;
        meaninstance(*setof(values), 1, table({String}), centre, false);
        EXPECT_EQ(centre.features[1].kind, String);
        EXPECT_EQ(centre.features[1].text, c.want) << c.values.front();
    }
}

TEST(Nodes, CentreCountsAsManyDistinctTextsAsTheDataHolds) {
    std::vector<Tfeature> values;
    // v0 to v299 occur once each, then v250 a second time, so it alone has a count of 2. Counting
    // that stopped taking new texts before v250 would leave a tie and return v0.
    for (int i = 0; i < 300; ++i) values.push_back(text(std::string("v").append(std::to_string(i))));
    values.push_back(text("v250"));
    Telement centre;
    meaninstance(*setof(values), 1, table({String}), centre, false);
    EXPECT_EQ(centre.features[1].text, "v250");
}

// Several text features and numbers taken in one walk: each text feature
// counted on its own, ignoring case, both while its distinct texts are few
// and once they are many, the first spelling kept.
TEST(Nodes, CentreOfSeveralFeaturesCountsEachOnItsOwn) {
    Pnode set = newset();
    // The texts w0 to w19 come first, then w3 in either case 20 times, so w3 leads with 21 and
    // keeps the spelling from i = 3. In the third feature "Low" has 14, more than "HIGH" or "high"
    // with 13 each, and loses because those two count together as 26.
    for (int i = 0; i < 40; ++i) {
        const std::string many = i < 20 ? "w" + std::to_string(i) : (i % 2 == 0 ? "W3" : "w3");
        const std::string few = i % 3 == 0 ? "Low" : (i % 3 == 1 ? "HIGH" : "high");
        addinstance(*set, instance({text(many), real(i), text(few)}));
    }
    Telement centre;
    meaninstance(*set, 3, table({String, Real, String}), centre, true);
    EXPECT_EQ(centre.features[1].text, "w3");
    EXPECT_EQ(centre.features[2].realvalue, 19.5);
    EXPECT_EQ(centre.features[3].text, "HIGH");
}

// The centres of groups taken in one walk are, to the last bit, those of
// sets holding each group's instances alone: texts counted ignoring case
// within the group (few and many of them), numbers summed in the group's
// order, a group whose sum overflows scaled by its own numbers, an empty
// group marked, instances of no group and of a group beyond the list left out.
TEST(Nodes, CentresOfGroupsAreThoseOfEachGroupAlone) {
    Pnode set = newset();
    std::vector<int> groups;
    for (int i = 0; i < 90; ++i) {
        const int g = i % 5;   // groups 1 to 4, and 0: none
        const std::string few = i % 7 < 3 ? (i % 2 == 0 ? "Red" : "red") : (i % 7 < 5 ? "GREEN" : "blue");
        const std::string many = g == 2 ? "w" + std::to_string(i % 23) : (i % 3 == 0 ? "Same" : "other");
        // Group 3 has 18 instances near 1.7e308, so its sum overflows while the sums of the other
        // groups stay small. Whether to scale therefore has to be decided for each group by
        // itself.
        const double huge = g == 3 ? 1.7e308 - i * 1e300 : i * 0.1;
        addinstance(*set, instance({text(few), real(i * 0.37 - 9.1), integer(i * 13 % 17 - 8), text(many),
                                    real(huge), text("c", ClassDef)}));
        groups.push_back(i == 4 ? 9 : g);
    }
    const std::vector<Tfeaturedef> kinds = table({String, Real, Integer, String, Real, ClassDef});
    for (const bool realint : {true, false}) {
        std::vector<Telement> centres(6);   // group 5 has no instance
        meaninstances(*set, groups, 6, kinds, centres, realint);
        for (int g = 1; g <= 5; ++g) {
            Pnode alone = newset();
            for (std::size_t i = 0; i < groups.size(); ++i)
                if (groups[i] == g) addinstance(*alone, set->instances[i]);
            Telement want;
            meaninstance(*alone, 6, kinds, want, realint);
            const Telement& got = centres[static_cast<std::size_t>(g)];
            ASSERT_EQ(got.marked, want.marked) << g;
            ASSERT_EQ(got.features.size(), want.features.size()) << g;
            for (std::size_t k = 1; k < want.features.size(); ++k) {
                const Tfeature& a = got.features[k];
                const Tfeature& b = want.features[k];
                EXPECT_EQ(a.kind, b.kind) << g << " " << k;
                EXPECT_EQ(std::bit_cast<std::uint64_t>(a.realvalue), std::bit_cast<std::uint64_t>(b.realvalue))
                    << g << " " << k;
                EXPECT_EQ(a.intvalue, b.intvalue) << g << " " << k;
                EXPECT_EQ(a.text, b.text) << g << " " << k;
            }
        }
        EXPECT_TRUE(centres[5].marked);
        EXPECT_TRUE(std::isfinite(centres[3].features[5].realvalue));
    }
    std::vector<Telement> centres(3);
    // Two group numbers for ninety instances leave the rest without one, so the call is refused
    // with an exception.
    EXPECT_THROW(meaninstances(*set, {1, 2}, 6, kinds, centres, true), std::invalid_argument);
}

TEST(Nodes, CentreOfAnEmptySetIsMarkedAndFarFromEverything) {
    Telement centre;
    // The 7 put in beforehand must come through: an empty set marks the centre and lengthens the
    // list to four entries but leaves the value alone. The mark then decides the distance, 1000
    // although both values are 7.
    centre.features = {{}, real(7.0)};
    meaninstance(*newset(), 1, table({Real}), centre, true);
    EXPECT_TRUE(centre.marked);
    ASSERT_EQ(centre.features.size(), 4u);
    EXPECT_EQ(centre.features[1].realvalue, 7.0);
    EXPECT_EQ(distance(centre, instance({real(7.0)}), 1), 1000.0);
}

TEST(Nodes, CentreKeepsClassDefKindWithoutValue) {
    Pnode set = newset();
    addinstance(*set, instance({real(1.0), text("yes", ClassDef)}));
    Telement centre;
    meaninstance(*set, 2, table({Real, ClassDef}), centre, false);
    EXPECT_EQ(centre.features[2].kind, ClassDef);
    EXPECT_EQ(centre.features[2].text, "");
}

TEST(Nodes, SpreadIsTheSampleStandardDeviation) {
    struct Case {
        std::vector<Tfeature> values;
        Tfeaturekind kind;
        double want;
    };
    // The sum of squared deviations is divided by n - 1: for 2 and 4 that is (1 + 1) / 1 = 2,
    // hence sqrt(2). For one instance this would be 0 / 0, so that case has to be given its 0
    // separately.
    const Case cases[] = {
        {{real(1.0), real(2.0), real(3.0)}, Real, 1.0},
        {{integer(1), integer(2), integer(3)}, Integer, 1.0},
        {{real(2.0), real(4.0)}, Real, std::sqrt(2.0)},
        {{real(5.0)}, Real, 0.0},  // one instance has no spread
        {{integer(5)}, Integer, 0.0},
    };
    for (const Case& c : cases) {
        Telement spread;
        stdinstance(*setof(c.values), 1, table({c.kind}), spread);
        ASSERT_EQ(spread.features.size(), 4u);
        EXPECT_EQ(spread.features[1].kind, Real);
        EXPECT_DOUBLE_EQ(spread.features[1].realvalue, c.want) << c.values.size() << " values";
        EXPECT_FALSE(std::isnan(spread.features[1].realvalue));
    }
}

TEST(Nodes, SpreadLeavesTextsAndEmptySetsAlone) {
    Pnode set = newset();
    addinstance(*set, instance({text("a"), real(1.0)}));
    addinstance(*set, instance({text("b"), real(3.0)}));
    Telement spread;
    // The list is filled beforehand to make a stray write visible. The text feature's entry has to
    // keep both its text and its kind, while the Real feature's entry is overwritten.
    spread.features = {{}, text("kept"), text("kept")};
    stdinstance(*set, 2, table({String, Real}), spread);
    EXPECT_EQ(spread.features[1].text, "kept");
    EXPECT_EQ(spread.features[1].kind, String);
    EXPECT_DOUBLE_EQ(spread.features[2].realvalue, std::sqrt(2.0));

    Telement untouched;
    untouched.features = {{}, text("kept")};
    stdinstance(*newset(), 1, table({Real}), untouched);
    EXPECT_EQ(untouched.features[1].text, "kept");
    EXPECT_EQ(untouched.features[1].kind, String);
}

TEST(Nodes, Distance) {
    struct Case {
        Telement a, b;
        double want;
    };
    Telement marked = instance({real(1.0)});
    marked.marked = true;
    // Numbers add their squared difference and no root is taken: 4 + 9 = 13. Differing texts add
    // 1, a class adds nothing, and a mark on either side gives 1000 outright. The extreme integers
    // differ by 4294967295, which does not fit an int, so the difference has to be taken in a
    // wider type.
    const Case cases[] = {
        {marked, instance({real(1.0)}), 1000.0},
        {instance({real(1.0)}), marked, 1000.0},
        {instance({text("red"), real(1.0)}), instance({text("blue"), real(1.0)}), 1.0},
        {instance({text("red")}), instance({text("Red")}), 1.0},  // texts compare exactly
        {instance({text("red")}), instance({text("red")}), 0.0},
        {instance({real(1.0), real(4.0)}), instance({real(3.0), real(1.0)}), 13.0},
        {instance({integer(-2147483647 - 1)}), instance({integer(2147483647)}), 4294967295.0 * 4294967295.0},
        {instance({text("yes", ClassDef)}), instance({text("no", ClassDef)}), 0.0},
    };
    for (const Case& c : cases) EXPECT_EQ(distance(c.a, c.b, static_cast<int>(c.a.features.size()) - 1), c.want);
}

TEST(Nodes, RandomSplitByPercent) {
    Pnode set = newset();
    for (int i = 1; i <= 7; ++i) addinstance(*set, instance({integer(i)}));
    auto numbers = [](const Tnode& s) {
        std::vector<int> v;
        for (const Telement& e : s.instances) v.push_back(e.features[1].intvalue);
        return v;
    };
    // This instance must not remain: the split refills both targets rather than appending to them.
    Pnode a = setof({integer(99)});
    Pnode b = newset();
    TRandom random;
    randomsplit(*set, *a, *b, 50, random);
    // A new TRandom yields the same sequence each time, which is what lets the chosen instances be
    // listed. Both parts keep the order of the set.
    EXPECT_EQ(numbers(*a), (std::vector<int>{2, 5, 7}));
    EXPECT_EQ(numbers(*b), (std::vector<int>{1, 3, 4, 6}));
    EXPECT_EQ(countinstances(*set), 7);
    a->instances[0].features[1].intvalue = 0;
    EXPECT_EQ(set->instances[1].features[1].intvalue, 2);

    struct Case {
        int percent;
        int ina;
    };
    // Percentages outside 0 to 100 act like the nearer end, and whatever a does not get goes to b,
    // so the two counts add up to 7.
    for (const Case c : {Case{0, 0}, Case{100, 7}, Case{150, 7}, Case{-10, 0}, Case{99, 6}}) {
        TRandom fresh;
        randomsplit(*set, *a, *b, c.percent, fresh);
        EXPECT_EQ(countinstances(*a), c.ina) << c.percent;
        EXPECT_EQ(countinstances(*b), 7 - c.ina) << c.percent;
    }

    TRandom fresh;
    // The targets still hold the last round's instances here, so a sum of 0 shows that they are
    // emptied even when there is nothing to split.
    randomsplit(*newset(), *a, *b, 50, fresh);
    EXPECT_EQ(countinstances(*a) + countinstances(*b), 0);
}

}  // namespace
}  // namespace varno
