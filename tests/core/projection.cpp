#include "core/tree/projection.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/tree/classify.h"
#include "core/tree/hyperplanesplit.h"
#include "core/tree/treemeasures.h"
#include "platform/numbertext.h"
#include "platform/random.h"

namespace varno {
namespace {

Tfeature real(double v) { return {Real, "r", v, 0}; }
Tfeature cls(std::string c) { return {ClassDef, std::move(c), 0.0, 0}; }

// An instance with the given features from index 1 and room for the
// synthetic feature behind them.
Telement instance(std::vector<Tfeature> features) {
    Telement e;
    e.features.push_back(Tfeature{});
    for (auto& f : features) e.features.push_back(std::move(f));
    e.features.push_back(Tfeature{});
    return e;
}

// Real inputs 1..n and the class as feature n + 1.
TData realdata(int n) {
    TData data;
    data.classes = {"a", "b"};
    data.featurecount = n + 1;
    data.classfeature = n + 1;
    data.inputcount = n;
    return data;
}

TEST(Projection, SumsInOrderInExtendedPrecision) {
    const double big = std::ldexp(1.0, 60);   // 2^60 + 1 is exact only in extended precision
    const Thyperplane ones = {0.0, 1.0, 1.0, 1.0};
    EXPECT_EQ(projection(instance({real(big), real(1.0), real(-big), cls("a")}), ones, 3), 1.0L);
    // The running sum goes in input order: past 2^64 a 1 is lost.
    const double huge = std::ldexp(1.0, 64);
    EXPECT_EQ(projection(instance({real(huge), real(1.0), real(-huge), cls("a")}), ones, 3), 0.0L);
    EXPECT_EQ(projection(instance({real(huge), real(-huge), real(1.0), cls("a")}), ones, 3), 1.0L);

    // The class gives no input; weights past their end weigh nothing.
    const Telement e = instance({real(3.0), cls("a"), real(5.0)});
    EXPECT_EQ(projection(e, {0.0, 2.0, 10.0}, 2), 56.0L);
    EXPECT_EQ(projection(e, {0.0, 2.0}, 2), 6.0L);
    EXPECT_EQ(projection(e, {0.0}, 1), 0.0L);
    // Fewer inputs than the hyperplane reads: no projection.
    EXPECT_TRUE(std::isnan(projection(e, {0.0, 1.0, 1.0, 1.0}, 3)));
}

TEST(Projection, AnInputTableProjectsAsTheInstancesDo) {
    TRandom random(17);
    Tnode set;
    for (int i = 0; i < 50; ++i)
        set.instances.push_back(instance({real(random.draw(1000) / 7.0 - 70.0), real(random.draw(1000) / 3.0),
                                          real(random.draw(1000) / 11.0), cls("a")}));
    set.instances.push_back(instance({real(1.0), cls("a")}));   // one input short
    const Thyperplane h = {0.0, 0.1, -0.7, 0.3};
    const Tinputtable table(set, 3);
    ASSERT_EQ(table.rows(), set.instances.size());
    const std::vector<long double> all = projections(table, h);
    for (std::size_t i = 0; i + 1 < set.instances.size(); ++i) {
        EXPECT_TRUE(table.present(i));
        EXPECT_EQ(all[i], projection(set.instances[i], h, 3)) << i;
    }
    EXPECT_FALSE(table.present(set.instances.size() - 1));
    EXPECT_TRUE(std::isnan(all.back()));
}

TEST(Projection, BranchTestsCompareTheProjectionRoundedToADouble) {
    const double tiny = std::ldexp(1.0, -60);
    const double half = std::ldexp(1.0, -53);   // half an ulp of 1.0
    const Telement e = instance({real(1.0), real(1.0), real(1.0), cls("a")});
    // 1 + 2^-60 lies above 1.0 but rounds onto it: at most a threshold of 1.0.
    const Thyperplane above = {0.0, 1.0, tiny, 0.0, 1.0};
    ASSERT_GT(projection(e, above, 3), 1.0L);
    EXPECT_TRUE(firstside(projection(e, above, 3), 1.0));
    // Two half ulps, summed in doubles, would each be lost; in extended
    // precision they make one whole ulp, which the rounded sum keeps.
    const Thyperplane halves = {0.0, 1.0, half, half, 1.0};
    EXPECT_EQ(projectedvalue(projection(e, halves, 3)), 1.0 + 2.0 * half);
    EXPECT_FALSE(firstside(projection(e, halves, 3), 1.0));

    Tnode root;
    root.children.push_back(newnode("first", "1", '<', &root, {}, 5));
    root.children.push_back(newnode("second", "1", '>', &root, {}, 5));
    for (const Thyperplane& h : {above, halves}) {
        for (const Pnode& child : root.children) child->weights = h;
        const bool first = firstside(projection(e, h, 3), 1.0);
        EXPECT_EQ(testnode(*root.children[0], e, true, 3), first);
        EXPECT_EQ(testnode(*root.children[1], e, true, 3), !first);
    }
}

// Every instance that a hyperplane split moves into a child is classified
// into that child, also the instances whose projection lies at the threshold
// or rounds onto it.
TEST(Projection, EveryInstanceOfAHyperplaneSplitIsClassifiedIntoItsChild) {
    const TData data = realdata(3);
    TRandom random(6876);
    // Coefficients without short binary forms make the extended sums and
    // their rounded doubles differ in the last places.
    const std::vector<Thyperplane> planes = {
        {0.0, 0.1, 0.2, 0.7},
        {0.0, 1.0 / 3.0, -2.0 / 7.0, 0.577350269189626},
        {0.0, 1e-8, 1.0, -1.0},
    };
    for (const Thyperplane& coefficients : planes) {
        Tnode set;
        for (int i = 0; i < 200; ++i)
            set.instances.push_back(instance({real(random.draw(21) / 10.0), real(random.draw(21) / 10.0),
                                              real(random.draw(2001) / 1000.0 - 1.0), cls(i % 3 ? "a" : "b")}));
        // Thresholds at the projections of instances, so that instances lie on them.
        for (std::size_t at : {std::size_t{0}, std::size_t{57}, std::size_t{199}}) {
            Tnode node;
            for (const Telement& e : set.instances) node.instances.push_back(copyelement(e));
            Thyperplane h = coefficients;
            h.push_back(projectedvalue(projection(set.instances[at], coefficients, 3)));
            h.push_back(0.25);
            hyperplanesplit(node, h, data);
            ASSERT_EQ(node.children.size(), 2u);
            EXPECT_TRUE(node.instances.empty());
            EXPECT_FALSE(node.children[0]->instances.empty());
            EXPECT_EQ(node.impurity, 0.25);
            for (std::size_t c = 0; c < 2; ++c) {
                const Tnode& child = *node.children[c];
                const Tnode& other = *node.children[1 - c];
                EXPECT_EQ(child.weights, h);
                for (const Telement& e : child.instances) {
                    EXPECT_TRUE(testnode(child, e, true, 3));
                    EXPECT_FALSE(testnode(other, e, true, 3));
                    EXPECT_EQ(reachleaf(node, e, data, true), &child);
                }
            }
        }
    }
}

TEST(Projection, AThresholdSplitLabelsItsChildrenWithFiveDigits) {
    TData data = realdata(6);
    data.inputcount = 6;
    setdecimalseparator('.');
    Tnode node;
    for (double v : {0.1234567, 0.1234566, 0.2, -1.0}) {
        Telement e = instance({real(0), real(0), real(0), real(0), real(0), real(0), cls("a")});
        e.features[7] = real(v);
        node.instances.push_back(std::move(e));
    }
    thresholdsplit(node, 7, 0.1234567, data);
    ASSERT_EQ(node.children.size(), 2u);
    EXPECT_EQ(node.children[0]->label, "Feature7<0.12346");
    EXPECT_EQ(node.children[1]->label, "Feature7>=0.12346");
    EXPECT_EQ(node.children[0]->op, '<');
    EXPECT_EQ(node.children[1]->op, '>');
    EXPECT_EQ(node.children[0]->value, "0.12346");
    EXPECT_EQ(node.children[0]->instances.size(), 3u);   // the value at the threshold goes first
    EXPECT_EQ(node.children[1]->instances.size(), 1u);
    setdecimalseparator(',');
    Tnode comma;
    comma.instances.push_back(instance({real(0), cls("a")}));
    thresholdsplit(comma, 7, 0.1234567, data);
    EXPECT_EQ(comma.children[0]->label, "Feature7<0,12346");
    setdecimalseparator('.');
}

}  // namespace
}  // namespace varno
