/*
 * Exercises a tree learner that splits nodes by hyperplanes, from the scoring of one threshold up
 * to whole grown trees. A hyperplane is one vector: for n inputs the weights stand at 1 to n, the
 * threshold at n + 1 and the merit at n + 2, and a lower merit is better. A node's split goes from
 * startnode, which supplies the first hyperplane, through cartlinear, which improves it, to
 * hyperplanesplit, which makes the two children. Random sets come from fixed seeds, so each run
 * sees the same data.
 */
#include "learners/cart.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/data/prepare.h"
#include "core/tree/classify.h"
#include "core/tree/impurity.h"
#include "core/tree/projection.h"
#include "core/tree/treefile.h"
#include "core/tree/treemeasures.h"
#include "learners/coordinatepasses.h"
#include "platform/random.h"
#include "tests/support/realinputs.h"
#include "tests/support/recording_view.h"
#include "tests/support/trainingrun.h"

namespace varno {
namespace {

using testing::instance;
using testing::realdata;
using testing::RecordingPublisher;
using testing::slanted;
using testing::RecordingRunview;
using testing::setuptrainingrun;

// A run of the learner on the set, its sets and copies in place; batch
// runs by default.
class CartTest : public ::testing::Test {
protected:
    Runptr<TCart> makecart(const TData& data, const Tnode& train, int featureselection = 0, double epsilon = 0.0) {
        auto run = makerun<TCart>(Runlinks{bridge, view, publisher, false}, featureselection, epsilon);
        setuptrainingrun(*run, data, train);
        return run;
    }

