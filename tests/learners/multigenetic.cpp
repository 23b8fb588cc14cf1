#include "learners/multigenetic.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/tree/classify.h"
#include "core/tree/treefile.h"
#include "core/tree/treemeasures.h"
#include "platform/random.h"
#include "tests/support/realinputs.h"
#include "tests/support/recording_view.h"
#include "tests/support/trainingrun.h"

namespace varno {
namespace {

using testing::instance;
using testing::realdata;
using testing::RecordingPublisher;
using testing::RecordingRunview;
using testing::setuptrainingrun;
using testing::slanted;

std::size_t at(int i) { return static_cast<std::size_t>(i); }

// A batch run of the learner on the set, with its own generator.
class MultigeneticTest : public ::testing::Test {
protected:
    Runptr<TMultigenetic> make(const TData& data, const Tnode& train, int runsize, int populationsize,
                               TRandom& generator) {
        auto run = makerun<TMultigenetic>(Runlinks{bridge, view, publisher, false, generator}, runsize,
                                          populationsize);
        setuptrainingrun(*run, data, train);
        return run;
    }
    static void finish(TRuntype& run) {
        run.start();
        run.waitfor();
    }

    Mainbridge bridge;
    RecordingRunview view;
    RecordingPublisher publisher;
};

TEST_F(MultigeneticTest, TheSearchOfANodeDrawsThePopulationThenEachGenerationsOperators) {
    for (const int p : {4, 5, 8}) {
        const int n = 3;
        const int runsize = 6;
        TRandom generator(31), mirror(31);
        const TData data = realdata(n);
        Pnode set = slanted(60, n, generator);
        mirror.seed(generator.state());
        auto run = make(data, *set, runsize, p, generator);
        const std::optional<Thyperplane> found = run->searchhyperplane(*run->trainset);
        ASSERT_TRUE(found);
        const Thyperplane& h = *found;

        // n + 1 entries of each individual, then per generation a cut of
        // each pair, an entry and a direction of each parent, an entry of
        // each parent.
        const int q = p / 2;
        const int draws = p * (n + 1) + runsize * (p / 4 + 2 * q + q);
        for (int i = 0; i < draws; ++i) mirror.draw(2);
        EXPECT_EQ(generator.state(), mirror.state()) << p;

        // Every individual holds the merit of its own hyperplane, in the
        // order of the last sort; the best one is the result.
        const Tweightpopulation& population = run->population;
        ASSERT_EQ(population.size(), p);
        for (int i = 1; i <= p; ++i) {
            const Thyperplane& c = population[i].coefficients;
            EXPECT_EQ(population[i].merit, run->hyperplanemerit(*run->trainset, c, n, 0, c[at(n) + 1])) << p << i;
            if (i > 1) {
                EXPECT_LE(population[i - 1].merit, population[i].merit) << p << i;
            }
        }
        for (int k = 1; k <= n + 1; ++k) EXPECT_EQ(h[at(k)], population[1].coefficients[at(k)]);
        EXPECT_EQ(h[at(n) + 2], population[1].merit);
        EXPECT_LT(h[at(n) + 2], 1.0);   // a real split of two classes
        EXPECT_EQ(h.size(), kRecordentries + 1);
    }
}

// Whether every internal node's used flags name its hyperplane's non-zero
// coefficients and every leaf uses none; counts the coefficients of 0.0.
void checkused(const Tnode& node, int n, int& zeros) {
    for (int k = 1; k <= n; ++k) {
        const bool used = at(k) < node.used.size() && node.used[at(k)];
        if (node.isleaf()) {
            EXPECT_FALSE(used) << node.label;
            continue;
        }
        const double w = node.children[0]->weights[at(k)];
        EXPECT_EQ(used, w != 0.0) << node.label << " " << k;
        if (w == 0.0) ++zeros;
    }
    for (const Pnode& child : node.children) checkused(*child, n, zeros);
}

TEST_F(MultigeneticTest, ATreesUsedFlagsNameTheNonZeroCoefficientsOfItsHyperplanes) {
    TRandom generator(8);
    const TData data = realdata(4);
    Pnode set = slanted(150, 4, generator);
    auto run = make(data, *set, 40, 6, generator);
    finish(*run);
    ASSERT_GT(countnodes(*run->trainset, false), 1);
    int zeros = 0;
    checkused(*run->trainset, 4, zeros);
    EXPECT_GT(zeros, 0);   // removals have left coefficients of 0.0

    // Every training instance reaches the leaf its split moved it into.
    std::vector<const Tnode*> leaves;
    const auto collect = [&](const auto& self, const Tnode& node) -> void {
        if (node.isleaf()) leaves.push_back(&node);
        for (const Pnode& child : node.children) self(self, *child);
    };
    collect(collect, *run->trainset);
    for (const Tnode* leaf : leaves)
        for (const Telement& e : leaf->instances) EXPECT_EQ(reachleaf(*run->trainset, e, data, true), leaf);
}

TEST_F(MultigeneticTest, ASplitThatLeavesAChildEmptyEndsTheGrowthWithThreeNodes) {
    // The same inputs, three classes: every hyperplane puts all instances on
    // one side, so the best one scores 10000 and the split parts nothing.
    const TData data = realdata(2, 3);
    Pnode set = newset();
    for (const char* c : {"c", "b", "c", "a", "c"}) addinstance(*set, instance({0.5, -0.25}, c));
    TRandom generator(3);
    auto run = make(data, *set, 5, 4, generator);
    finish(*run);
    const Tnode& root = *run->trainset;
    ASSERT_EQ(countnodes(root, false), 3);
    EXPECT_EQ(root.impurity, 10000.0);
    const Tnode& first = *root.children[0];
    const Tnode& second = *root.children[1];
    const Tnode& full = first.instances.empty() ? second : first;
    const Tnode& empty = first.instances.empty() ? first : second;
    EXPECT_EQ(countinstances(full), 5);
    EXPECT_TRUE(empty.instances.empty());
    EXPECT_EQ(full.majority, 3);    // the root's class
    EXPECT_EQ(empty.majority, 1);   // the first class, of no instance
    EXPECT_TRUE(full.isleaf());
    EXPECT_TRUE(empty.isleaf());
    EXPECT_TRUE(view.status[1].empty());
}

TEST_F(MultigeneticTest, TheSameSeedGivesTheSameTreeFile) {
    for (const int p : {4, 5}) {
        TRandom datadraws(99);
        const TData data = realdata(3, 3);
        Pnode set = slanted(200, 3, datadraws);
        TRandom one(5), two(5);
        auto a = make(data, *set, 4, p, one);
        auto b = make(data, *set, 4, p, two);
        finish(*a);
        finish(*b);
        EXPECT_GT(countnodes(*a->trainset, false), 3) << p;
        EXPECT_EQ(encodetree(*a->trainset), encodetree(*b->trainset)) << p;
    }
}

// Asks the run to stop when the memory text of a node reaches the page,
// just before that node's search.
class Stoppingview : public RecordingRunview {
public:
    TRuntype* run = nullptr;
    int stopatnode = 0;
    void setstatus(int panel, const std::string& text) override {
        RecordingRunview::setstatus(panel, text);
        if (panel == 3 && run && --stopatnode == 0) run->Terminate();
    }
};

TEST_F(MultigeneticTest, AStopEndsTheSearchBeforeItsNextGenerationAndLeavesTheNodeALeaf) {
    for (const int stopat : {1, 2}) {
        TRandom generator(12), mirror(12);
        const TData data = realdata(2);
        Pnode set = slanted(80, 2, generator);
        mirror.seed(generator.state());
        Stoppingview stopping;
        auto run = makerun<TMultigenetic>(Runlinks{bridge, stopping, publisher, false, generator}, 100, 120);
        stopping.run = run.get();
        stopping.stopatnode = stopat;
        run->data = data;
        run->datasize = 80;
        run->classweights = {1.0, 1.0, 1.0};
        copyset(*set, run->trainset, true);
        copyset(*set, run->traincopy, true);
        run->testset = newset();
        run->testcopy = newset();
        run->pruneset = newset();
        run->OnTerminate = [](TRuntype& ended) { ended.finished = true; };
        run->start();
        bridge.waituntil([&] { return run->ended(); });
        // The root alone, or the root's split with its first child left a
        // leaf; the stopped search drew its population and nothing more.
        const Tnode& root = *run->trainset;
        EXPECT_EQ(countnodes(root, false), stopat == 1 ? 1 : 3) << stopat;
        const Tnode& stopped = stopat == 1 ? root : *root.children[0];
        EXPECT_TRUE(stopped.isleaf());
        EXPECT_EQ(std::count(stopped.used.begin(), stopped.used.end(), true), 0);
        const int p = 120;
        const int q = p / 2;
        const int searched = stopat == 1 ? 0 : p * 3 + 100 * (p / 4 + 3 * q);
        for (int i = 0; i < searched + p * 3; ++i) mirror.draw(2);
        EXPECT_EQ(generator.state(), mirror.state()) << stopat;
    }
}

TEST_F(MultigeneticTest, RunSizeAndPopulationSizeAreKeptInTheirRanges) {
    TRandom generator;
    const Runlinks links{bridge, view, publisher, false, generator};
    for (const auto& [runsize, populationsize] :
         std::vector<std::pair<int, int>>{{0, 20}, {501, 20}, {10, 3}, {10, 121}})
        EXPECT_THROW(makerun<TMultigenetic>(links, runsize, populationsize), std::invalid_argument)
            << runsize << " " << populationsize;
    const auto largest = makerun<TMultigenetic>(links, 500, 120);
    EXPECT_EQ(largest->population.size(), 120);
    EXPECT_EQ(largest->learnername, "Multigenetic");
    EXPECT_EQ(makerun<TMultigenetic>(links, 1, 4)->population.size(), 4);
}

}  // namespace
}  // namespace varno
