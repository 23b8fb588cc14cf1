#include "core/tree/growthcount.h"

#include <gtest/gtest.h>

#include <string>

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