    Mainbridge bridge;
    // The run reports here, which lets a test read the status it left behind.
    RecordingRunview view;
    RecordingPublisher publisher;
};

TEST_F(CartTest, TheMeritOfAHyperplaneWeighsEachSideByItsInstances) {
    const TData data = realdata(1);
    Pnode node = newset();
    for (const auto& [x, c] : std::vector<std::pair<double, std::string>>{{1, "a"}, {2, "a"}, {3, "b"}, {4, "b"}})
        addinstance(*node, instance({x}, c));
    auto run = makecart(data, *node);
    // With a weight of 1 on the only input the projection of an instance is its x, so the
    // thresholds below compare with x directly.
    const Thyperplane h = {0.0, 1.0};
    struct Case {
        double t;
        int criterion;
        double merit;
    };
    // Three on the first side (a, a, b: Gini 4/9) and one (b: 0) give 3/4 of 4/9.
    for (const Case& c : std::vector<Case>{{3.0, GiniIndex, 0.75 * (4.0 / 9.0)},
                                           {2.0, GiniIndex, 0.0},
                                           {2.5, InformationGain, 0.0},
                                           {1.0, InformationGain, 0.75 * (-(1.0 / 3) * std::log2(1.0 / 3) -
                                                                          (2.0 / 3) * std::log2(2.0 / 3))},
                                           {4.0, GiniIndex, 10000.0},
                                           {0.5, GiniIndex, 10000.0}})
        EXPECT_NEAR(run->hyperplanemerit(*node, h, 1, c.criterion, c.t), c.merit, 1e-15) << c.t;
    // An instance on the threshold counts on the first side.
    EXPECT_EQ(run->hyperplanemerit(*node, h, 1, GiniIndex, 2.0), 0.0);
    // Just below 2 the second "a" moves over to the two "b", so the sides are no longer pure and
    // the merit rises from 0 to 1/3.
    EXPECT_GT(run->hyperplanemerit(*node, h, 1, GiniIndex, std::nextafter(2.0, 0.0)), 0.0);
}

TEST_F(CartTest, EqualWeightsHaveLengthOne) {
    // The vector starts with a single stray entry to show that equalweights sizes and overwrites
    // it. Four inputs get 0.5 each, as 4 times 0.25 is 1.
    Thyperplane h = {9.0};
    TMultivariate::equalweights(h, 4, 4);
    ASSERT_EQ(h.size(), kRecordentries + 1);
    for (int i = 1; i <= 4; ++i) EXPECT_EQ(h[static_cast<std::size_t>(i)], 0.5);
    EXPECT_EQ(h[5], 0.0);   // the threshold
    EXPECT_EQ(h[6], 0.0);   // the merit
    EXPECT_EQ(h[kRecordentries], 0.0);
}

TEST(Coordinatepasses, PassesGoOnWhileTheMeritFallsAndAWorsePassIsUndone) {
    struct Case {
        const char* name;
        double epsilon;
        std::vector<double> merits;   // of the passes in turn
        int passes;
        double merit;
        int state;                    // the pass whose state is kept (0: the start)
    };
    // Every case starts from a merit of 0.5. With epsilon 0.05 the first pass falls by 0.1 and the
    // search goes on; the second falls by only 0.03, which ends it, yet its state is kept. The 0.1
    // listed third must never be asked for.
    const std::vector<Case> cases = {
        {"falling, then worse: undone", 0.0, {0.4, 0.3, 0.35}, 3, 0.3, 2},
        {"an equal merit stays and ends", 0.0, {0.4, 0.3, 0.3}, 3, 0.3, 3},
        {"a merit of 0 ends at once", 0.0, {0.4, 0.0, 0.2}, 2, 0.0, 2},
        {"a fall within epsilon ends", 0.05, {0.4, 0.37, 0.1}, 2, 0.37, 2},
        {"epsilon of 100 runs no pass", 100.0, {0.1}, 0, 0.5, 0},
        {"epsilon 0 goes on while it falls strictly", 0.0, {0.45, 0.4, 0.35, 0.3, 0.3}, 5, 0.3, 5},
    };
    for (const Case& c : cases) {
        std::size_t next = 0;
        const auto pass = [&](Tpassstate& state) {
            // The threshold serves as a stamp of the pass number, so the state returned tells
            // which pass survived; the start carries 0.
            state.threshold = static_cast<double>(next + 1);
            // Asking for more passes than listed makes at() throw instead of reading past the end.
            return c.merits.at(next++);
        };
        const Tpassresult result = coordinatepasses({{0.0, 1.0}, 0.0}, 0.5, c.epsilon, pass);
        EXPECT_EQ(result.passes, c.passes) << c.name;
        EXPECT_EQ(result.merit, c.merit) << c.name;
        EXPECT_EQ(result.state.threshold, static_cast<double>(c.state)) << c.name;
    }
}

// The class-weighted impurity of the partition the node's two children hold.
double childrenmerit(const TRuntype& run, const Tnode& node) {
    // One row for each side and one column for each class. Rows count from 1, hence side + 1
    // below.
    Tcounttable table(2, static_cast<int>(run.data.classes.size()));
    for (int side = 0; side < 2; ++side)
        for (const int c : run.classesof(*node.children[static_cast<std::size_t>(side)])) table.add(side + 1, c);
    return run.merit(table, run.partitionmerit, 2);
}

TEST_F(CartTest, TheSearchNeverRaisesTheMeritAndItsSplitHoldsWhatItScored) {
    TRandom random(6876);
    for (const int n : {1, 2, 3, 5}) {
        for (const int criterion : {InformationGain, GiniIndex, SquareRoot}) {
            const TData data = realdata(n);
            Pnode set = slanted(120, n, random);
            auto run = makecart(data, *set);
            run->partitionmerit = criterion;
            Tnode& node = *run->trainset;
            const double impurity = run->nodeimpurity(node, criterion);
            Thyperplane start = run->startnode(node);
            const Thyperplane h = run->cartlinear(node, start);
            const double merit = h[static_cast<std::size_t>(n) + 2];
            // This merit says that no split was found, so there is no partition to compare.
            if (merit == kLeafmerit) continue;
            EXPECT_LE(merit, impurity) << n << " " << criterion;
            // The search sets out from this hyperplane, so it may not end with a worse merit than
            // the start can reach.
            EXPECT_LE(merit, run->besthyperplanemerit(node, start)) << n << " " << criterion;
            const double t = h[static_cast<std::size_t>(n) + 1];
            // With unit class weights the two merits of a split agree.
            EXPECT_NEAR(run->hyperplanemerit(node, h, n, criterion, t), merit, 1e-12);

            // The children hold exactly the partition the merit was found for.
            std::vector<bool> first;
            // The sides are noted before the split, so the check does not rest on what the split
            // does with the node's own instances.
            for (const Telement& e : node.instances) first.push_back(firstside(projection(e, h, n), t));
            run->hyperplanesplit(node, h);
            ASSERT_EQ(node.children.size(), 2u);
            // The merit is counted afresh from the children and must match exactly, without a
            // tolerance: a single instance on the wrong side would show.
            EXPECT_EQ(childrenmerit(*run, node), merit) << n << " " << criterion;
            std::size_t firstcount = 0;
            for (const bool f : first) firstcount += f ? 1 : 0;
            EXPECT_EQ(node.children[0]->instances.size(), firstcount);
            // Classifying an instance from the node down must end in the very child that holds it,
            // so the split and the later descent read the threshold alike.
            for (const Pnode& child : node.children)
                for (const Telement& e : child->instances) EXPECT_EQ(reachleaf(node, e, data, true), child.get());
        }
    }
}

TEST_F(CartTest, ThePureNodeAndTheNodeWithoutGainAreLeaves) {
    const TData data = realdata(2);
    Pnode pure = newset();
    for (int i = 0; i < 5; ++i) addinstance(*pure, instance({i * 1.0, 2.0}, "a"));
    auto run = makecart(data, *pure);
    Thyperplane h = run->startnode(*run->trainset);
    // With two inputs the merit stands at index 4.
    EXPECT_EQ(run->cartlinear(*run->trainset, h)[4], kLeafmerit);

    // One input that tells nothing: every value holds both classes alike.
    Pnode noise = newset();
    // Integer division pairs the instances: 0 and 1 both get the value 0, one as "b" and one as
    // "a", and so on up to 3. Any threshold therefore leaves both sides half and half, and the
    // second input is constant.
    for (int i = 0; i < 8; ++i) addinstance(*noise, instance({static_cast<double>(i / 2), 1.0}, i % 2 ? "a" : "b"));
    auto blind = makecart(data, *noise);
    h = blind->startnode(*blind->trainset);
    EXPECT_EQ(blind->cartlinear(*blind->trainset, h)[4], kLeafmerit);
}

TEST_F(CartTest, TheEliminationKeepsAnInputAndDropsTheOnesThatTellNothing) {
    TRandom random(17);
    const TData data = realdata(4);
    Pnode set = slanted(150, 4, random);
    auto run = makecart(data, *set, 1);
    Tnode& node = *run->trainset;
    // With feature selection on, startnode also records in node.used which inputs it kept; a
    // dropped input must have a weight of exactly 0, so that it adds nothing to the projection.
    const Thyperplane h = run->startnode(node);
    int used = 0;
    for (int k = 1; k <= 4; ++k) {
        if (node.used[static_cast<std::size_t>(k)]) {
            ++used;
        } else {
            EXPECT_EQ(h[static_cast<std::size_t>(k)], 0.0) << k;
        }
    }
    // At least one input has to remain, or the hyperplane would have no direction to project on.
    EXPECT_GE(used, 1);
    EXPECT_LT(used, 4);   // inputs 3 and 4 tell nothing of the class

    // With one input nothing is dropped.
    const TData single = realdata(1);
    Pnode one = slanted(60, 1, random);
    auto lone = makecart(single, *one, 1);
    lone->startnode(*lone->trainset);
    EXPECT_TRUE(lone->trainset->used[1]);
}

TEST_F(CartTest, AnEpsilonOf100GrowsTheRootAlone) {
    TRandom random(5);
    const TData data = realdata(2);
    Pnode set = slanted(100, 2, random);
    auto run = makecart(data, *set, 0, 100.0);
    run->start();
    // The tree may be read only once waitfor has returned, as the run is still growing it before
    // then.
    run->waitfor();
    EXPECT_TRUE(run->trainset->isleaf());
    EXPECT_EQ(countinstances(*run->trainset), 100);

    // The same set with epsilon 0 does split, which shows that the epsilon, and not the data, kept
    // the first tree at its root.
    auto grown = makecart(data, *set, 0, 0.0);
    grown->start();
    grown->waitfor();
    EXPECT_FALSE(grown->trainset->isleaf());
    // The root records no curve point; the first comes after its split, at
    // the tree's three nodes.
    EXPECT_EQ(grown->trainacc.at(1), 0);
    EXPECT_GT(grown->trainacc.at(3), 0);
}

// A learner of the family whose every split sends all instances to the
// first child.
class Onesided : public TMultivariate {
public:
    using TMultivariate::TMultivariate;
    void Execute() override { grow(*trainset); }
    // The verdict is always to split, so nothing in this class would stop the growth; only the
    // handling of an empty child can.
    Tsplitverdict choosesplit(Tnode&) override { return Tsplitverdict::split; }
    void applysplit(Tnode& node) override {
        Thyperplane h;
        equalweights(h, inputs(), inputs());
        // The values run from 0 to 5 with a weight of 1, so this threshold lies above every
        // projection and all instances take the first side.
        h[static_cast<std::size_t>(inputs()) + 1] = 1e9;
        hyperplanesplit(node, h);
    }
};

TEST_F(CartTest, ASplitThatLeavesAChildEmptyIsMarkedAndNotGrown) {
    const TData data = realdata(1);
    Pnode set = newset();
    for (int i = 0; i < 6; ++i) addinstance(*set, instance({i * 1.0}, i < 3 ? "a" : "b"));
    // The fixture's helper builds only the CART learner, so the sets, their copies, the weights
    // and the end handler are put in place by hand before start.
    auto run = makerun<Onesided>(Runlinks{bridge, view, publisher, false});
    run->data = data;
    run->datasize = 6;
    run->batchmode = true;
    run->classweights = {1.0, 1.0, 1.0};
    copyset(*set, run->trainset, true);
    copyset(*set, run->traincopy, true);
    run->testset = newset();
    run->testcopy = newset();
    run->OnTerminate = [](TRuntype& ended) { ended.finished = true; };
    run->start();
    run->waitfor();
    // The root and its two children make three nodes. Had the full child been grown, it would have
    // split the same way again and the count would be higher.
    EXPECT_EQ(countnodes(*run->trainset, false), 3);
    EXPECT_EQ(countinstances(*run->trainset->children[0]), 6);
    EXPECT_EQ(view.status[1], "+");
}

// The tree's records in pre-order, as its file holds them.
std::string treebytes(const Tnode& root) { return encodetree(root); }

TEST_F(CartTest, TheSameDataGiveTheSameTree) {
    for (const int featureselection : {0, 1}) {
        // Two generators with the same seed yield equal but separate sets, so neither run can lean
        // on the other's data.
        TRandom first(99), second(99);
        const TData data = realdata(3, 3);
        Pnode a = slanted(200, 3, first);
        Pnode b = slanted(200, 3, second);
        auto one = makecart(data, *a, featureselection);
        auto two = makecart(data, *b, featureselection);
        for (auto* run : {one.get(), two.get()}) {
            run->start();
            run->waitfor();
        }
        // Two bare roots would agree trivially, so the tree must have split before the comparison
        // means anything.
        EXPECT_GT(countnodes(*one->trainset, false), 1);
        EXPECT_EQ(treebytes(*one->trainset), treebytes(*two->trainset)) << featureselection;
    }
}

TEST(Multivariate, AHyperplaneMustFitTheTreeRecord) {
    TData data = realdata(kMosthyperplaneinputs);
    EXPECT_FALSE(hyperplanerefusal(data));
    // Only the count is raised, one past the limit of 118, so the refusal must come from
    // inputcount and name the set and its 119 inputs.
    data.inputcount = kMosthyperplaneinputs + 1;
    data.name = "wide";
    const auto refusal = hyperplanerefusal(data);
    ASSERT_TRUE(refusal);
    EXPECT_NE(refusal->find("wide has 119 inputs"), std::string::npos) << *refusal;
}

}  // namespace
}  // namespace varno
