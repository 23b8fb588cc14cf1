#include "learners/idtree.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/tree/treefile.h"
#include "core/tree/treemeasures.h"
#include "platform/numbertext.h"
#include "platform/random.h"
#include "tests/support/recording_view.h"
#include "tests/support/smalltree.h"

namespace varno {
namespace {

using testing::RecordingPublisher;
using testing::RecordingRunview;
using testing::shape;

struct Row {
    std::string outlook;
    double temperature;
    std::string cls;
};

// Outlook (String), temperature (Integer unless told), the class yes or no.
// Sunny days are warm in the middle only; rainy days are all yes.
const std::vector<Row> kWeather = {
    {"sunny", 10, "no"}, {"sunny", 20, "no"}, {"sunny", 30, "yes"}, {"sunny", 40, "yes"}, {"sunny", 50, "no"},
    {"sunny", 60, "no"}, {"rain", 15, "yes"}, {"rain", 25, "yes"},  {"rain", 35, "yes"},
};

Telement instance(const Row& row, Tfeaturekind temperature) {
    Telement e;
    e.features.resize(4);
    e.features[1].text = row.outlook;
    if (temperature == Real)
        e.features[2] = {Real, "t", row.temperature, 0};
    else
        e.features[2] = {temperature, "t", 0.0, static_cast<std::int32_t>(row.temperature)};
    e.features[3].kind = ClassDef;
    e.features[3].text = row.cls;
    return e;
}

Pnode setof(const std::vector<Row>& rows, Tfeaturekind temperature = Integer) {
    Pnode set = newset();
    for (const Row& row : rows) addinstance(*set, instance(row, temperature));
    return set;
}


// Stops the run it watches once the page shows the given size.
class Stoppingview : public RecordingRunview {
public:
    TRuntype* run = nullptr;
    std::string stopat;
    void setstatus(int panel, const std::string& text) override {
        RecordingRunview::setstatus(panel, text);
        if (panel == 0 && text == stopat && run) run->Terminate();
    }
};

// The nodes of the tree in pre-order.
std::vector<const Tnode*> preorder(const Tnode& root) {
    std::vector<const Tnode*> nodes;
    std::vector<const Tnode*> pending{&root};
    while (!pending.empty()) {
        const Tnode* at = pending.back();
        pending.pop_back();
        nodes.push_back(at);
        for (auto child = at->children.rbegin(); child != at->children.rend(); ++child) pending.push_back(child->get());
    }
    return nodes;
}

std::vector<std::string> temperatures(const Tnode& node) {
    std::vector<std::string> texts;
    for (const Telement& e : node.instances) texts.push_back(formatint(e.features[2].intvalue) + e.features[3].text);
    return texts;
}

class IdtreeTest : public ::testing::Test {
protected:
    Mainbridge bridge;
    Stoppingview view;
    RecordingPublisher publisher;
    Runptr<TIdtree> run;

    void SetUp() override {
        setdecimalseparator('.');
        fresh();
    }

    // A new run on the weather: trained on all of it, tested on a warm sunny
    // yes and a cold rainy no; Split No 1, Information Gain, no pruning.
    void fresh(Tfeaturekind temperature = Integer) {
        run = makerun<TIdtree>(Runlinks{bridge, view, publisher, false});
        view.run = run.get();
        TData& data = run->data;
        data.classes = {"yes", "no"};
        data.classfeature = 3;
        data.featurecount = 3;
        data.inputcount = 2;
        data.featuredefs.assign(4, {});
        data.featuredefs[1].kind = String;
        data.featuredefs[2].kind = temperature;
        data.featuredefs[3].kind = ClassDef;
        use(kWeather, {{"sunny", 45, "yes"}, {"rain", 5, "no"}}, temperature);
        run->datasize = 9;
        run->splitno = 1;
        run->partitionmerit = 0;
        run->OnTerminate = [](TRuntype& ended) { ended.finished = true; };
    }

    void use(const std::vector<Row>& train, const std::vector<Row>& test, Tfeaturekind temperature = Integer) {
        run->trainset = setof(train, temperature);
        run->testset = setof(test, temperature);
        copyset(*run->trainset, run->traincopy, true);
        copyset(*run->testset, run->testcopy, true);
    }

    std::string grown() {
        run->buildtree(*run->trainset);
        return shape(*run->trainset);
    }

