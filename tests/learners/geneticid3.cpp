#include "learners/geneticid3.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/tree/treefile.h"
#include "core/tree/treemeasures.h"
#include "platform/numbertext.h"
#include "platform/random.h"
#include "tests/support/recording_view.h"
#include "tests/support/smalltree.h"
#include "tests/support/tempfolder.h"

namespace varno {
namespace {

using testing::RecordingPublisher;
using testing::RecordingRunview;
using testing::shape;

struct Row {
    std::string outlook;
    int temperature;
    std::string cls;
};

// Outlook (String), temperature (Integer), the class yes or no. Sunny days
// are warm in the middle only; rainy days are all yes.
const std::vector<Row> kWeather = {
    {"sunny", 10, "no"}, {"sunny", 20, "no"}, {"sunny", 30, "yes"}, {"sunny", 40, "yes"}, {"sunny", 50, "no"},
    {"sunny", 60, "no"}, {"rain", 15, "yes"}, {"rain", 25, "yes"},  {"rain", 35, "yes"},
};

Pnode setof(const std::vector<Row>& rows) {
    Pnode set = newset();
    for (const Row& row : rows) {
        Telement e;
        e.features.resize(4);
        e.features[1].text = row.outlook;
        e.features[2] = {Integer, formatint(row.temperature), 0.0, row.temperature};
        e.features[3] = {ClassDef, row.cls, 0.0, 0};
        addinstance(*set, std::move(e));
    }
    return set;
}

Tchromosome individual(std::initializer_list<std::int32_t> genes, double fitness = 0.0, int nodecount = 0) {
    Tchromosome c;
    for (const std::int32_t g : genes) c.gene(++c.genecount) = g;
    c.fitness = fitness;
    c.nodecount = nodecount;
    return c;
}

std::string genetext(const Tchromosome& c) {
    std::string s = formatint(c.genecount) + ":";
    for (int i = 1; i <= kMostgenes; ++i)
        if (c.gene(i) != 0) s += (s.back() == ':' ? "" : ",") + formatint(c.gene(i));
    return s;
}

// Stops the run it watches once its progress bar reaches a position.
class Stoppingview : public RecordingRunview {
public:
    TRuntype* run = nullptr;
    int stopat = -1;
    void setprogress(int percent) override {
        RecordingRunview::setprogress(percent);
        if (percent == stopat && run) run->Terminate();
    }
};

// The weather, the stop gene 4; trained on all of it and tested on a warm
// sunny yes and a cold rainy no; Split No 1, Information Gain, no size test.
class GeneticID3Test : public ::testing::Test {
protected:
    Mainbridge bridge;
    Stoppingview view;
    RecordingPublisher publisher;
    TRandom random;
    Runptr<TGeneticID3> run;

    void SetUp() override {
        setdecimalseparator('.');
        make(1, 4, 1);
    }

    void make(int runsize, int populationsize, int forestsize) {
        run = makerun<TGeneticID3>(Runlinks{bridge, view, publisher, false, random}, runsize, populationsize, forestsize);
        view.run = run.get();
        TData& data = run->data;
        data.name = "weather";
        data.classes = {"yes", "no"};
        data.classfeature = 3;
        data.featurecount = 3;
        data.inputcount = 2;
        data.featuredefs.assign(4, {});
        data.featuredefs[1].kind = String;
        data.featuredefs[2].kind = Integer;
        data.featuredefs[3].kind = ClassDef;
        run->trainset = setof(kWeather);
        run->testset = setof({{"sunny", 45, "yes"}, {"rain", 5, "no"}});
        copyset(*run->trainset, run->traincopy, true);
        copyset(*run->testset, run->testcopy, true);
        run->datasize = 9;
        run->splitno = 1;
        run->partitionmerit = 0;
        run->OnTerminate = [](TRuntype& ended) { ended.finished = true; };
    }

    // The tree of the genes on a copy of the training set, and the genes used.
    std::pair<std::string, int> grow(std::initializer_list<std::int32_t> genes) {
        Pnode root;
        copyset(*run->trainset, root, true);
        const int used = run->growtree(*root, individual(genes));
        return {shape(*root), used};
    }

    void runthread() {
        run->start();
        run->waitfor();
        ASSERT_TRUE(run->finished);
        ASSERT_FALSE(run->failed) << run->failure;
    }

