#include "core/data/featurerow.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "core/data/nodes.h"

namespace varno {
namespace {

Telement instance(std::initializer_list<double> values) {
    Telement e;
    e.features.push_back({});
    for (const double v : values) e.features.push_back({Real, std::to_string(v), v, 0});
    return e;
}

// A copied set holds the same rows until one side writes; a write on
// either side is seen by that side alone, and reading copies nothing.
TEST(Featurerow, ACopySharesTheRowUntilEitherSideWrites) {
    Pnode set = newset();
    addinstance(*set, instance({1.0, 2.0}));
    addinstance(*set, instance({3.0, 4.0}));
    Pnode copy;
    copyset(*set, copy, true);
    const Tnode& held = *set;
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_TRUE(held.instances[i].features.shared());
        EXPECT_EQ(std::as_const(*copy).instances[i].features.data(), held.instances[i].features.data());
    }
    double sum = 0.0;
    for (const Telement& e : held.instances) sum += e.features[1].realvalue + e.features[2].realvalue;
    EXPECT_EQ(sum, 10.0);
    EXPECT_TRUE(held.instances[0].features.shared());

    copy->instances[0].features[1].realvalue = -1.0;
    EXPECT_EQ(held.instances[0].features[1].realvalue, 1.0);
    EXPECT_FALSE(held.instances[0].features.shared());
    EXPECT_FALSE(copy->instances[0].features.shared());
    set->instances[1].features[2].text = "changed";
    EXPECT_EQ(std::as_const(*copy).instances[1].features[2].text, "4.000000");
    EXPECT_EQ(copy->instances[0].features[1].realvalue, -1.0);

    // A row held once is written in place.
    const Tfeature* before = held.instances[0].features.data();
    set->instances[0].features[2].realvalue = 9.0;
    EXPECT_EQ(held.instances[0].features.data(), before);

    // Growing a shared row leaves the other holder's as it was.
    Telement first = copyelement(held.instances[1]);
    first.features.push_back({ClassDef, "yes", 0.0, 0});
    first.features.insert(first.features.end(), held.instances[0].features.begin(), held.instances[0].features.end());
    EXPECT_EQ(first.features.size(), 7u);
    EXPECT_EQ(held.instances[1].features.size(), 3u);
    EXPECT_EQ(first.features[3].text, "yes");
    EXPECT_EQ(first.features[6].realvalue, 9.0);
}

// The tag a learner gives an instance moves with it and is not copied.
TEST(Featurerow, TheTagMovesWithTheInstanceAndIsNotCopied) {
    Telement e = instance({1.0});
    e.tag.value = 7;
    Telement copied = e;
    EXPECT_EQ(copied.tag.value, Tinstancetag::kNone);
    Telement assigned = instance({2.0});
    assigned.tag.value = 3;
    assigned = e;
    EXPECT_EQ(assigned.tag.value, Tinstancetag::kNone);
    Telement moved = std::move(e);
    EXPECT_EQ(moved.tag.value, 7);
    std::vector<Telement> list;
    for (int i = 0; i < 100; ++i) {
        list.push_back(copyelement(moved));
        list.back().tag.value = i;
    }
    for (int i = 0; i < 100; ++i) EXPECT_EQ(list[static_cast<std::size_t>(i)].tag.value, i);
}

// Holders on two threads, each writing its own copy of one row while the
// other reads or lets go, each see their own values only.
TEST(Featurerow, HoldersOnTwoThreadsEachKeepTheirOwnValues) {
    for (int round = 0; round < 200; ++round) {
        Telement original = instance({1.0, 2.0, 3.0});
        Telement mine = original;
        std::thread other([theirs = std::move(original)]() mutable {
            double sum = 0.0;
            for (const Tfeature& f : std::as_const(theirs).features) sum += f.realvalue;
            theirs.features[1].realvalue = sum;
            EXPECT_EQ(theirs.features[1].realvalue, 6.0);
        });
        mine.features[2].realvalue = -2.0;
        other.join();
        EXPECT_EQ(mine.features[1].realvalue, 1.0);
        EXPECT_EQ(mine.features[2].realvalue, -2.0);
    }
}

}  // namespace
}  // namespace varno
