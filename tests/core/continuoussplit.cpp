/*
 * Checks splitcontinuous(), which moves the instances of a node into children according to cuts in
 * a numeric feature, and featurekeys(), which lists the value and class of each instance. The
 * helpers build a node from pairs of value and class name. expectchildren() then compares each
 * child's test, members and majority, and what is left in the node is checked separately.
 */
#include "core/tree/continuoussplit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/tree/cutsearch.h"
#include "core/tree/featurekeys.h"

namespace varno {
namespace {

// Instances of feature 1 (the split feature, or a text), feature 2 the class.
TData twoclasses() {
    // Classes are numbered from 1 in the order of this list, so a majority of 1 means "a" and 2
    // means "b". featurecount includes the class.
    TData data;
    data.classes = {"a", "b"};
    data.classcount = 2;
    data.classfeature = 2;
    data.featurecount = 2;
    return data;
}

Telement instance(Tfeature value, const std::string& cls) {
    Telement e;
    // Entry 0 is a filler, so that feature numbers index the vector directly.
    e.features = {{}, value, {String, cls, 0.0, 0}};
    return e;
}
// Only the number that belongs to the kind is set; reading the other one would give 0.
Tfeature real(double v) { return {Real, "x", v, 0}; }
Tfeature integer(int v) { return {Integer, "x", 0.0, v}; }

Pnode setof(const std::vector<std::pair<Tfeature, std::string>>& members) {
    Pnode set = newset();
    for (const auto& [value, cls] : members) addinstance(*set, instance(value, cls));
    return set;
}

// Values come in the order the node holds them, so expected members must follow the order of
// insertion, not of size.
std::vector<double> valuesof(const Tnode& node) {
    std::vector<double> v;
    for (const Telement& e : node.instances) v.push_back(featurevalue(e, 1));
    return v;
}

struct Tchild {
    std::string label;
    char op;
    std::string value;
    std::string value2;
    std::vector<double> members;
    int majority;
};

void expectchildren(const Tnode& node, const std::vector<Tchild>& expected) {
    // A failed ASSERT leaves only this function, which keeps the loop from indexing children that
    // do not exist; the calling test goes on.
    ASSERT_EQ(node.children.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const Tnode& c = *node.children[i];
        EXPECT_EQ(c.label, expected[i].label) << i;
        EXPECT_EQ(c.op, expected[i].op) << i;
        EXPECT_EQ(c.value, expected[i].value) << i;
        EXPECT_EQ(c.value2, expected[i].value2) << i;
        EXPECT_EQ(valuesof(c), expected[i].members) << i;
        EXPECT_EQ(c.majority, expected[i].majority) << i;
        EXPECT_EQ(c.parent, &node) << i;
        EXPECT_EQ(c.feature, 1) << i;
        EXPECT_TRUE(c.isleaf()) << i;
    }
}

TEST(Continuoussplit, OneCutMakesALowerAndAnUpperChild) {
    // A value equal to the cut goes below it, one 0.00005 above goes above.
    Pnode node = setof({{real(3), "b"}, {real(1), "a"}, {real(2), "a"}, {real(2.00005), "b"}});
    // The list holds the cuts between the two outer bounds, so one cut needs three entries and two
    // cuts need four.
    ASSERT_TRUE(splitcontinuous(*node, 1, 1, std::vector<double>{kLowestbound, 2, kHighestbound}, twoclasses()));
    expectchildren(*node, {{"Feature1<2", '<', "2", "2", {1, 2}, 1},
                           {"Feature1>2", '>', "2", "2.1475E9", {3, 2.00005}, 2}});
    EXPECT_TRUE(node->instances.empty());
}

TEST(Continuoussplit, SeveralCutsMakeRangeChildren) {
    Pnode node = setof({{integer(5), "b"}, {integer(1), "a"}, {integer(3), "b"}, {integer(4), "a"}});
    ASSERT_TRUE(splitcontinuous(*node, 1, 2, std::vector<double>{kLowestbound, 1, 4, kHighestbound}, twoclasses()));
    // With several cuts every child tests a range with '!', open below and closed above: 4 falls
    // in the range from 1 to 4, not in the next. That child holds one "b" and one "a", and the tie
    // goes to the lower class.
    expectchildren(*node, {{"Feature1<1", '!', "-2.1475E9", "1", {1}, 1},
                           {"1<Feature1<4", '!', "1", "4", {3, 4}, 1},
                           {"Feature1>4", '!', "4", "2.1475E9", {5}, 2}});
}

TEST(Continuoussplit, CutTextsCarryFiveDigitsAndUnplacedInstancesStay) {
    Pnode node = setof({{real(-2147483647.0), "a"},
                        {real(0.5), "a"},
                        {{String, "?", 0.0, 0}, "b"},
                        {real(3e9), "b"},
                        {real(1.5), "b"}});
    ASSERT_TRUE(splitcontinuous(*node, 1, 1, std::vector<double>{kLowestbound, 1.234567, kHighestbound}, twoclasses()));
    expectchildren(*node, {{"Feature1<1.2346", '<', "1.2346", "1.2346", {0.5}, 1},
                           {"Feature1>1.2346", '>', "1.2346", "2.1475E9", {1.5}, 2}});
    // These three fit no child and stay in their old order: the first is not above the lowest
    // bound, "?" is no number, and 3e9 lies above the highest bound.
    ASSERT_EQ(node->instances.size(), 3u);
    EXPECT_EQ(node->instances[0].features[1].realvalue, -2147483647.0);
    EXPECT_EQ(node->instances[1].features[1].text, "?");
    EXPECT_EQ(node->instances[2].features[1].realvalue, 3e9);
}

TEST(Continuoussplit, WithoutTheBoundsNothingChanges) {
    Pnode node = setof({{real(1), "a"}, {real(2), "b"}});
    // Two cuts are announced but the list has room for one. The next call has both bounds but no
    // cut, and is refused as well.
    EXPECT_FALSE(splitcontinuous(*node, 1, 2, std::vector<double>{kLowestbound, 1, kHighestbound}, twoclasses()));
    EXPECT_FALSE(splitcontinuous(*node, 1, 0, std::vector<double>{kLowestbound, kHighestbound}, twoclasses()));
    EXPECT_TRUE(node->isleaf());
    EXPECT_EQ(node->instances.size(), 2u);
}

TEST(Continuoussplit, FeatureKeysOfANode) {
    const Pnode node = setof({{real(2.5), "B"}, {integer(7), "c"}, {{String, "?", 0.0, 0}, "a"}});
    const Tfeaturekeys keys = featurekeys(*node, 1, twoclasses());
    ASSERT_EQ(keys.keys.size(), 3u);
    EXPECT_EQ(keys.keys[0], 2.5);
    EXPECT_EQ(keys.keys[1], 7.0);
    EXPECT_TRUE(std::isnan(keys.keys[2]));
    // Class names are matched without regard to case, so "B" is 2; "c" is no class of the dataset
    // and gives -1. Keys and classes stay parallel to the instances, even where the key is NaN.
    EXPECT_EQ(keys.classes, (std::vector<int>{2, -1, 1}));
    // A feature number beyond the instance's three entries gives NaN instead of reading past the
    // end.
    EXPECT_TRUE(std::isnan(featurevalue(node->instances[0], 5)));
}

}  // namespace
}  // namespace varno
