#include "core/tree/classify.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/smalltree.h"

namespace varno {
namespace {

using testing::addchild;
using testing::colours;
using testing::instance;

// Colour red goes left to a size test (a below 2.5, b above), blue to c.
struct Colourtree {
    Pnode root = newset();
    Tnode& red = addchild(*root, "Feature1=red", '=', "red", 1, 1);
    Tnode& blue = addchild(*root, "Feature1=blue", '=', "blue", 1, 3);
    Tnode& small = addchild(red, "Feature2<2.5", '<', "2.5", 2, 1);
    Tnode& large = addchild(red, "Feature2>2.5", '>', "2.5", 2, 2);
};

TEST(Classify, SingleLeafPredictsItsMajority) {
    const TData data = colours();
    Pnode leaf = newset();
    leaf->majority = 2;
    EXPECT_TRUE(classify(*leaf, instance("red", 1.0, "b"), data, false));
    EXPECT_TRUE(classify(*leaf, instance("red", 1.0, "B"), data, false));   // class names ignore case
    EXPECT_FALSE(classify(*leaf, instance("red", 1.0, "a"), data, false));
    EXPECT_FALSE(classify(*leaf, instance("red", 1.0, "zebra"), data, false));
    // A leaf whose majority is no class of the dataset is never right.
    leaf->majority = 0;
    EXPECT_FALSE(classify(*leaf, instance("red", 1.0, "b"), data, false));
    EXPECT_EQ(instanceclass(instance("red", 1.0, "zebra"), data), -1);
    Telement short_instance;
    short_instance.features.resize(2);
    EXPECT_EQ(instanceclass(short_instance, data), -1);
}

TEST(Classify, WalksFirstAdmittingChild) {
    const TData data = colours();
    Colourtree tree;
    struct Case {
        Telement e;
        const Tnode* leaf;
        bool correct;
    };
    const Case cases[] = {
        {instance("red", 2.5, "a"), &tree.small, true},     // the threshold goes to the first child
        {instance("red", 2.50001, "b"), &tree.large, true},
        {instance("red", 1.0, "b"), &tree.small, false},
        {instance("blue", 9.0, "c"), &tree.blue, true},
        {instance("Red", 1.0, "a"), nullptr, false},        // "=" compares letter case
        {instance("?", 1.0, "a"), nullptr, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(reachleaf(*tree.root, c.e, data, false), c.leaf) << c.e.features[1].text;
        EXPECT_EQ(classify(*tree.root, c.e, data, false), c.correct) << c.e.features[1].text;
    }

    // Three children that all admit: the first is entered.
    Pnode root = newset();
    addchild(*root, "x", '<', "10", 2, 1);
    addchild(*root, "y", '<', "20", 2, 2);
    addchild(*root, "z", '>', "0", 2, 2);
    EXPECT_TRUE(classify(*root, instance("red", 5.0, "a"), data, false));
    EXPECT_FALSE(classify(*root, instance("red", 5.0, "b"), data, false));
}

TEST(Classify, CountMarksEachInstance) {
    const TData data = colours();
    Colourtree tree;
    Pnode set = newset();
    for (const Telement& e : {instance("red", 1.0, "a"), instance("red", 3.0, "a"), instance("blue", 1.0, "c"),
                              instance("green", 1.0, "c"), instance("blue", 1.0, "x")})
        addinstance(*set, e);
    set->instances[1].marked = true;
    EXPECT_EQ(countcorrect(*tree.root, *set, data, false, false), 2);
    const bool marks[] = {true, false, true, false, false};
    for (std::size_t i = 0; i < 5; ++i) EXPECT_EQ(set->instances[i].marked, marks[i]) << i;

    Pnode empty = newset();
    EXPECT_EQ(countcorrect(*tree.root, *empty, data, false, false), 0);
}

// A forest whose trees are single leaves voting for the given classes (0: a
// tree that reaches no leaf).
Pnode forestof(const std::vector<int>& votes) {
    Pnode root = newnode("Trees", "", ' ', nullptr, {}, 0);
    for (const int vote : votes) {
        // Each tree's root carries a test the instance fails: it is not tested.
        Tnode& tree = addchild(*root, "Feature1=blue", '=', "blue", 1, vote);
        if (vote == 0) addchild(tree, "Feature1=blue", '=', "blue", 1, 1);
    }
    return root;
}

TEST(Classify, ForestPredictsTheClassMostTreesVoteFor) {
    const TData data = colours();
    struct Case {
        std::vector<int> votes;
        int predicted;
        bool correct;   // the instance is of class b (2)
    };
    const Case cases[] = {
        {{2, 2, 1}, 2, true},
        {{1, 1, 2}, 1, false},
        // One right tree out of three, or two out of four, is no majority:
        // equal votes go to the lowest class.
        {{1, 2, 3}, 1, false},
        {{1, 2, 1, 2}, 1, false},
        {{3, 2, 3, 2}, 2, true},
        {{0, 0, 2}, 2, true},         // trees that reach no leaf do not vote
        {{0, 7, 1, 7}, 1, false},     // nor do leaves of no class
        // Without a vote every class ties at none: the first class.
        {{0}, 1, false},
        {{}, 1, false},
    };
    for (const Case& c : cases) {
        Pnode forest = forestof(c.votes);
        const Telement e = instance("red", 1.0, "b");
        EXPECT_EQ(forestvote(*forest, e, data, false), c.predicted) << ::testing::PrintToString(c.votes);
        Pnode set = newset();
        addinstance(*set, e);
        EXPECT_EQ(countcorrect(*forest, *set, data, true, false), c.correct ? 1 : 0)
            << ::testing::PrintToString(c.votes);
        EXPECT_EQ(set->instances[0].marked, c.correct);
    }
    // An instance of the first class that no tree places is right.
    Pnode unplaced = forestof({0, 0});
    Pnode first = newset();
    addinstance(*first, instance("red", 1.0, "a"));
    EXPECT_EQ(countcorrect(*unplaced, *first, data, true, false), 1);
    // An instance of no class is never right.
    Pnode forest = forestof({1, 1});
    Pnode set = newset();
    addinstance(*set, instance("red", 1.0, "zebra"));
    EXPECT_EQ(countcorrect(*forest, *set, data, true, false), 0);
}

TEST(Classify, ListsThePath) {
    const TData data = colours();
    Colourtree tree;
    Tpathlisting path;
    EXPECT_TRUE(classify(*tree.root, instance("red", 3.0, "b"), data, false, &path));
    ASSERT_EQ(path.levels.size(), 2u);
    EXPECT_EQ(path.levels[0].captions, (std::vector<std::string>{"Feature1=red", "Feature1=blue"}));
    EXPECT_EQ(path.levels[0].entered, 0u);
    EXPECT_EQ(path.levels[1].captions, (std::vector<std::string>{"Feature2<2.5", "Feature2>2.5"}));
    EXPECT_EQ(path.levels[1].entered, 1u);
    EXPECT_EQ(path.leafclass, "b");

    Tpathlisting blue;
    classify(*tree.root, instance("blue", 3.0, "a"), data, false, &blue);
    ASSERT_EQ(blue.levels.size(), 1u);
    EXPECT_EQ(blue.levels[0].entered, 1u);
    EXPECT_EQ(blue.leafclass, "c");

    // A leaf whose majority is no class index shows no class name.
    for (const int majority : {0, 4, -1}) {
        tree.blue.majority = majority;
        Tpathlisting none;
        EXPECT_FALSE(classify(*tree.root, instance("blue", 3.0, "a"), data, false, &none));
        EXPECT_EQ(none.levels.size(), 1u);
        EXPECT_FALSE(none.leafclass.has_value()) << majority;
    }

    // No child admits: the level is not listed, nor a class.
    Tpathlisting lost;
    EXPECT_FALSE(classify(*tree.root, instance("green", 3.0, "a"), data, false, &lost));
    EXPECT_TRUE(lost.levels.empty());
    EXPECT_FALSE(lost.leafclass.has_value());
}

TEST(Classify, NetworkBranchListsNoLevel) {
    const TData data = colours();
    // One single-layer network on the inputs (colour digits, size): the size
    // only, output sigmoid(size - 2.5); side 0 takes what is at most 0.5.
    Pnode root = newset();
    for (const int side : {0, 1}) {
        Tnode& child = addchild(*root, side == 0 ? "N0" : "N1", 'N', "", side, side == 0 ? 1 : 2);
        child.network.outweights = {0.0, 0.0, 1.0};
        child.network.hiddenout = {0.0, 0.0, 0.0};
        child.network.outbias = -2.5;
        child.network.netcode = 10 + side;
    }
    Tnode& upper = *root->children[1];
    addchild(upper, "Feature2<4", '<', "4", 2, 2);
    addchild(upper, "Feature2>4", '>', "4", 2, 3);

    Tpathlisting path;
    EXPECT_TRUE(classify(*root, instance("7", 5.0, "c"), data, false, &path));
    ASSERT_EQ(path.levels.size(), 1u);
    EXPECT_EQ(path.levels[0].captions, (std::vector<std::string>{"Feature2<4", "Feature2>4"}));
    EXPECT_EQ(path.levels[0].entered, 1u);
    EXPECT_EQ(path.leafclass, "c");
    EXPECT_TRUE(classify(*root, instance("7", 1.0, "a"), data, false));
}

}  // namespace
}  // namespace varno
