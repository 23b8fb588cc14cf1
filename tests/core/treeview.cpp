/*
 * Builds small trees by hand, has filltreeview copy them into a recording view, and checks the
 * order, parent, node and text of the recorded items. An item is known by its index in view.items,
 * so an expected parent is the position of an item added earlier.
 */
#include "core/tree/treeview.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/recording_view.h"

namespace varno {
namespace {

using testing::RecordingTreeview;

// The child is held by pointer, so the returned reference stays good when the parent gains more
// children.
Tnode& addchild(Tnode& parent, const std::string& label) {
    parent.children.push_back(newnode(label, "", '=', &parent, {}, 1));
    return *parent.children.back();
}

TEST(Treeview, ItemsFollowThePreOrderOfTheTree) {
    Tnode root("All", "", ' ', nullptr, 0);
    Tnode& a = addchild(root, "Feature1=a");
    Tnode& a1 = addchild(a, "Feature2<1");
    Tnode& a2 = addchild(a, "Feature2>1");
    Tnode& b = addchild(root, "Feature1=b");
    RecordingTreeview view;
    EXPECT_EQ(filltreeview(root, kNoitem, view), 0);
    // Stops the test here on a wrong count, since the loop below indexes the items.
    ASSERT_EQ(view.items.size(), 5u);
    const std::vector<const Tnode*> nodes = {&root, &a, &a1, &a2, &b};
    // Both children of a name item 1, a's own index; b goes back to the root, item 0.
    const std::vector<Treeitem> parents = {kNoitem, 0, 1, 1, 0};
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        EXPECT_EQ(view.items[i].node, nodes[i]) << i;
        EXPECT_EQ(view.items[i].parent, parents[i]) << i;
        EXPECT_EQ(view.items[i].text, nodes[i]->label) << i;
    }
}

TEST(Treeview, ASubtreeGoesUnderTheGivenItem) {
    Tnode root("All", "", ' ', nullptr, 0);
    addchild(root, "Feature1=a");
    RecordingTreeview view;
    // Takes index 0, so the root becomes item 1, the value returned, and its child item 2.
    view.additem(kNoitem, "Trees", nullptr);
    EXPECT_EQ(filltreeview(root, 0, view), 1);
    ASSERT_EQ(view.items.size(), 3u);
    EXPECT_EQ(view.items[1].parent, 0);
    EXPECT_EQ(view.items[2].parent, 1);
}

TEST(Treeview, ADegenerateDeepTreeIsShownWhole) {
    Tnode root("All", "", ' ', nullptr, 0);
    Tnode* tip = &root;
    // Deep enough that a walk recursing once per level could exhaust the stack.
    const int depth = 200000;
    for (int i = 0; i < depth; ++i) tip = &addchild(*tip, "deeper");
    RecordingTreeview view;
    filltreeview(root, kNoitem, view);
    ASSERT_EQ(view.items.size(), static_cast<std::size_t>(depth) + 1);
    // In a chain each item's parent is the one just before it: the last index is 200000, its
    // parent 199999.
    EXPECT_EQ(view.items.back().parent, depth - 1);
    EXPECT_EQ(view.items.back().node, tip);
}

}  // namespace
}  // namespace varno
