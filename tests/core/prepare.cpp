/*
 * Tests the steps that make data ready for a run: filling missing values, expanding text features,
 * scaling numbers, setting instances aside for pruning and weighting classes. Tests build a
 * feature catalogue and sets from short literals, apply a step in place and check what it left.
 * Expansion has to change catalogue and sets together, because later steps find the class by its
 * position in the catalogue. Scaling runs in order: the training set yields the means and
 * deviations that the other sets are then given.
 */
#include "core/data/prepare.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/numbertext.h"
#include "tests/support/instancetext.h"
#include "tests/support/recording_prompter.h"

namespace varno {
namespace {

using testing::describe;
using testing::RecordingPrompter;

Tfeature str(const std::string& t) { return {String, t, 0.0, 0}; }
Tfeature cls(const std::string& t) { return {ClassDef, t, 0.0, 0}; }
// The text is kept beside the value, so in a description such as "R:2=-1" the part before the
// equals sign is the original text and the part after it the value now held.
Tfeature real(double v) { return {Real, formatgeneral(v, 15), v, 0}; }
Tfeature integer(int v) { return {Integer, formatint(v), 0.0, v}; }
Tfeature missing(Tfeaturekind kind) { return {kind, "?", 0.0, 0}; }

Pnode setof(const std::vector<std::vector<Tfeature>>& rows) {
    Pnode set = newset();
    for (const std::vector<Tfeature>& row : rows) {
        Telement e;
        e.features.push_back({});
        e.features.insert(e.features.end(), row.begin(), row.end());
        addinstance(*set, std::move(e));
    }
    return set;
}

struct Column {
    Tfeaturekind kind;
    std::vector<std::string> values = {};
};

TData definition(const std::vector<Column>& columns, const std::vector<std::string>& classes = {}) {
    TData data;
    data.name = "test";
    data.featuredefs.resize(1);
    for (const Column& c : columns) {
        Tfeaturedef def;
        def.kind = c.kind;
        def.values = c.values;
        data.featuredefs.push_back(def);
        ++data.featurecount;
        if (c.kind == ClassDef) data.classfeature = data.featurecount;
        // A text feature needs one input for each listed value, a number one, and the class none:
        // a number, a text of three values, a number and the class make 1 + 3 + 1 + 0 = 5.
        data.inputcount += c.kind == String ? static_cast<int>(c.values.size()) : c.kind == ClassDef ? 0 : 1;
    }
    data.classes = classes;
    data.classcount = static_cast<int>(classes.size());
    return data;
}

std::string kinds(const TData& data) {
    std::string text;
    // The kind's number picks the letter, so the order of the letters has to follow the order of
    // the enumeration's values, and a fifth kind would need a letter here.
    for (int k = 1; k <= data.featurecount; ++k) text += "SRIC"[data.featuredefs[static_cast<std::size_t>(k)].kind];
    return text;
}

TEST(Prepare, FillMissingTakesTheMostFrequentTextAndTheMeansCountingMissingAsZero) {
    const TData data = definition({{String}, {Real}, {Integer}, {ClassDef}});
    Pnode set = setof({{str("red"), real(1.0), integer(1), cls("a")},
                       {str("green"), real(3.0), integer(2), missing(ClassDef)},
                       {str("red"), missing(Real), missing(Integer), cls("b")},
                       {missing(String), real(4.0), integer(4), cls("a")}});
    // A filled number changes its value but keeps the text "?", while a filled text feature takes
    // the new text itself. The class is not filled and stays "?" in the second instance.
    fillmissing(*set, data.featurecount, data.featuredefs);
    // Means (1 + 3 + 0 + 4) / 4 = 2 and (1 + 2 + 0 + 4) / 4 = 1.75, rounded to 2.
    EXPECT_EQ(describe(set->instances[1], 4), "S:green R:3=3 I:2=2 C:?");
    EXPECT_EQ(describe(set->instances[2], 4), "S:red R:?=2 I:?=2 C:b");
    EXPECT_EQ(describe(set->instances[3], 4), "S:red R:4=4 I:4=4 C:a");
}

TEST(Prepare, OneHotExpandsEachListedValueInPlaceAndMovesTheRestUp) {
    TData data = definition({{Real}, {String, {"red", "green", "blue"}}, {Real}, {ClassDef}});
    Pnode train = setof({{real(1.5), str("green"), real(7.0), cls("yes")},
                         {real(2.5), str("red"), real(8.0), cls("no")}});
    Pnode test = setof({{real(3.5), str("blue"), real(9.0), cls("no")}});
    // The three values of feature 2 take positions 2 to 4, so the number after it moves from 3 to
    // 5 and the class from 4 to 6. "green", second in the list, becomes 0, 1, 0. inputcount
    // already allowed for this and stays 5.
    ASSERT_TRUE(onehotsets(*train, *test, data));
    EXPECT_EQ(data.featurecount, 6);
    EXPECT_EQ(data.classfeature, 6);
    EXPECT_EQ(kinds(data), "RRRRRC");
    EXPECT_EQ(data.inputcount, 5);
    EXPECT_EQ(describe(train->instances[0], 6), "R:1.5=1.5 R:0=0 R:1=1 R:0=0 R:7=7 C:yes");
    EXPECT_EQ(describe(train->instances[1], 6), "R:2.5=2.5 R:1=1 R:0=0 R:0=0 R:8=8 C:no");
    EXPECT_EQ(describe(test->instances[0], 6), "R:3.5=3.5 R:0=0 R:0=0 R:1=1 R:9=9 C:no");
    // Room for the expanded features and the synthetic slot, index 0 included.
    for (const Tnode* set : {train.get(), test.get()})
        for (const Telement& e : set->instances) EXPECT_EQ(e.features.size(), 8u);
}

TEST(Prepare, TwoStringFeaturesEachExpandByTheirOwnValueList) {
    TData data = definition({{String, {"a", "b"}}, {Real}, {String, {"x", "y", "z"}}, {ClassDef}});
    Pnode train = setof({{str("b"), real(2.0), str("z"), cls("c1")}, {str("a"), real(1.0), str("x"), cls("c2")}});
    Pnode test = setof({{str("b"), real(0.5), str("y"), cls("c2")}});
    ASSERT_TRUE(onehotsets(*train, *test, data));
    EXPECT_EQ(kinds(data), "RRRRRRC");
    EXPECT_EQ(data.classfeature, 7);
    EXPECT_EQ(describe(train->instances[0], 7), "R:0=0 R:1=1 R:2=2 R:0=0 R:0=0 R:1=1 C:c1");
    EXPECT_EQ(describe(train->instances[1], 7), "R:1=1 R:0=0 R:1=1 R:1=1 R:0=0 R:0=0 C:c2");
    EXPECT_EQ(describe(test->instances[0], 7), "R:0=0 R:1=1 R:0.5=0.5 R:0=0 R:1=1 R:0=0 C:c2");
    // Value lists stay with the entries of the catalogue's features.
    EXPECT_EQ(data.featuredefs[1].values, (std::vector<std::string>{"a", "b"}));
    // After the expansion, entry 3 has the kind of the number that now stands third, yet still
    // carries the list of the text feature that stood third before. Looking up a value list
    // therefore needs the feature's old position.
    EXPECT_EQ(data.featuredefs[3].values, (std::vector<std::string>{"x", "y", "z"}));

    TData definitiononly = definition({{String, {"a", "b"}}, {Real}, {String, {"x", "y", "z"}}, {ClassDef}});
    EXPECT_EQ(expandedcount(definitiononly), 7);
    expandfeatures(definitiononly);
    EXPECT_EQ(kinds(definitiononly), kinds(data));
    EXPECT_EQ(definitiononly.featurecount, data.featurecount);
    EXPECT_EQ(definitiononly.classfeature, data.classfeature);
}

TEST(Prepare, OneHotIsRefusedWithoutValueListsAndChangesNothing) {
    RecordingPrompter boxes;
    TData data = definition({{Real}, {String}, {ClassDef}});
    Pnode train = setof({{real(1.0), str("red"), cls("yes")}});
    Pnode test = setof({});
    EXPECT_FALSE(onehotsets(*train, *test, data));
    ASSERT_EQ(boxes.messages.size(), 1u);
    EXPECT_NE(boxes.messages[0].find("no value list"), std::string::npos) << boxes.messages[0];
    EXPECT_EQ(data.featurecount, 3);
    EXPECT_EQ(kinds(data), "RSC");
    EXPECT_EQ(train->instances[0].features.size(), 4u);
    EXPECT_EQ(describe(train->instances[0], 3), "R:1=1 S:red C:yes");
}

// A text the value list lacks, in either set and compared exactly (letter
// case included), would give an instance no listed value: the run is refused
// with the text named, and nothing is expanded.
TEST(Prepare, OneHotIsRefusedForATextTheValueListLacks) {
    struct Case {
        const char* train;
        const char* test;
        const char* named;
    };
    // The first case has the unlisted text in the training set's second instance, the other in the
    // test set. Both sets have to be searched in full before anything is expanded, or the training
    // set's first instance would already be changed when the refusal comes.
    for (const Case& c : {Case{"purple", "red", "\"purple\" of feature 2"}, Case{"red", "Red", "\"Red\" of feature 2"}}) {
        RecordingPrompter boxes;
        TData data = definition({{Real}, {String, {"red", "green"}}, {ClassDef}});
        Pnode train = setof({{real(1.0), str("green"), cls("yes")}, {real(2.0), str(c.train), cls("no")}});
        Pnode test = setof({{real(3.0), str(c.test), cls("no")}});
        EXPECT_FALSE(onehotsets(*train, *test, data));
        ASSERT_EQ(boxes.messages.size(), 1u);
        EXPECT_NE(boxes.messages[0].find(c.named), std::string::npos) << boxes.messages[0];
        EXPECT_EQ(kinds(data), "RSC");
        EXPECT_EQ(describe(train->instances[0], 3), "R:1=1 S:green C:yes");
    }
}

TEST(Prepare, IntegerToRealChangesOnlyIntegerKinds) {
    TData data = definition({{Integer}, {String, {"a"}}, {Real}, {Integer}, {ClassDef}});
    integertoreal(data);
    EXPECT_EQ(kinds(data), "RSRRC");
}

TEST(Prepare, NormalizeSetZScoresNumericFeaturesAndTheOtherSetsWithTheTrainingStatistics) {
    const TData data = definition({{Real}, {Integer}, {Real}, {String}, {ClassDef}});
    Pnode train = setof({{real(1.0), integer(2), real(5.0), str("a"), cls("x")},
                         {real(2.0), integer(4), real(5.0), str("b"), cls("y")},
                         {real(3.0), integer(6), real(5.0), str("a"), cls("x")}});
    Pnode test = setof({{real(4.0), integer(8), real(9.0), str("c"), cls("y")}});
    Telement means;
    Telement deviations;
    // The means are 2, 4 and 5 and the deviations 1, 2 and 0. The Integer feature becomes Real,
    // since a score need not be whole, and a deviation of 0 gives a score of 0 instead of a
    // division by zero.
    normalizeset(*train, data, means, deviations);
    EXPECT_EQ(describe(train->instances[0], 5), "R:1=-1 R:2=-1 R:5=0 S:a C:x");
    EXPECT_EQ(describe(train->instances[1], 5), "R:2=0 R:4=0 R:5=0 S:b C:y");
    EXPECT_EQ(describe(train->instances[2], 5), "R:3=1 R:6=1 R:5=0 S:a C:x");
    // The test set is measured with the training numbers: (4 - 2) / 1 = 2 and (8 - 4) / 2 = 2. Its
    // 9 differs from the mean 5 but scores 0, because the training deviation is 0.
    applynormalization(*test, data, means, deviations);
    EXPECT_EQ(describe(test->instances[0], 5), "R:4=2 R:8=2 R:9=0 S:c C:y");
}

TEST(Prepare, ATrainingSetOfOneInstanceOrNoneGivesZScoresOfZero) {
    const TData data = definition({{Real}, {Integer}, {ClassDef}});
    // One instance has a deviation of 0 and an empty set has no mean to offer, so neither gives
    // anything to scale by. The test values 4 and 8 have to become Real zeros all the same.
    for (const bool empty : {false, true}) {
        Pnode train = empty ? setof({}) : setof({{real(1.5), integer(3), cls("x")}});
        Pnode test = setof({{real(4.0), integer(8), cls("y")}});
        Telement means;
        Telement deviations;
        normalizeset(*train, data, means, deviations);
        applynormalization(*test, data, means, deviations);
        for (const Tnode* set : {train.get(), test.get()}) {
            for (const Telement& e : set->instances) {
                for (int k = 1; k <= 2; ++k) {
                    EXPECT_EQ(e.features[static_cast<std::size_t>(k)].kind, Real);
                    EXPECT_EQ(e.features[static_cast<std::size_t>(k)].realvalue, 0.0) << empty << " " << k;
                }
            }
        }
    }
}

TEST(Prepare, NumbersNearTheLargestDoubleFillAndZScoreFinitely) {
    const TData data = definition({{Real}, {ClassDef}});
    Pnode train = setof({{real(1e308), cls("x")}, {real(1.7e308), cls("y")}, {missing(Real), cls("x")}});
    fillmissing(*train, data.featurecount, data.featuredefs);
    EXPECT_DOUBLE_EQ(train->instances[2].features[1].realvalue, 9e307);  // (1e308 + 1.7e308 + 0) / 3
    Telement means;
    Telement deviations;
    normalizeset(*train, data, means, deviations);
    // The test value lies so far below the mean that their difference overflows.
    Pnode test = setof({{real(-1.7e308), cls("y")}});
    // The difference, -2.9e308, does not fit a double although the score, about -6.65, does, so
    // the numbers have to be scaled down before they are subtracted.
    applynormalization(*test, data, means, deviations);
    for (const Tnode* set : {train.get(), test.get()})
        for (const Telement& e : set->instances) EXPECT_TRUE(std::isfinite(e.features[1].realvalue));
    // Mean 1.2e308 and deviation sqrt(0.19) * 1e308 of the filled set.
    EXPECT_NEAR(test->instances[0].features[1].realvalue, -2.9 / std::sqrt(0.19), 1e-9);
    EXPECT_EQ(nonfiniterefusal(data, {train.get(), test.get()}, {&means, &deviations}), std::nullopt);
}

TEST(Prepare, ARunWithANumberThatIsNotFiniteIsRefusedNamingTheFeature) {
    const TData data = definition({{Real}, {Real}, {ClassDef}});
    Pnode train = setof({{real(1.0), real(1.7e308), cls("x")}, {real(2.0), real(-1.7e308), cls("y")}});
    Telement means;
    Telement deviations;
    normalizeset(*train, data, means, deviations);
    // Feature 2 has mean 0 and deviation sqrt(2) * 1.7e308, about 2.4e308, which a double can only
    // hold as infinity. The word "test" in the message is the name that definition gives the data,
    // not the role of the set.
    const auto spread = nonfiniterefusal(data, {train.get()}, {&means, &deviations});
    ASSERT_TRUE(spread.has_value());
    EXPECT_EQ(*spread, "Feature 2 of the test data set has, as its mean or deviation, a number beyond the largest "
                       "a run can compute with, so no run was started.");

    Pnode odd = setof({{real(1.0), real(2.0), cls("x")}, {real(std::nan("")), real(1.0), cls("y")}});
    // A null set is passed over and the next one is still searched, down to the NaN in its second
    // instance.
    const auto held = nonfiniterefusal(data, {nullptr, odd.get()}, {});
    ASSERT_TRUE(held.has_value());
    EXPECT_EQ(held->rfind("Feature 1 of the test data set holds a number beyond", 0), 0u) << *held;
    Pnode fine = setof({{real(1.0), real(2.0), cls("x")}});
    EXPECT_EQ(nonfiniterefusal(data, {fine.get()}, {}), std::nullopt);
}

std::vector<int> ids(const Tnode& set) {
    std::vector<int> result;
    for (const Telement& e : set.instances) result.push_back(e.features[1].intvalue);
    return result;
}

TEST(Prepare, PruneSetTakesOnePositionOfEveryBlockWithAGrowingOffset) {
    struct Case {
        int percent;
        int count;
        std::vector<int> moved;
    };
    // The block length is 100 divided by the percentage, rounded down, and the position taken
    // moves on by one from block to block, starting over past the block's end. At 30 percent the
    // blocks have 3 positions: the picks are 1, 5 and 9, then 10, the first of its block again.
    const std::vector<Case> cases = {
        {1, 250, {1, 102, 203}},
        {50, 10, {1, 4, 5, 8, 9}},
        {30, 10, {1, 5, 9, 10}},
        {25, 12, {1, 6, 11}},
        {50, 0, {}},
        {10, 1, {1}},
        // Outside the option's range 1 to 50 the percentage is clamped into it.
        {0, 250, {1, 102, 203}},
        {-7, 250, {1, 102, 203}},
        {100, 10, {1, 4, 5, 8, 9}},
        {2000, 10, {1, 4, 5, 8, 9}},
    };
    for (const Case& c : cases) {
        std::vector<std::vector<Tfeature>> rows;
        for (int i = 1; i <= c.count; ++i) rows.push_back({integer(i)});
        Pnode train = setof(rows);
        Pnode prune;
        // prune starts null and is created by the call, even if nothing is moved into it.
        // Instances are moved, not copied: the two sets together hold each number from 1 to count
        // once, in the old order.
        splitpruneset(*train, prune, c.percent);
        EXPECT_EQ(ids(*prune), c.moved) << c.percent << " of " << c.count;
        std::vector<int> kept;
        for (int i = 1; i <= c.count; ++i)
            if (std::find(c.moved.begin(), c.moved.end(), i) == c.moved.end()) kept.push_back(i);
        EXPECT_EQ(ids(*train), kept) << c.percent << " of " << c.count;
        EXPECT_EQ(prune->label, "All");
    }
}

TEST(Prepare, ClassWeightsAreTheLargestCountOverEachCountPresent) {
    const TData data = definition({{Real}, {ClassDef}}, {"a", "b", "c"});
    struct Case {
        std::vector<std::string> classes;
        bool withratio;
        std::vector<double> weights;
    };
    const std::vector<std::string> thirty(30, "a");
    std::vector<std::string> counts301000 = thirty;
    counts301000.insert(counts301000.end(), 10, "B");
    counts301000.push_back("unknown");
    // With 30 "a" and 10 "B", class b weighs 30 / 10 = 3, as names match ignoring case. Class c
    // does not occur and keeps 1 instead of dividing by 0, and "unknown" counts for no class.
    // Entry 0 is 1 as well, so weights are indexed by class number.
    const std::vector<Case> cases = {
        {counts301000, true, {1.0, 1.0, 3.0, 1.0}},
        {counts301000, false, {1.0, 1.0, 1.0, 1.0}},
        {{"c", "b", "c", "b", "a"}, true, {1.0, 2.0, 1.0, 1.0}},
        {{}, true, {1.0, 1.0, 1.0, 1.0}},
    };
    for (const Case& c : cases) {
        std::vector<std::vector<Tfeature>> rows;
        for (const std::string& name : c.classes) rows.push_back({real(0.0), cls(name)});
        const Pnode train = setof(rows);
        EXPECT_EQ(computeclassweights(*train, data, c.withratio), c.weights) << c.classes.size();
    }
}

TEST(Prepare, ClassWeightsReadTheClassAtTheExpandedPosition) {
    TData data = definition({{String, {"u", "v", "w"}}, {ClassDef}}, {"a", "b"});
    Pnode train = setof({{str("u"), cls("a")}, {str("v"), cls("b")}, {str("w"), cls("b")}});
    Pnode test = setof({});
    ASSERT_TRUE(onehotsets(*train, *test, data));
    // The expansion moves the class from position 2 to 4, and it has to be read there. One "a"
    // against two "b" gives a the weight 2 / 1 = 2 and b the weight 1.
    EXPECT_EQ(computeclassweights(*train, data, true), (std::vector<double>{1.0, 2.0, 1.0}));
}

}  // namespace
}  // namespace varno