    // Starts the run and waits for its end.
    void runthread() {
        run->start();
        run->waitfor();
        ASSERT_TRUE(run->finished);
        ASSERT_FALSE(run->failed) << run->failure;
    }
};

TEST_F(IdtreeTest, GrowsTheHandComputedTree) {
    struct Case {
        int splitno;
        std::string tree;
        std::vector<double> impurities;   // in pre-order
        std::vector<int> majorities;
    };
    const Case cases[] = {
        // Outlook (0.6122) beats one cut of temperature (0.6713 at 40); the
        // sunny days are cut at 20 (which ties with 40 and comes first), then
        // the warm ones at 40. The warm sunny days tie between the classes:
        // the first class is their majority.
        {1,
         "All(Feature1=sunny(Feature2<20 Feature2>20(Feature2<40 Feature2>40)) Feature1=rain)",
         {0.612197222702993, 2.0 / 3.0, 0.0, 0.0, 0.0, 0.0, 0.0},
         {1, 2, 2, 1, 1, 2, 1}},
        // Two cuts at 20 and 40 (0.3061) beat outlook; on the cold days
        // outlook ties with two cuts and wins as the lower feature.
        {2,
         "All(Feature2<20(Feature1=sunny Feature1=rain) 20<Feature2<40 Feature2>40)",
         {0.3060986113514965, 0.0, 0.0, 0.0, 0.0, 0.0},
         {1, 2, 2, 1, 1, 2}},
    };
    for (const Case& c : cases) {
        fresh();
        run->splitno = c.splitno;
        EXPECT_EQ(grown(), c.tree) << c.splitno;
        const std::vector<const Tnode*> nodes = preorder(*run->trainset);
        ASSERT_EQ(nodes.size(), c.impurities.size());
        for (std::size_t i = 0; i < nodes.size(); ++i) {
            EXPECT_NEAR(nodes[i]->impurity, c.impurities[i], 1e-15) << c.splitno << " node " << i;
            EXPECT_EQ(nodes[i]->majority, c.majorities[i]) << c.splitno << " node " << i;
        }
        EXPECT_EQ(run->placedcount, 9);
        EXPECT_EQ(view.progress, 100);
    }
    // The cut texts carry 5 significant digits, and the children's tests the
    // intervals between them.
    const Tnode& middle = *run->trainset->children[1];
    EXPECT_EQ(middle.op, '!');
    EXPECT_EQ(middle.value, "20");
    EXPECT_EQ(middle.value2, "40");
    EXPECT_EQ(run->trainset->children[0]->value, "-2.1475E9");
    EXPECT_EQ(temperatures(middle), (std::vector<std::string>{"30yes", "40yes", "25yes", "35yes"}));
}

TEST_F(IdtreeTest, RecordsCurvesByTreeSize) {
    run->batchmode = false;
    grown();
    // Visits: the root at 1 node, sunny at 3, its two children at 5, the
    // last three nodes at 7; a later point at the same size replaces one.
    const std::vector<int> train = {0, 56, 0, 78, 0, 78, 0, 100, 0};
    const std::vector<int> test = {0, 50, 0, 0, 0, 50, 0, 0, 0};
    for (int n = 1; n <= 8; ++n) {
        EXPECT_EQ(run->trainacc.at(n), train[static_cast<std::size_t>(n)]) << n;
        EXPECT_EQ(run->testacc.at(n), test[static_cast<std::size_t>(n)]) << n;
    }
    EXPECT_EQ(view.train, run->trainacc);   // the page was shown the curves at the last node
    EXPECT_EQ(view.status[0], "7 Nodes  4 Leaves");
    EXPECT_NE(view.status[4].find(" KB"), std::string::npos);
    // Counting for the curves marks nothing on the copies.
    for (const Telement& e : run->traincopy->instances) EXPECT_FALSE(e.marked);

    // A batch run shows only the memory, on the batch page.
    fresh();
    run->batchmode = true;
    view.status.clear();
    grown();
    EXPECT_TRUE(view.status.empty());
    EXPECT_NE(publisher.batchstatus[0].find(" KB"), std::string::npos);

    // One class: the root is a leaf and the curves have their one point.
    fresh();
    use({{"sunny", 10, "no"}, {"rain", 20, "no"}}, {{"sunny", 10, "yes"}});
    EXPECT_EQ(grown(), "All");
    EXPECT_EQ(run->trainacc.at(1), 100);
    EXPECT_EQ(run->testacc.at(1), 0);
    EXPECT_EQ(run->trainacc.at(2), 0);
}

TEST_F(IdtreeTest, PrePruningCutsOffSmallNodes) {
    struct Case {
        double prepruning;
        bool postpruning;
        std::string tree;
    };
    const Case cases[] = {
        // 10 x 0.4 = 4 instances: the four warm sunny days may still split.
        {0.4, false, "All(Feature1=sunny(Feature2<20 Feature2>20(Feature2<40 Feature2>40)) Feature1=rain)"},
        {0.41, false, "All(Feature1=sunny(Feature2<20 Feature2>20) Feature1=rain)"},
        {0.61, false, "All(Feature1=sunny Feature1=rain)"},
        {0.91, false, "All"},
        // With post-pruning chosen there is no size test.
        {0.91, true, "All(Feature1=sunny(Feature2<20 Feature2>20(Feature2<40 Feature2>40)) Feature1=rain)"},
    };
    for (const Case& c : cases) {
        fresh();
        run->datasize = 10;
        run->prepruning = c.prepruning;
        run->postpruning = c.postpruning;
        EXPECT_EQ(grown(), c.tree) << c.prepruning;
        EXPECT_EQ(run->placedcount, 9);
    }
}

TEST_F(IdtreeTest, FeaturesThatSeparateNothingMakeLeaves) {
    // An outlook unknown everywhere offers no split; temperature does.
    fresh();
    use({{"?", 10, "no"}, {"?", 20, "yes"}}, {});
    EXPECT_EQ(grown(), "All(Feature2<10 Feature2>10)");

    // The value text of 1 + 2^-52 is "1", below the value itself: the search
    // scores the cut at 1 as separating the two days, but the split would
    // move both above it. The node stays a leaf holding both, in order.
    fresh(Real);
    use({{"sunny", 1.0000000000000002, "yes"}, {"sunny", 2.0, "no"}}, {}, Real);
    EXPECT_EQ(grown(), "All");
    EXPECT_DOUBLE_EQ(run->trainset->impurity, 1.0);
    ASSERT_EQ(run->trainset->instances.size(), 2u);
    EXPECT_EQ(run->trainset->instances[0].features[3].text, "yes");
    EXPECT_EQ(run->placedcount, 2);

    // One outlook and a temperature that does not separate the classes.
    fresh();
    use({{"sunny", 10, "no"}, {"sunny", 10, "yes"}}, {});
    EXPECT_EQ(grown(), "All");
}

TEST_F(IdtreeTest, BatchRunGrowsAndPrunes) {
    run->batchmode = true;
    run->postpruning = true;
    run->pruneset = setof({{"sunny", 50, "yes"}, {"sunny", 10, "no"}});
    runthread();
    // The warm sunny days do better as one leaf on the prune set; the
    // sunny days and the root do worse.
    EXPECT_EQ(shape(*run->trainset), "All(Feature1=sunny(Feature2<20 Feature2>20) Feature1=rain)");
    const Tnode& warm = *run->trainset->children[0]->children[1];
    EXPECT_EQ(temperatures(warm), (std::vector<std::string>{"30yes", "40yes", "50no", "60no"}));
    EXPECT_EQ(warm.majority, 1);
}

TEST_F(IdtreeTest, StopKeepsThePartialTree) {
    // The stop comes while the sunny days are split: that split is made, and
    // no node after it is.
    run->batchmode = false;
    view.stopat = "3 Nodes  2 Leaves";
    runthread();
    EXPECT_EQ(shape(*run->trainset), "All(Feature1=sunny(Feature2<20 Feature2>20) Feature1=rain)");
    EXPECT_EQ(temperatures(*run->trainset->children[0]->children[1]),
              (std::vector<std::string>{"30yes", "40yes", "50no", "60no"}));
    EXPECT_EQ(view.status[0], "3 Nodes  2 Leaves");
    // The interactive run still shows its partial tree and its test result.
    EXPECT_EQ(view.status[2], "1 OUT OF 2");
    EXPECT_FALSE(view.progressvisible);
    EXPECT_EQ(view.tree.items.size(), 5u);
    EXPECT_TRUE(view.allonmain());

    // Stopped before it starts: the root stays a leaf.
    fresh();
    run->Terminate();
    runthread();
    EXPECT_EQ(shape(*run->trainset), "All");
    EXPECT_EQ(run->trainset->majority, 1);
}

// The definition of the generated sets: features 1-5 Real, 6-8 String, 9 the class.
TData generateddata() {
    TData data;
    data.classes = {"p", "n", "m"};
    data.classfeature = 9;
    data.featurecount = 9;
    data.inputcount = 8;
    data.featuredefs.assign(10, {});
    for (std::size_t k = 1; k <= 5; ++k) data.featuredefs[k].kind = Real;
    for (std::size_t k = 6; k <= 8; ++k) data.featuredefs[k].kind = String;
    data.featuredefs[9].kind = ClassDef;
    return data;
}

// A generated dataset of the given size: five Real features, three discrete
// ones and a class that depends on some of them with noise.
Pnode generated(int count, TRandom& random) {
    Pnode set = newset();
    for (int i = 0; i < count; ++i) {
        Telement e;
        e.features.resize(10);
        for (std::size_t k = 1; k <= 5; ++k) {
            e.features[k].kind = Real;
            e.features[k].realvalue = random.draw(10000) / 100.0;
            e.features[k].text = formatgeneral(e.features[k].realvalue, 15);
        }
        for (std::size_t k = 6; k <= 8; ++k) e.features[k].text = std::string(1, static_cast<char>('a' + random.draw(4)));
        const bool positive = (e.features[1].realvalue > 50.0) != (e.features[6].text == "a") || random.draw(10) == 0;
        e.features[9].kind = ClassDef;
        e.features[9].text = positive ? "p" : (e.features[2].realvalue > 30.0 ? "n" : "m");
        addinstance(*set, std::move(e));
    }
    return set;
}

// A tree that checks, at every node the walk visits, the majority ID3 gives
// against the one the node's class texts give.
class Checkedtree : public TIdtree {
public:
    using TIdtree::TIdtree;
    int asked = 0;
    int differing = 0;

protected:
    int nodemajority(const Tnode& node) override {
        const int given = TIdtree::nodemajority(node);
        ++asked;
        if (given != data.majorityclass(node)) ++differing;
        return given;
    }
};

// Grown out at Split No 1 and 3 on generated sets whose class texts differ
// in letter case or name no class: every node's majority, counted when its
// parent split, is the one its texts give when the walk visits it.
TEST(Idtree, MajoritiesCountedAtTheSplitAreThoseOfTheTexts) {
    static const char* const noisy[] = {"P", "N", "?", "q"};
    for (const std::uint32_t seed : {3u, 4u, 5u, 6u}) {
        for (const int splitno : {1, 3}) {
            SCOPED_TRACE(std::to_string(seed) + " " + std::to_string(splitno));
            Mainbridge bridge;
            RecordingRunview view;
            RecordingPublisher publisher;
            auto run = makerun<Checkedtree>(Runlinks{bridge, view, publisher, false});
            run->data = generateddata();
            TRandom random(seed);
            run->trainset = generated(400, random);
            for (Telement& e : run->trainset->instances)
                if (random.draw(6) == 0) e.features[9].text = noisy[random.draw(4)];
            run->testset = generated(50, random);
            copyset(*run->trainset, run->traincopy, true);
            copyset(*run->testset, run->testcopy, true);
            run->datasize = 400;
            run->prepruning = 0.0;
            run->splitno = splitno;
            run->batchmode = true;
            run->buildtree(*run->trainset);
            EXPECT_GT(countnodes(*run->trainset, false), 40);
            EXPECT_EQ(run->asked, countnodes(*run->trainset, false));
            EXPECT_EQ(run->differing, 0);
        }
    }
}

TEST(Idtree, SameSeedAndDataGiveTheSameTree) {
    const auto grow = [](std::uint32_t seed, int splitno) {
        Mainbridge bridge;
        RecordingRunview view;
        RecordingPublisher publisher;
        auto run = makerun<TIdtree>(Runlinks{bridge, view, publisher, false});
        run->data = generateddata();
        TRandom random(seed);
        const Pnode all = generated(300, random);
        run->trainset = newset();
        run->testset = newset();
        randomsplit(*all, *run->trainset, *run->testset, 50, random);
        copyset(*run->trainset, run->traincopy, true);
        copyset(*run->testset, run->testcopy, true);
        run->datasize = 300;
        run->prepruning = 0.01;
        run->splitno = splitno;
        run->batchmode = true;
        run->OnTerminate = [](TRuntype& ended) { ended.finished = true; };
        run->start();
        run->waitfor();
        return encodetree(*run->trainset);
    };
    for (const int splitno : {1, 2}) {
        const std::string first = grow(17, splitno);
        EXPECT_GT(first.size(), 5 * kTreerecordsize);
        EXPECT_EQ(grow(17, splitno), first) << splitno;
        EXPECT_NE(grow(18, splitno), first) << splitno;
    }
}

}  // namespace
}  // namespace varno
