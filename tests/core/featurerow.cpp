#include "core/data/featurerow.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "core/data/nodes.h"
#include "core/data/rowblocks.h"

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

// A change of a whole set writes the rows held once in place and copies the
// rows shared with a copy (many to an allocation); every holder
// keeps its own values whichever order they let go in, a copy of a changed
// row outliving the set, growing or written on its own.
TEST(Featurerow, AChangeOfASetCopiesTheSharedRowsAlone) {
    const auto doubled = [](Tfeature* row, std::size_t size) {
        for (std::size_t k = 1; k < size; ++k) row[k].realvalue *= 2.0;
    };
    const auto features = [](Telement& e) -> Tsharedrow<Tfeature>& { return e.features; };
    for (const bool setfirst : {true, false}) {
        SCOPED_TRACE(setfirst);
        Pnode set = newset();
        for (int i = 0; i < 5; ++i) addinstance(*set, instance({1.0 * i, 10.0 + i}));
        addinstance(*set, Telement{});   // no row at all
        Pnode copy = newset();
        for (int i : {0, 2, 4}) addinstance(*copy, set->instances[static_cast<std::size_t>(i)]);
        const Tfeature* own = std::as_const(*set).instances[1].features.data();

        Tsharedrow<Tfeature>::changerows(set->instances.begin(), set->instances.end(), features, doubled);

        const Tnode& changed = *set;
        EXPECT_EQ(changed.instances[1].features.data(), own);
        EXPECT_TRUE(changed.instances.back().features.empty());
        for (std::size_t i = 0; i < 5; ++i) {
            EXPECT_FALSE(changed.instances[i].features.shared());
            EXPECT_EQ(changed.instances[i].features[1].realvalue, 2.0 * static_cast<double>(i));
            EXPECT_EQ(changed.instances[i].features[2].realvalue, 20.0 + 2.0 * static_cast<double>(i));
            EXPECT_EQ(changed.instances[i].features[2].text, std::to_string(10.0 + static_cast<double>(i)));
        }
        for (std::size_t j = 0; j < 3; ++j) {
            const Telement& e = std::as_const(*copy).instances[j];
            EXPECT_FALSE(e.features.shared());
            EXPECT_EQ(e.features[2].realvalue, 10.0 + 2.0 * static_cast<double>(j));   // as it was
        }

        Telement kept = changed.instances[2];
        Telement grown = changed.instances[4];
        grown.features.push_back({ClassDef, "yes", 0.0, 0});
        set->instances[0].features[1].realvalue = -1.0;
        if (setfirst) {
            freetree(set, false);
            freetree(copy, false);
        } else {
            freetree(copy, false);
            freetree(set, false);
        }
        EXPECT_EQ(kept.features[1].realvalue, 4.0);
        kept.features[1].realvalue = 5.0;
        EXPECT_EQ(kept.features[1].realvalue, 5.0);
        ASSERT_EQ(grown.features.size(), 4u);
        EXPECT_EQ(grown.features[2].realvalue, 28.0);
        EXPECT_EQ(grown.features[3].text, "yes");
    }
}

// Copies spread over many blocks, one row wider than a block's room among
// them, each hold their own values until the last holder of a block goes.
TEST(Featurerow, AChangeOfAWideSetKeepsEveryCopyWhole) {
    const auto features = [](Telement& e) -> Tsharedrow<Tfeature>& { return e.features; };
    const auto row = [](std::size_t width, double base) {
        Telement e;
        e.features.resize(width);
        for (std::size_t k = 1; k < width; ++k) e.features[k] = {Real, "", base + static_cast<double>(k), 0};
        return e;
    };
    for (const bool setfirst : {true, false}) {
        SCOPED_TRACE(setfirst);
        Pnode set = newset();
        for (std::size_t i = 0; i < 300; ++i) addinstance(*set, row(i == 150 ? 4000 : 100, 1000.0 * static_cast<double>(i)));
        Pnode copy = newset();
        for (std::size_t i = 0; i < 300; i += 2) addinstance(*copy, set->instances[i]);
        addinstance(*copy, set->instances[151]);
        Tsharedrow<Tfeature>::changerows(set->instances.begin(), set->instances.end(), features,
                                         [](Tfeature* values, std::size_t size) {
                                             for (std::size_t k = 1; k < size; ++k) values[k].realvalue = -values[k].realvalue;
                                         });
        std::vector<Telement> kept{std::as_const(*set).instances[150], std::as_const(*set).instances[299]};
        const auto sum = [](const Telement& e) {
            double total = 0.0;
            for (const Tfeature& f : e.features) total += f.realvalue;
            return total;
        };
        for (const Telement& e : std::as_const(*copy).instances) EXPECT_GT(sum(e), 0.0) << e.features.size();
        for (const Telement& e : std::as_const(*set).instances) EXPECT_LT(sum(e), 0.0) << e.features.size();
        freetree(setfirst ? set : copy, false);
        freetree(setfirst ? copy : set, false);
        EXPECT_EQ(kept[0].features.size(), 4000u);
        EXPECT_EQ(kept[0].features[3999].realvalue, -(150000.0 + 3999.0));
        EXPECT_EQ(kept[1].features[99].realvalue, -(299000.0 + 99.0));
    }
}

// The blocks of changed copies are kept for the next change once their rows
// have gone, up to the bound, and the next change takes them first.
TEST(Featurerow, TheBlocksOfChangedCopiesAreKeptForTheNextChange) {
    std::vector<void*> taken;
    for (std::size_t i = 0; i < kKeptrowblocks + 3; ++i) taken.push_back(takerowblock());
    EXPECT_EQ(keptrowblocks(), 0u);
    for (void* block : taken) giverowblock(block);
    EXPECT_EQ(keptrowblocks(), kKeptrowblocks);

    Pnode set = newset();
    for (int i = 0; i < 200; ++i) addinstance(*set, instance({1.0 * i, 2.0, 3.0, 4.0}));
    Pnode copy;
    copyset(*set, copy, true);
    Tsharedrow<Tfeature>::changerows(set->instances.begin(), set->instances.end(),
                                     [](Telement& e) -> Tsharedrow<Tfeature>& { return e.features; },
                                     [](Tfeature* values, std::size_t size) {
                                         for (std::size_t k = 1; k < size; ++k) values[k].realvalue += 1.0;
                                     });
    EXPECT_LT(keptrowblocks(), kKeptrowblocks);
    EXPECT_EQ(std::as_const(*set).instances[199].features[1].realvalue, 200.0);
    EXPECT_EQ(std::as_const(*copy).instances[199].features[1].realvalue, 199.0);
    freetree(copy, false);
    // A row kept alone keeps its block; the others come back as the set goes.
    std::optional<Telement> first = std::as_const(*set).instances[0];
    freetree(set, false);
    EXPECT_EQ(keptrowblocks(), kKeptrowblocks - 1);
    EXPECT_EQ(std::as_const(*first).features[1].realvalue, 1.0);
    first.reset();
    EXPECT_EQ(keptrowblocks(), kKeptrowblocks);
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
