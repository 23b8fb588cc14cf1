#include "core/tree/pruning.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "tests/support/smalltree.h"

namespace varno {
namespace {

using testing::addchild;
using testing::colours;
using testing::instance;
using testing::shape;

std::vector<std::string> colourclasses(const Tnode& set) {
    std::vector<std::string> texts;
    for (const Telement& e : set.instances) texts.push_back(e.features[1].text + e.features[3].text);
    return texts;
}

// The root (majority a) splits on colour: red (majority a) on size, below
// 2.5 a and above b; blue is c. The root keeps one instance of no colour.
struct Colourtree {
    Pnode root = newset();
    Tnode& red = addchild(*root, "red", '=', "red", 1, 1);
    Tnode& blue = addchild(*root, "blue", '=', "blue", 1, 3);
    Tnode& small = addchild(red, "small", '<', "2.5", 2, 1);
    Tnode& large = addchild(red, "large", '>', "2.5", 2, 2);

    Colourtree() {
        root->majority = 1;
        addinstance(*root, instance("?", 1.0, "a"));
        addinstance(small, instance("red", 1.0, "a"));
        addinstance(small, instance("red", 2.0, "a"));
        addinstance(large, instance("red", 3.0, "b"));
        addinstance(blue, instance("blue", 1.0, "c"));
    }
};

TEST(Pruning, PrunesBottomUpOnThePruneSet) {
    const TData data = colours();
    struct Case {
        std::vector<Telement> pruneset;
        std::string pruned;
    };
    const Case cases[] = {
        // Red's subtree and red alone both get two right: ties prune. The root
        // alone would lose blue.
        {{instance("red", 1.0, "a"), instance("red", 3.0, "b"), instance("red", 3.0, "a"),
          instance("blue", 1.0, "c")},
         "All(red blue)"},
        // The subtree is better: nothing is pruned.
        {{instance("red", 3.0, "b"), instance("blue", 1.0, "c")}, "All(red(small large) blue)"},
        // Red is pruned first, and then the root alone is better than the
        // tree (blue is wrong on the prune set).
        {{instance("red", 1.0, "a"), instance("blue", 1.0, "a")}, "All"},
        // An empty prune set ties everywhere.
        {{}, "All"},
    };
    for (const Case& c : cases) {
        Colourtree tree;
        Pnode pruneset = newset();
        for (const Telement& e : c.pruneset) addinstance(*pruneset, e);
        postprune(*tree.root, prunecount(*tree.root, *pruneset, data, false, false));
        EXPECT_EQ(shape(*tree.root), c.pruned);
        EXPECT_EQ(tree.root->majority, 1);
    }
}

TEST(Pruning, PrunedNodeHoldsCopiesOfItsSubtreeInPreorder) {
    const TData data = colours();
    Colourtree tree;
    Pnode pruneset = newset();
    postprune(*tree.root, prunecount(*tree.root, *pruneset, data, false, false));
    EXPECT_EQ(colourclasses(*tree.root), (std::vector<std::string>{"?a", "reda", "reda", "redb", "bluec"}));

    // Each child's own instances come before those of its descendants.
    Colourtree inner;
    addinstance(inner.red, instance("red", 9.0, "c"));
    collectinstances(*inner.root);
    EXPECT_EQ(colourclasses(*inner.root),
              (std::vector<std::string>{"?a", "redc", "reda", "reda", "redb", "bluec"}));
    EXPECT_EQ(colourclasses(inner.red), (std::vector<std::string>{"redc"}));
    EXPECT_EQ(shape(*inner.root), "All(red(small large) blue)");

    // The copies are the node's own.
    inner.root->instances[2].features[1].text = "green";
    EXPECT_EQ(inner.small.instances[0].features[1].text, "red");
}

TEST(Pruning, PrunableRestoresTheTree) {
    const TData data = colours();
    Colourtree tree;
    Pnode pruneset = newset();
    addinstance(*pruneset, instance("red", 3.0, "b"));
    addinstance(*pruneset, instance("red", 1.0, "a"));
    const Tprunescore score = prunecount(*tree.root, *pruneset, data, false, false);

    const Tnode* small = &tree.small;
    EXPECT_FALSE(prunable(tree.red, score));    // 2 right as grown, 1 with red a leaf
    EXPECT_FALSE(prunable(*tree.root, score));  // 2 as grown, 1 with the root a leaf
    addinstance(*pruneset, instance("red", 3.0, "a"));
    EXPECT_TRUE(prunable(tree.red, score));     // 2 and 2
    EXPECT_FALSE(prunable(tree.blue, score));   // a leaf
    EXPECT_EQ(shape(*tree.root), "All(red(small large) blue)");
    EXPECT_EQ(tree.red.children[0].get(), small);

    // A score that fails while the node is a leaf leaves the node its children.
    int calls = 0;
    const Tprunescore failing = [&] {
        if (++calls == 2) throw std::runtime_error("count failed");
        return 0;
    };
    EXPECT_THROW(prunable(tree.red, failing), std::runtime_error);
    EXPECT_EQ(shape(*tree.root), "All(red(small large) blue)");
    EXPECT_EQ(tree.red.children[0].get(), small);
}

}  // namespace
}  // namespace varno