    std::vector<std::string> population() const {
        std::vector<std::string> all;
        for (int i = 1; i <= run->population.size(); ++i) all.push_back(genetext(run->population[i]));
        return all;
    }
};

constexpr const char* kFull = "All(Feature1=sunny(Feature2<20 Feature2>20(Feature2<40 Feature2>40)) Feature1=rain)";

TEST_F(GeneticID3Test, GrowsEachSplitNodeByTheNextGene) {
    struct Case {
        std::vector<std::int32_t> genes;
        std::string tree;
        int used;
    };
    const Case cases[] = {
        // Sunny days cut at 20 (tied with 40, which comes later), the warm
        // ones at 40; the rainy days are pure and take no gene.
        {{1, 2, 2}, kFull, 3},
        {{1, 2, 2, 1, 2}, kFull, 3},
        // The genes, not the merits, choose: temperature at the root, cut at
        // 40, though outlook separates better.
        {{2, 1}, "All(Feature2<40(Feature1=sunny Feature1=rain) Feature2>40)", 2},
        // The stop gene makes a leaf, and every later node reads it again.
        {{4, 1}, "All", 0},
        {{1, 4, 2}, "All(Feature1=sunny Feature1=rain)", 1},
        {{}, "All", 0},
    };
    for (const Case& c : cases) {
        Pnode root;
        copyset(*run->trainset, root, true);
        Tchromosome genes;
        for (const std::int32_t g : c.genes) genes.gene(++genes.genecount) = g;
        EXPECT_EQ(run->growtree(*root, genes), c.used) << c.tree;
        EXPECT_EQ(shape(*root), c.tree);
    }
}

TEST_F(GeneticID3Test, SmallNodesStayLeavesUnderPrePruningOnly) {
    // Below 9 * 0.5 instances a node is a leaf and takes no gene.
    run->prepruning = 0.5;
    EXPECT_EQ(grow({1, 2, 2}), std::make_pair(std::string("All(Feature1=sunny(Feature2<20 Feature2>20) Feature1=rain)"), 2));
    run->postpruning = true;
    EXPECT_EQ(grow({1, 2, 2}), std::make_pair(std::string(kFull), 3));
}

TEST_F(GeneticID3Test, AGeneThatCannotSplitItsNodeIsUsedUp) {
    for (Telement& e : run->trainset->instances) e.features[1].text = "?";
    EXPECT_EQ(grow({1, 2}), std::make_pair(std::string("All"), 1));
    for (Telement& e : run->trainset->instances) e.features[2] = {String, "?", 0.0, 0};
    EXPECT_EQ(grow({2, 1}), std::make_pair(std::string("All"), 1));
}

TEST_F(GeneticID3Test, EvaluationDropsTheGenesTheTreeDidNotUse) {
    Tpopulation& p = run->population;
    p[1] = individual({1, 2, 2, 1, 2});
    p[2] = individual({4, 1});
    p[3] = individual({1, 4, 2});
    p[4] = individual({2, 1});
    run->evaluate(true);
    EXPECT_EQ(population(), (std::vector<std::string>{"3:1,2,2", "0:", "1:1", "2:2,1"}));
    // The full tree is right on all nine days; a single leaf of yes on five;
    // sunny no and rain yes on seven; the temperature tree on seven, its warm
    // sunny days tied and so yes.
    const double fitness[] = {1.0, 5.0 / 9, 7.0 / 9, 7.0 / 9};
    const int nodes[] = {7, 1, 3, 5};
    for (int i = 1; i <= 4; ++i) {
        EXPECT_DOUBLE_EQ(p[i].fitness, fitness[i - 1]) << i;
        EXPECT_EQ(p[i].nodecount, nodes[i - 1]) << i;
    }

    // Later evaluations leave the parents as they are.
    p[1] = individual({1, 2, 2, 1}, 0.25, 99);
    p[3] = individual({4, 2});
    run->evaluate(false);
    EXPECT_EQ(genetext(p[1]), "4:1,2,2,1");
    EXPECT_EQ(p[1].nodecount, 99);
    EXPECT_EQ(genetext(p[3]), "0:");
    EXPECT_EQ(p[3].nodecount, 1);
}

TEST_F(GeneticID3Test, TheResultHoldsOneTreeOrAVotingForest) {
    struct Case {
        const char* what;
        int populationsize;
        int forestsize;
        std::vector<Tchromosome> individuals;
        std::vector<std::string> trees;
    };
    const Tchromosome best = individual({1, 2, 2}, 1.0, 7);
    const Case cases[] = {
        {"one tree", 4, 1, {best, individual({1}, 1.0, 7), individual({2}), individual({4})}, {kFull}},
        {"no tie", 4, 0, {best, individual({1}, 1.0, 5), individual({2}, 1.0, 7)}, {kFull}},
        {"ties up to the first that differs", 5, 0,
         {best, individual({1}, 1.0, 7), individual({2, 1}, 1.0, 7), individual({2}, 0.5, 7),
          individual({1, 4}, 1.0, 7)},
         {kFull, "All(Feature1=sunny Feature1=rain)", "All(Feature2<40(Feature1=sunny Feature1=rain) Feature2>40)"}},
        {"ties to the last individual", 4, 0,
         {best, individual({1}, 1.0, 7), individual({2}, 1.0, 7), individual({}, 1.0, 7)},
         {kFull, "All(Feature1=sunny Feature1=rain)", "All(Feature2<40 Feature2>40)", "All"}},
        {"four of four", 4, 4, {best, individual({1}), individual({2}), individual({4})},
         {kFull, "All(Feature1=sunny Feature1=rain)", "All(Feature2<40 Feature2>40)", "All"}},
        {"past the population, single leaves", 4, 6, {best, individual({1}), individual({2}), individual({2, 1})},
         {kFull, "All(Feature1=sunny Feature1=rain)", "All(Feature2<40 Feature2>40)",
          "All(Feature2<40(Feature1=sunny Feature1=rain) Feature2>40)", "All", "All"}},
    };
    for (const Case& c : cases) {
        make(1, c.populationsize, c.forestsize);
        for (std::size_t i = 0; i < c.individuals.size(); ++i) run->population[static_cast<int>(i) + 1] = c.individuals[i];
        run->buildresult();
        const Tnode& root = *run->trainset;
        EXPECT_EQ(root.label, "Trees") << c.what;
        EXPECT_EQ(root.op, ' ');
        EXPECT_TRUE(root.instances.empty());
        std::vector<std::string> trees;
        for (const Pnode& tree : root.children) {
            trees.push_back(shape(*tree));
            EXPECT_EQ(tree->parent, nullptr) << c.what;
        }
        EXPECT_EQ(trees, c.trees) << c.what;
        EXPECT_EQ(run->forest, c.trees.size() > 1) << c.what;
    }
}

TEST_F(GeneticID3Test, TheTreesAreGrownOnTheTrainingSetAsLoaded) {
    // A prune set took three rainy days out of the training set; the result
    // is grown on all nine, with the leaf of an empty individual the majority
    // of all of them.
    make(1, 4, 2);
    run->trainset = setof({kWeather.begin(), kWeather.begin() + 6});
    run->population[1] = individual({1});
    run->buildresult();
    const Tnode& trees = *run->trainset;
    ASSERT_EQ(trees.children.size(), 2u);
    EXPECT_EQ(shape(*trees.children[0]), "All(Feature1=sunny Feature1=rain)");
    EXPECT_EQ(countinstances(*trees.children[0]->children[1]), 3);
    EXPECT_EQ(countinstances(*trees.children[1]), 9);
    EXPECT_EQ(trees.children[1]->majority, 1);
}

TEST_F(GeneticID3Test, ASingleTreeBelowTreesClassifiesAsTheTreeItself) {
    make(1, 4, 1);
    run->population[1] = individual({1, 2, 2});
    run->buildresult();
    ASSERT_FALSE(run->forest);
    Pnode test = setof({{"sunny", 35, "yes"}, {"sunny", 55, "no"}, {"rain", 5, "yes"}, {"sunny", 15, "no"},
                        {"rain", 5, "no"}});
    EXPECT_EQ(run->countcorrect(*run->trainset, *test), 4);
    EXPECT_EQ(run->countcorrect(*run->trainset->children[0], *test), 4);
}

TEST_F(GeneticID3Test, AForestVotesTheClassMostTreesGive) {
    // Outlook says no for sunny days; the temperature trees say yes below 40.
    make(1, 4, 3);
    run->population[1] = individual({1});
    run->population[2] = individual({2});
    run->population[3] = individual({2, 1});
    run->buildresult();
    ASSERT_TRUE(run->forest);
    Pnode test = setof({{"sunny", 35, "yes"}, {"sunny", 55, "no"}, {"rain", 5, "yes"}, {"sunny", 35, "no"}});
    EXPECT_EQ(run->countcorrect(*run->trainset, *test), 3);
    std::vector<bool> marks;
    for (const Telement& e : test->instances) marks.push_back(e.marked);
    EXPECT_EQ(marks, (std::vector<bool>{true, true, true, false}));
}

TEST_F(GeneticID3Test, AnInteractiveRunShowsItsGenerations) {
    random.seed(1234);
    make(3, 4, 1);
    runthread();
    // The progress bar by generation, the curves one point each, the memory
    // in panel 4, the test result in panel 2 and the tree from "Trees".
    EXPECT_EQ(view.progresses, (std::vector<int>{0, 33, 67, 100}));
    EXPECT_FALSE(view.progressvisible);
    EXPECT_EQ(view.curveshows, 3);
    for (int g = 1; g <= 3; ++g) EXPECT_GT(view.train.at(g), 0) << g;
    EXPECT_EQ(view.train.at(4), 0);
    EXPECT_NE(view.status[4].find(" KB"), std::string::npos);
    EXPECT_NE(view.status[2].find(" OUT OF 2"), std::string::npos);
    ASSERT_FALSE(view.tree.items.empty());
    EXPECT_EQ(view.tree.items[0].text, "Trees");
    EXPECT_TRUE(view.allonmain());
    EXPECT_TRUE(publisher.calls.empty());
    // Sorted by fitness from high to low, no two alike.
    for (int i = 2; i <= 4; ++i) EXPECT_GE(run->population[i - 1].fitness, run->population[i].fitness);
}

TEST_F(GeneticID3Test, ABatchRunReportsItsMemoryOnBothPages) {
    make(2, 5, 1);
    run->batchmode = true;
    runthread();
    EXPECT_NE(publisher.batchstatus[0].find(" KB"), std::string::npos);
    EXPECT_NE(view.status[4].find(" KB"), std::string::npos);
    EXPECT_EQ(view.curveshows, 0);
    EXPECT_TRUE(view.tree.items.empty());
    EXPECT_EQ(view.progresses, (std::vector<int>{50, 100}));
}

TEST_F(GeneticID3Test, TheSameSeedGivesTheSameChromosomesAndTreeFile) {
    const testing::TempFolder folder;
    auto once = [&](std::uint32_t seed, int populationsize) {
        random.seed(seed);
        make(4, populationsize, 3);
        run->batchmode = true;
        runthread();
        savetree(*run->trainset, folder / "grown.tree");
        return std::make_pair(population(), testing::readbytes(folder / "grown.tree"));
    };
    for (const int size : {4, 5}) {
        const auto first = once(77, size);
        EXPECT_EQ(static_cast<int>(first.first.size()), size);
        EXPECT_EQ(once(77, size), first) << size;
    }
}

TEST_F(GeneticID3Test, AStopBetweenGenerationsKeepsTheLastSortedPopulation) {
    random.seed(99);
    make(2, 4, 0);
    runthread();
    const std::vector<std::string> aftertwo = population();
    const std::string tree = encodetree(*run->trainset);

    random.seed(99);
    make(5, 4, 0);
    view.stopat = 40;   // generation 2 of 5
    runthread();
    EXPECT_EQ(population(), aftertwo);
    EXPECT_EQ(encodetree(*run->trainset), tree);
    EXPECT_EQ(run->trainacc.at(3), 0);
    EXPECT_GT(run->trainacc.at(2), 0);
}

TEST_F(GeneticID3Test, AStopBeforeTheFirstGenerationTiesTheWholePopulation) {
    random.seed(5);
    TRandom mirror(5);
    make(3, 5, 0);
    run->Terminate();
    runthread();
    // One drawn gene each, never the class (3); none evaluated, so all five
    // tie and each grows one of the five trees.
    std::vector<std::string> drawn;
    for (int i = 0; i < 5; ++i) {
        std::int32_t f = 0;
        do {
            f = mirror.draw(3) + 1;
        } while (f == 3);
        drawn.push_back("1:" + formatint(f));
    }
    EXPECT_EQ(population(), drawn);
    EXPECT_EQ(run->trainset->children.size(), 5u);
    EXPECT_TRUE(run->forest);
}

TEST_F(GeneticID3Test, ADatasetOfTheClassAloneIsRefused) {
    run->data.featurecount = 1;
    run->data.classfeature = 1;
    EXPECT_THROW(run->start(), std::invalid_argument);
    EXPECT_FALSE(run->started());
    EXPECT_THROW(makerun<TGeneticID3>(Runlinks{bridge, view, publisher, false, random}, 0, 4, 1), std::invalid_argument);
    EXPECT_THROW(makerun<TGeneticID3>(Runlinks{bridge, view, publisher, false, random}, 1, 3, 1), std::invalid_argument);
    EXPECT_THROW(makerun<TGeneticID3>(Runlinks{bridge, view, publisher, false, random}, 1, 4, 11), std::invalid_argument);
}

}  // namespace
}  // namespace varno
