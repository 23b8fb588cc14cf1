/*
 * Drives the growth walk of TBasetree over a handful of instances and checks the tree it leaves,
 * the order in which the hooks see nodes, the curve points, the status texts and the count of
 * placed instances. A scripted learner stands between the walk and the test: choosesplit gives the
 * verdict, applysplit moves the instances into children, and the remaining hooks record labels.
 * The fixture builds the training and test sets with their copies, and recording doubles catch
 * what the run shows. A test that replaces the run must call SetUp again before it sets scripts or
 * options and grows, because a new run has neither data nor sets.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/tree/basetree.h"
#include "platform/numbertext.h"
#include "tests/support/recording_view.h"
#include "tests/support/smalltree.h"

namespace varno {
namespace {

using testing::RecordingPublisher;
using testing::RecordingRunview;
using testing::shape;

// Splits the node by the texts of feature k, one '=' child per value in
// first-seen order.
void splitbytext(Tnode& node, int k) {
    for (const std::string& v : distinctvalues(node, k))
        node.children.push_back(newnode("Feature" + formatint(k) + "=" + v, v, '=', &node, {}, k));
    // The children are all made before the first instance moves, since their values are read from
    // the instances still held by the node.
    for (Telement& e : node.instances)
        for (Pnode& child : node.children)
            if (e.features[static_cast<std::size_t>(k)].text == child->value) {
                addinstance(*child, std::move(e));
                // The instance may have been moved from by now, so comparing its features with a
                // further child would read an emptied vector.
                break;
            }
    // Drops the moved-from shells, so that each instance is held by one node of the tree.
    node.instances.clear();
}

// A learner on the growth walk whose hooks the test scripts; by default
// every node that passes the leaf test is split by its colour.
class Walker : public TBasetree {
public:
    using TBasetree::TBasetree;
    // Must be set before the grow: the one-argument grow shows its progress according to the
    // family.
    Tfamily kind = Tfamily::univariate;
    // Left empty, every node asked about is split. The walker is passed in so that a script can
    // also act on the run, such as stopping it.
    std::function<Tsplitverdict(Walker&, Tnode&)> choose;
    std::function<void(Walker&, Tnode&)> apply;
    // The labels of the nodes each hook saw, in order.
    std::vector<std::string> chosen, leaves, keptempty;

    Tfamily family() const override { return kind; }
    void publishresults() override { finished = true; }

    Tsplitverdict choosesplit(Tnode& node) override {
        // Recorded before the script runs, so a node is listed whatever the verdict. Nodes the
        // walk makes leaves by its own test do not appear here.
        chosen.push_back(node.label);
        return choose ? choose(*this, node) : Tsplitverdict::split;
    }
    void applysplit(Tnode& node) override {
        if (apply)
            apply(*this, node);
        else
            splitbytext(node, 1);
    }
    void leafmade(Tnode& node) override { leaves.push_back(node.label); }
    void emptysplitkept(Tnode& node) override { keptempty.push_back(node.label); }

protected:
    // Nothing to do, because the tests call grow directly.
    void Execute() override {}
};

// One instance in short form; instance() puts the three fields at features 1, 2 and 3.
struct Row {
    std::string colour;
    double value;
    std::string cls;
};

// Features are numbered from 1, so the vector has four entries for three features and entry 0
// stays at its default.
Telement instance(const Row& row) {
    Telement e;
    e.features.resize(4);
    e.features[1] = {String, row.colour, 0.0, 0};
    e.features[2] = {Real, "", row.value, 0};
    e.features[3] = {ClassDef, row.cls, 0.0, 0};
    return e;
}

// Keeps the order of the rows, which the test of a split taken back relies on.
Pnode setof(const std::vector<Row>& rows) {
    Pnode set = newset();
    for (const Row& row : rows) addinstance(*set, instance(row));
    return set;
}

// Colour (String), a value (Real), the class a or b. The colour separates
// the training classes; of the test set only the x instance keeps its class
// once the root is split.
class GrowthwalkTest : public ::testing::Test {
protected:
    Mainbridge bridge;
    RecordingRunview view;
    RecordingPublisher publisher;
    // Declared after the bridge, view and publisher it is linked to, so it is destroyed before
    // them.
    Runptr<Walker> run = makerun<Walker>(Runlinks{bridge, view, publisher, false});

    void SetUp() override {
        setdecimalseparator('.');
        TData& data = run->data;
        data.classes = {"a", "b"};
        data.classfeature = 3;
        // Counts the class column, while inputcount leaves it out; the definitions get one entry
        // more because index 0 is unused.
        data.featurecount = 3;
        data.inputcount = 2;
        data.featuredefs.assign(4, {});
        data.featuredefs[1].kind = String;
        data.featuredefs[2].kind = Real;
        data.featuredefs[3].kind = ClassDef;
        use({{"x", 10, "a"}, {"y", 20, "b"}, {"x", 30, "a"}, {"y", 40, "b"}}, {{"x", 5, "a"}, {"y", 5, "a"}});
        run->datasize = 4;
        run->OnTerminate = [](TRuntype& ended) { ended.finished = true; };
    }

    // The copies must be taken before growing, which moves the instances out of the root. The
    // training curve is counted on traincopy, not on the set being grown.
    void use(const std::vector<Row>& train, const std::vector<Row>& test) {
        run->trainset = setof(train);
        run->testset = setof(test);
        copyset(*run->trainset, run->traincopy, true);
        copyset(*run->testset, run->testcopy, true);
    }

    // Names the policy explicitly, where run->grow with the set alone goes by the learner's
    // family.
    void grow(const Tgrowthpolicy& policy) { run->grow(*run->trainset, *run->trainset, policy); }

    // The texts a status panel showed, in order.
    std::vector<std::string> shown(int panel) const {
        std::vector<std::string> texts;
        // The comma ends the panel number, so panel 1 does not match panel 10. From "setstatus(0,3
        // Nodes  2 Leaves)" the prefix and the closing bracket are cut, leaving "3 Nodes  2
        // Leaves".
        const std::string call = "setstatus(" + formatint(panel) + ",";
        for (const std::string& c : view.calls)
            if (c.rfind(call, 0) == 0) texts.push_back(c.substr(call.size(), c.size() - call.size() - 1));
        return texts;
    }

    // The amount differs from run to run, so only the unit is checked. The length test comes first
    // because size() - 3 would wrap around on a shorter text.
    static bool kilobytes(const std::string& text) {
        return text.size() > 3 && text.compare(text.size() - 3, 3, " KB") == 0;
    }
};

TEST_F(GrowthwalkTest, TheWalkGrowsThroughTheHooksAndShowsItsGrowthAsTheFamilyDoes) {
    struct Case {
        Tfamily family;
        int rootpoint;   // training curve entry 1: the root alone
        int memorypanel;
        std::size_t memorytexts;
    };
    // The root alone gets 2 of 4 training instances right, hence 50 for the univariate family; the
    // multivariate one leaves that entry at 0. Memory is shown with each of the three node counts
    // in the first case, but once, after the split, in the second.
    for (const Case& c : {Case{Tfamily::univariate, 50, 4, 3}, Case{Tfamily::multivariate, 0, 3, 1}}) {
        SCOPED_TRACE(static_cast<int>(c.family));
        run = makerun<Walker>(Runlinks{bridge, view, publisher, false});
        // The view outlives the run, so the calls of the first case would otherwise be counted
        // again in the second.
        view.calls.clear();
        view.progresses.clear();
        SetUp();
        run->kind = c.family;
        run->grow(*run->trainset);
        EXPECT_EQ(shape(*run->trainset), "All(Feature1=x Feature1=y)");
        EXPECT_EQ(run->chosen, (std::vector<std::string>{"All"}));   // the pure children are leaves by the test
        EXPECT_EQ(run->leaves, (std::vector<std::string>{"Feature1=x", "Feature1=y"}));
        // Classes are numbered from 1: 2 is "b", the class of both y instances.
        EXPECT_EQ(run->trainset->children[1]->majority, 2);

        EXPECT_EQ(run->trainacc.at(1), c.rootpoint);
        EXPECT_EQ(run->trainacc.at(3), 100);
        // The curves are indexed by node count, here 3. Of the test rows x is rightly called a,
        // but y is called b and is an a, so 1 of 2 is correct.
        EXPECT_EQ(run->testacc.at(3), 50);
        EXPECT_EQ(shown(0), (std::vector<std::string>{"1 Nodes  1 Leaves", "3 Nodes  2 Leaves", "3 Nodes  2 Leaves"}));
        const std::vector<std::string> memory = shown(c.memorypanel);
        EXPECT_EQ(memory.size(), c.memorytexts);
        for (const std::string& text : memory) EXPECT_TRUE(kilobytes(text)) << text;
        EXPECT_EQ(shown(c.memorypanel == 4 ? 3 : 4).size(), 0u);
        EXPECT_EQ(run->placedcount, 4);
        // Each leaf places two of the four instances: 2 / 4 gives 50, then 4 / 4 gives 100.
        EXPECT_EQ(view.progresses, (std::vector<int>{50, 100}));
        EXPECT_TRUE(publisher.batchstatus.empty());
    }
}

TEST_F(GrowthwalkTest, ABatchRunShowsOnlyItsMemoryAndOnlyWhereTheFamilyPutsIt) {
    run->batchmode = true;
    grow(Tgrowthpolicy::univariate());
    EXPECT_TRUE(shown(0).empty());
    EXPECT_TRUE(shown(4).empty());
    EXPECT_EQ(view.curveshows, 0);
    EXPECT_TRUE(kilobytes(publisher.batchstatus[0]));
    EXPECT_EQ(view.progress, 100);   // the progress bar moves in batch runs too

    // Emptied so that the text of the first grow cannot satisfy the check on the second.
    publisher.batchstatus.clear();
    SetUp();
    run->batchmode = true;
    grow(Tgrowthpolicy::multivariate());
    EXPECT_TRUE(shown(0).empty());
    EXPECT_EQ(shown(3).size(), 1u);   // after the one split
    EXPECT_TRUE(kilobytes(publisher.batchstatus[0]));
}

TEST_F(GrowthwalkTest, AStopRequestLeavesEveryNodeNotYetVisitedUnsplitUnlessTheTreeIsOnlyScored) {
    // The stop arrives while the root is being decided. Its split is still carried out, but the
    // children then only receive their class: no leaf hook, no placed instances and no curve
    // point.
    run->choose = [](Walker& self, Tnode&) {
        self.Terminate();
        return Tsplitverdict::split;
    };
    grow(Tgrowthpolicy::univariate());
    EXPECT_EQ(shape(*run->trainset), "All(Feature1=x Feature1=y)");
    EXPECT_TRUE(run->leaves.empty());
    EXPECT_EQ(run->placedcount, 0);
    EXPECT_EQ(run->trainset->children[0]->majority, 1);   // visited: its class is set
    EXPECT_EQ(run->trainset->children[1]->majority, 2);
    EXPECT_EQ(run->trainacc.at(3), 0);

    // A scored tree grows whole; nothing of it is shown or counted.
    run = makerun<Walker>(Runlinks{bridge, view, publisher, false});
    SetUp();
    run->Terminate();
    // The stopped grow above has left its calls in the shared view, and the check below wants none
    // from this one.
    view.calls.clear();
    grow(Tgrowthpolicy::quiet());
    EXPECT_EQ(run->leaves, (std::vector<std::string>{"Feature1=x", "Feature1=y"}));
    EXPECT_EQ(run->placedcount, 0);
    EXPECT_EQ(run->trainacc.at(1), 0);
    EXPECT_TRUE(view.calls.empty());
}

TEST_F(GrowthwalkTest, ASplitThatSeparatesNothingIsTakenBackKeptOrGrownAsThePolicySays) {
    using Empty = Tgrowthpolicy::Temptysplit;
    struct Case {
        Empty emptysplit;
        bool makeschildren;
        std::string tree;
        std::vector<std::string> chosen, leaves, keptempty;
        int placed;
    };
    // Under grow, the first child holds all four instances of both classes and so is put to
    // choosesplit, which declines it; the empty second child becomes a leaf without being asked.
    // Under keepleaves neither child reaches leafmade or the placed count, and emptysplitkept gets
    // the parent instead.
    const Case cases[] = {
        {Empty::takeback, true, "All", {"All"}, {"All"}, {}, 4},
        {Empty::keepleaves, true, "All(Feature1=x Feature1=y)", {"All"}, {}, {"All"}, 0},
        {Empty::grow, true, "All(Feature1=x Feature1=y)", {"All", "Feature1=x"},
         {"Feature1=x", "Feature1=y"}, {}, 4},
        // A split that makes no child leaves a leaf whatever the policy.
        {Empty::keepleaves, false, "All", {"All"}, {"All"}, {}, 4},
        {Empty::grow, false, "All", {"All"}, {"All"}, {}, 4},
    };
    for (const Case& c : cases) {
        // The tens digit is the policy and the units digit tells whether children are made, so
        // each case has its own trace number.
        SCOPED_TRACE(static_cast<int>(c.emptysplit) * 10 + c.makeschildren);
        run = makerun<Walker>(Runlinks{bridge, view, publisher, false});
        SetUp();
        // Only the root may split; every instance goes into the first child.
        run->choose = [](Walker&, Tnode& node) {
            return node.parent ? Tsplitverdict::leaf : Tsplitverdict::split;
        };
        const bool children = c.makeschildren;
        run->apply = [children](Walker&, Tnode& node) {
            // The instances stay in the node, so there is nothing to take back.
            if (!children) return;
            node.children.push_back(newnode("Feature1=x", "x", '=', &node, {}, 1));
            node.children.push_back(newnode("Feature1=y", "y", '=', &node, {}, 1));
            for (Telement& e : node.instances) addinstance(*node.children[0], std::move(e));
            node.instances.clear();
        };
        // Only the handling of empty splits differs between the cases; the rest stays univariate,
        // so placed instances are still counted.
        Tgrowthpolicy policy = Tgrowthpolicy::univariate();
        policy.emptysplit = c.emptysplit;
        grow(policy);
        EXPECT_EQ(shape(*run->trainset), c.tree);
        EXPECT_EQ(run->chosen, c.chosen);
        EXPECT_EQ(run->leaves, c.leaves);
        EXPECT_EQ(run->keptempty, c.keptempty);
        EXPECT_EQ(run->placedcount, c.placed);
        if (c.tree == "All") {
            // Taken back in their order.
            std::vector<double> values;
            for (const Telement& e : run->trainset->instances) values.push_back(e.features[2].realvalue);
            EXPECT_EQ(values, (std::vector<double>{10, 20, 30, 40}));
        }
    }
}

TEST_F(GrowthwalkTest, ALeafTheSplitSearchDeclinesCountsAsPlacedOnlyWhenTheLearnerSaysSo) {
    // Both verdicts leave the root unsplit; unplacedleaf also skips the leafmade hook and the
    // placed count.
    for (const Tsplitverdict verdict : {Tsplitverdict::leaf, Tsplitverdict::unplacedleaf}) {
        run = makerun<Walker>(Runlinks{bridge, view, publisher, false});
        SetUp();
        run->choose = [verdict](Walker&, Tnode&) { return verdict; };
        grow(Tgrowthpolicy::univariate());
        EXPECT_TRUE(run->trainset->isleaf());
        const bool placed = verdict == Tsplitverdict::leaf;
        EXPECT_EQ(run->leaves.size(), placed ? 1u : 0u);
        EXPECT_EQ(run->placedcount, placed ? 4 : 0);
    }
}

// Under pre-pruning a node below datasize * prepruning instances is a leaf;
// exactly that many may split, and post-pruning lifts the size test.
TEST_F(GrowthwalkTest, TheLeafTestCutsOffSmallNodesUnderPrePruningOnly) {
    struct Case {
        double prepruning;
        bool postpruning;
        bool split;
    };
    // With datasize 10 the limits are 4 and 4.1. The root's 4 instances are not below 4, so it
    // splits; they are below 4.1, so it becomes a leaf unless post-pruning is on.
    for (const Case& c : {Case{0.4, false, true}, Case{0.41, false, false}, Case{0.41, true, true}}) {
        run = makerun<Walker>(Runlinks{bridge, view, publisher, false});
        SetUp();
        // Larger than the set on purpose: the limit is taken from datasize, not from the instances
        // the root holds.
        run->datasize = 10;
        run->prepruning = c.prepruning;
        run->postpruning = c.postpruning;
        grow(Tgrowthpolicy::univariate());
        EXPECT_EQ(run->trainset->isleaf(), !c.split) << c.prepruning << c.postpruning;
    }
}

// The multivariate trees are grown on z-scored sets, so their curve copies
// are counted z-scored; the run's own copies stay as they were.
TEST_F(GrowthwalkTest, CurveCopiesAreCountedZScoredWhenThePolicySays) {
    use({{"x", -1.5, "a"}, {"x", -0.5, "a"}, {"x", 0.5, "b"}, {"x", 1.5, "b"}},
        {{"x", 10, "a"}, {"x", 20, "a"}, {"x", 30, "b"}, {"x", 40, "b"}});
    // Gives the training curve the raw values 10 to 40, while the tree is grown on their z-scores.
    // With mean 25 and deviation 10, 10 becomes -1.5 and 40 becomes 1.5, the values in the
    // training set.
    copyset(*run->testcopy, run->traincopy, true);
    run->means.features.resize(4);
    run->means.features[2] = {Real, "", 25.0, 0};
    run->deviations.features.resize(4);
    run->deviations.features[2] = {Real, "", 10.0, 0};
    // All colours are x here, so the default split by colour would separate nothing; this one cuts
    // the value at 0.
    run->apply = [](Walker&, Tnode& node) {
        node.children.push_back(newnode("Feature2<0", "0", '<', &node, {}, 2));
        node.children.push_back(newnode("Feature2>0", "0", '>', &node, {}, 2));
        for (Telement& e : node.instances)
            addinstance(*node.children[e.features[2].realvalue <= 0.0 ? 0 : 1], std::move(e));
        node.instances.clear();
    };
    for (const bool zscore : {false, true}) {
        Tgrowthpolicy policy = Tgrowthpolicy::univariate();
        policy.zscorecurvecopies = zscore;
        // The previous grow left the root with children and no instances, so each pass needs a
        // fresh set. The curve copies are kept.
        freetree(run->trainset, false);
        run->trainset = setof({{"x", -1.5, "a"}, {"x", -0.5, "a"}, {"x", 0.5, "b"}, {"x", 1.5, "b"}});
        grow(policy);
        ASSERT_EQ(shape(*run->trainset), "All(Feature2<0 Feature2>0)");
        // Raw values all exceed 0 and land in the b child, which gets 2 of 4 right. Z-scored, two
        // fall on each side and all four are right.
        EXPECT_EQ(run->trainacc.at(3), zscore ? 100 : 50);
        // Still 10 rather than -1.5: the scaling for the count is not written back to the run's
        // copy.
        EXPECT_EQ(run->traincopy->instances[0].features[2].realvalue, 10.0);
    }
}

}  // namespace
}  // namespace varno
