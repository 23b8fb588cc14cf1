#include "learners/univariate.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "core/tree/impurity.h"
#include "platform/numbertext.h"
#include "tests/support/recording_view.h"

namespace varno {
namespace {

using testing::RecordingPublisher;
using testing::RecordingRunview;

class Discretesplitter : public TUnivariate {
public:
    using TUnivariate::TUnivariate;

protected:
    void Execute() override {}
};

// Feature 1 a colour (String), feature 2 the class a or b.
class UnivariateTest : public ::testing::Test {
protected:
    Mainbridge bridge;
    RecordingRunview view;
    RecordingPublisher publisher;
    Runptr<Discretesplitter> run = makerun<Discretesplitter>(Runlinks{bridge, view, publisher, false});

    void SetUp() override {
        run->data.classes = {"a", "b"};
        run->data.classfeature = 2;
        run->data.featurecount = 2;
        run->data.featuredefs.assign(3, {});
        run->data.featuredefs[1].kind = String;
    }

    // A set of (colour, class) instances.
    static Pnode setof(const std::vector<std::pair<std::string, std::string>>& rows) {
        Pnode set = newset();
        for (const auto& [colour, cls] : rows) {
            Telement e;
            e.features.resize(3);
            e.features[1].text = colour;
            e.features[2].kind = ClassDef;
            e.features[2].text = cls;
            addinstance(*set, std::move(e));
        }
        return set;
    }

    static std::vector<std::string> rows(const Tnode& node) {
        std::vector<std::string> texts;
        for (const Telement& e : node.instances) texts.push_back(e.features[1].text + e.features[2].text);
        return texts;
    }

    double merit(const Tnode& node, int criterion) const { return *run->discretemerit(node, 1, 2, criterion); }
};

TEST_F(UnivariateTest, MeritOfTheValuePartition) {
    // red: a, a, b; blue: b. Parts of 3 and 1, the second pure.
    const Pnode set = setof({{"red", "a"}, {"blue", "b"}, {"red", "a"}, {"red", "b"}});
    struct Case {
        int criterion;
        double merit;
    };
    const Case cases[] = {
        {InformationGain, 0.75 * 0.91829583405448956},
        {GiniIndex, 0.75 * (4.0 / 9.0)},
        {SquareRoot, 0.75 * 2.0 * std::sqrt(2.0 / 9.0)},
        {3, 0.0},
    };
    for (const Case& c : cases) EXPECT_NEAR(merit(*set, c.criterion), c.merit, 1e-15) << c.criterion;

    // The class weights weigh each count: a at 3.0 gives red the weight 7 of
    // 8 and the shares 6/7 and 1/7.
    run->classweights = {0.0, 3.0, 1.0};
    EXPECT_NEAR(merit(*set, GiniIndex), 7.0 / 8.0 * (1.0 - 37.0 / 49.0), 1e-15);
}

TEST_F(UnivariateTest, UnknownValuesCountNowhere) {
    // One value and no "?": the merit is the node's impurity.
    const Pnode single = setof({{"red", "a"}, {"red", "b"}});
    EXPECT_DOUBLE_EQ(merit(*single, InformationGain), 1.0);
    // With "?" instances the known ones alone are scored, and a class text of
    // no class is counted in no class.
    const Pnode missing = setof({{"red", "a"}, {"?", "b"}, {"red", "a"}, {"red", "zebra"}});
    EXPECT_EQ(merit(*missing, InformationGain), 0.0);
    // Of Red and red only the spelling seen first is a value; red counts nowhere.
    const Pnode spelled = setof({{"Red", "a"}, {"red", "b"}, {"blue", "b"}});
    EXPECT_EQ(merit(*spelled, InformationGain), 0.0);
    // A feature whose every value is unknown offers no split.
    const Pnode unknown = setof({{"?", "a"}, {"?", "b"}});
    EXPECT_FALSE(run->discretemerit(*unknown, 1, 2, InformationGain).has_value());
    EXPECT_FALSE(run->discretemerit(*newset(), 1, 2, InformationGain).has_value());
}

TEST_F(UnivariateTest, SplitMakesOneChildPerValueInFirstSeenOrder) {
    Pnode set = setof({{"red", "a"}, {"?", "b"}, {"blue", "b"}, {"Red", "b"}, {"green", "a"}, {"red", "b"},
                       {"blue", "b"}, {"red", "b"}});
    run->discretesplit(*set, 1);
    ASSERT_EQ(set->children.size(), 3u);
    struct Expected {
        const char* label;
        const char* value;
        std::vector<std::string> rows;
        int majority;
    };
    const Expected expected[] = {
        {"Feature1=red", "red", {"reda", "redb", "redb"}, 2},
        {"Feature1=blue", "blue", {"blueb", "blueb"}, 2},
        {"Feature1=green", "green", {"greena"}, 1},
    };
    for (std::size_t i = 0; i < 3; ++i) {
        const Tnode& child = *set->children[i];
        EXPECT_EQ(child.label, expected[i].label);
        EXPECT_EQ(child.value, expected[i].value);
        EXPECT_EQ(child.op, '=');
        EXPECT_EQ(child.feature, 1);
        EXPECT_EQ(child.parent, set.get());
        EXPECT_TRUE(child.isleaf());
        EXPECT_EQ(rows(child), expected[i].rows) << i;
        EXPECT_EQ(child.majority, expected[i].majority) << i;
    }
    // "?" and the other spelling of red stay in the node, in their order.
    EXPECT_EQ(rows(*set), (std::vector<std::string>{"?b", "Redb"}));
}

// Random nodes of texts alike but for letter case, "?" and empty texts: the
// split from the instances' parts makes the children the split by the texts
// makes, with the same labels, values and instances in the same order, and
// keeps the same instances in the node; its rows stay shared with the set
// they were copied from.
TEST_F(UnivariateTest, SplitFromThePartsIsTheSplitByTheTexts) {
    std::mt19937 random(31337);
    const auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    static const char* const texts[] = {"red", "Red", "RED", "?", "blue", "bLue", "x", "", "green", "y1"};
    for (int round = 0; round < 100; ++round) {
        SCOPED_TRACE(round);
        std::vector<std::pair<std::string, std::string>> made;
        const int n = pick(40);
        for (int i = 0; i < n; ++i) made.emplace_back(texts[pick(10)], pick(2) == 0 ? "a" : "b");
        const Pnode bytexts = setof(made);
        const Pnode byparts = setof(made);
        Pnode copy;
        copyset(*byparts, copy, true);
        std::vector<std::int32_t> places;
        const std::vector<std::string> values = distinctvalues(*byparts, 1, places);
        run->discretesplit(*bytexts, 1);
        run->discretesplit(*byparts, 1, places, static_cast<int>(values.size()));
        ASSERT_EQ(byparts->children.size(), bytexts->children.size());
        for (std::size_t c = 0; c < bytexts->children.size(); ++c) {
            const Tnode& want = *bytexts->children[c];
            const Tnode& got = *byparts->children[c];
            EXPECT_EQ(got.label, want.label);
            EXPECT_EQ(got.value, want.value);
            EXPECT_EQ(got.op, want.op);
            EXPECT_EQ(got.feature, want.feature);
            EXPECT_EQ(got.parent, byparts.get());
            EXPECT_EQ(rows(got), rows(want));
            for (const Telement& e : got.instances) EXPECT_TRUE(e.features.shared());
        }
        EXPECT_EQ(rows(*byparts), rows(*bytexts));
    }
}

}  // namespace
}  // namespace varno
