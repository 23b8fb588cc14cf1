#include "core/tree/growthcount.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "core/tree/classify.h"
#include "tests/support/smalltree.h"

namespace varno {
namespace {

using testing::addchild;
using testing::colours;
using testing::instance;

TEST(Growthcount, FollowsTheTreeSplitBySplit) {
    const TData data = colours();
    Pnode set = newset();
    for (const Telement& e : {instance("red", 1.0, "a"), instance("red", 3.0, "b"), instance("red", 3.0, "a"),
                              instance("blue", 1.0, "c"), instance("green", 1.0, "a"), instance("blue", 2.0, "x")})
        addinstance(*set, e);
    Pnode root = newset();
    root->majority = 1;

    Tgrowthcount count(*root, *set, data, false);
    EXPECT_EQ(count.count(), 6);
    EXPECT_EQ(count.correct(), 3);
    for (const Telement& e : set->instances) EXPECT_FALSE(e.marked);   // the count marks nothing
    const auto agrees = [&](int expected) {
        EXPECT_EQ(count.correct(), expected);
        EXPECT_EQ(count.correct(), countcorrect(*root, *set, data, false, false));
    };
    agrees(3);

    // Green is admitted by no child from now on.
    Tnode& red = addchild(*root, "red", '=', "red", 1, 1);
    addchild(*root, "blue", '=', "blue", 1, 3);
    count.split(*root);
    agrees(3);

    addchild(red, "small", '<', "2.5", 2, 1);
    addchild(red, "large", '>', "2.5", 2, 2);
    count.split(red);
    agrees(3);   // red 3.0 b is now right, red 3.0 a wrong

    // A leaf's majority is read as it is now; a leaf holding nothing changes nothing.
    red.children[1]->majority = 1;
    agrees(3);
    root->children[1]->majority = 2;
    agrees(2);
    count.split(*root->children[1]);   // no children were given: nobody moves
    agrees(2);
}

// Random growths: leaves split by '=', '<', '>' and '!' tests (values no
// child admits, thresholds that are no number, children below children),
// majorities given at the split, changed later and settled, instances of no
// class. The count kept split by split is the full recount at every step.
TEST(Growthcount, SettledCountIsTheRecountOnRandomGrowths) {
    const TData data = colours();
    std::mt19937 random(1213);
    const auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    static const char* const colourtexts[] = {"red", "blue", "green", "?", "Red"};
    static const char* const numbers[] = {"1", "2.5", "4", "x", "0.5"};
    static const char* const classtexts[] = {"a", "b", "c", "z"};
    static const char ops[] = {'<', '>', '!', ' '};
    for (int round = 0; round < 40; ++round) {
        SCOPED_TRACE(round);
        Pnode set = newset();
        for (int i = 0; i < 150; ++i)
            addinstance(*set, instance(colourtexts[pick(5)], pick(10) * 0.5, classtexts[pick(4)]));
        Pnode root = newset();
        root->majority = pick(4);
        Tgrowthcount count(*root, *set, data, false);
        const auto agrees = [&] {
            ASSERT_EQ(count.settledcorrect(), countcorrect(*root, *set, data, false, false));
            ASSERT_EQ(count.settledcorrect(), count.correct());
        };
        agrees();
        std::vector<Tnode*> leaves{root.get()};
        for (int step = 0; step < 25; ++step) {
            Tnode& leaf = *leaves[static_cast<std::size_t>(pick(static_cast<int>(leaves.size())))];
            const int children = pick(4) + (pick(6) == 0 ? 9 : 0);
            const bool discrete = pick(2) == 0;
            for (int c = 0; c < children; ++c) {
                Tnode& child = discrete ? addchild(leaf, "c", '=', colourtexts[pick(5)], 1, pick(4))
                                        : addchild(leaf, "c", ops[pick(4)], numbers[pick(5)], 2, pick(4));
                child.value2 = numbers[pick(5)];
            }
            if (pick(5) == 0 && !leaf.children.empty()) {
                // A child given children of its own before the count is told.
                addchild(*leaf.children.front(), "g", '<', numbers[pick(5)], 2, pick(4));
                addchild(*leaf.children.front(), "g", '>', numbers[pick(5)], 2, pick(4));
            }
            count.split(leaf);
            leaves.clear();
            std::vector<Tnode*> pending{root.get()};
            while (!pending.empty()) {
                Tnode* at = pending.back();
                pending.pop_back();
                if (at->isleaf()) leaves.push_back(at);
                for (const Pnode& child : at->children) pending.push_back(child.get());
            }
            agrees();
            // A leaf's majority changes as the walk's visit changes it.
            for (int changes = pick(3); changes > 0; --changes) {
                Tnode& changed = *leaves[static_cast<std::size_t>(pick(static_cast<int>(leaves.size())))];
                changed.majority = pick(4);
                count.settle(changed);
                agrees();
            }
            count.settle(*root);   // not a leaf: nothing changes
            agrees();
        }
    }
}

TEST(Growthcount, EmptySetCountsNothing) {
    const TData data = colours();
    Pnode set = newset();
    Pnode root = newset();
    Tgrowthcount count(*root, *set, data, false);
    addchild(*root, "red", '=', "red", 1, 1);
    count.split(*root);
    EXPECT_EQ(count.count(), 0);
    EXPECT_EQ(count.correct(), 0);
}

}  // namespace
}  // namespace varno
