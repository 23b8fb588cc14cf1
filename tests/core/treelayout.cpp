/*
 * Checks where the boxes of a drawn tree are placed. A tree is first flattened into an outline, a
 * list of nodes level by level, and the layout then works from that outline and the picture size
 * alone. The outline is compared with the separate tree measures, and the places with numbers
 * worked out by hand.
 */
#include "core/tree/treelayout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/tree/treemeasures.h"
#include "tests/support/smalltree.h"

namespace varno {
namespace {

using testing::addchild;

}  // namespace

// googletest finds this by looking in the namespace of Boxplace, so it has to stand outside the
// unnamed namespace, which is closed and reopened around it.
void PrintTo(const Boxplace& box, std::ostream* out) { *out << "(" << box.x << ", " << box.y << ")"; }

namespace {

struct Layoutcase {
    const char* name;
    // Builds the tree below the root "All".
    void (*grow)(Tnode& root);
    int width;
    int height;
    std::vector<Boxplace> places;   // level by level, left to right
};

void none(Tnode&) {}
void twoleaves(Tnode& root) {
    addchild(root, "A", '=', "a", 1, 1);
    addchild(root, "B", '=', "b", 1, 2);
}
// All: A (A1, A2), B.
void threelevels(Tnode& root) {
    Tnode& a = addchild(root, "A", '=', "a", 1, 1);
    addchild(a, "A1", '<', "1", 2, 1);
    addchild(a, "A2", '>', "1", 2, 2);
    addchild(root, "B", '=', "b", 1, 2);
}
// Eight leaves under the root on a picture too narrow for them.
void crowded(Tnode& root) {
    for (int i = 0; i < 8; ++i) addchild(root, "L" + std::to_string(i), '=', "v", 1, 1);
}

// Boxes are 80 wide and 40 high, with one gap on both sides of each. In TwoLeaves hgap is (400 -
// 160) div 4 = 60, so the second leaf stands at 60 + 80 + 2 * 60 = 260.
const Layoutcase kCases[] = {
    {"OneNode", none, 400, 300, {{160, 130}}},
    {"TwoLeaves", twoleaves, 400, 300, {{160, 55}, {60, 205}, {260, 205}}},
    // vgap = (300 - 120) div 6 = 30; hgaps 160, 60, 60.
    {"ThreeLevels", threelevels, 400, 300, {{160, 30}, {60, 130}, {260, 130}, {60, 230}, {260, 230}}},
    // hgap = (400 - 640) div 16 = -15: the boxes overlap, as the rows are given.
    {"Crowded", crowded, 400, 300,
     {{160, 55}, {-15, 205}, {35, 205}, {85, 205}, {135, 205}, {185, 205}, {235, 205}, {285, 205}, {335, 205}}},
    // Odd room divides towards zero: hgap (545 - 160) div 4 = 96, vgap (375 - 80) div 4 = 73.
    {"OddRoom", twoleaves, 545, 375, {{232, 73}, {96, 259}, {368, 259}}},
};

TEST(Treelayout, BoxesByTheRowsOfEqualGaps) {
    for (const Layoutcase& c : kCases) {
        SCOPED_TRACE(c.name);
        Tnode root("All", "", ' ', nullptr, 0);
        c.grow(root);
        const Treeoutline outline = outlinetree(root);
        ASSERT_EQ(outline.depth(), treedepth(root));
        for (int level = 1; level <= outline.depth(); ++level)
            EXPECT_EQ(outline.levelcounts[static_cast<std::size_t>(level - 1)], countatlevel(root, level));
        EXPECT_EQ(layouttree(outline, c.width, c.height), c.places);
    }
}

TEST(Treelayout, OutlineFollowsTheLevelsOfTheTree) {
    Tnode root("All", "", ' ', nullptr, 0);
    threelevels(root);
    const Treeoutline outline = outlinetree(root);
    ASSERT_EQ(outline.nodes.size(), 5u);
    for (const Treeoutline::Node& node : outline.nodes)
        EXPECT_EQ(nodeatlevel(root, node.level, node.position)->label, node.label);
    std::vector<int> parents;
    for (const Treeoutline::Node& node : outline.nodes) parents.push_back(node.parent);
    // Parents are indexes into the node list: A and B hang from entry 0, A1 and A2 from entry 1.
    EXPECT_EQ(parents, (std::vector<int>{-1, 0, 0, 1, 1}));
}

TEST(Treelayout, ADeepChainIsLaidOutWithoutRecursion) {
    Tnode root("All", "", ' ', nullptr, 0);
    Tnode* node = &root;
    for (int i = 0; i < 20000; ++i) node = &addchild(*node, "n", '=', "v", 1, 1);
    const Treeoutline outline = outlinetree(root);
    EXPECT_EQ(outline.depth(), 20001);
    // Just the number of boxes is checked, as vgap is negative here: (300 - 20001 * 40) div 40002
    // = -19.
    EXPECT_EQ(layouttree(outline, 400, 300).size(), 20001u);
}

}  // namespace
}  // namespace varno
