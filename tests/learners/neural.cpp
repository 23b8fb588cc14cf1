/*
 * Checks a learner that grows a tree by training a small network at each node and parting the
 * instances by its output. Some tests take the steps singly, sizing and drawing a network,
 * training it and then counting or splitting with it, and compare with figures worked by hand.
 * Others grow whole trees through grow. The choice between a network without and with a hidden
 * layer is tested through ftestfigures and ttestfigures, which work on plain tables. The fixture's
 * generator feeds the runs, so a test that compares draws has to seed it first.
 */
#include "learners/neural.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/tree/treemeasures.h"
#include "learners/networktype.h"
#include "platform/random.h"
#include "tests/support/realinputs.h"
#include "tests/support/recording_view.h"
#include "tests/support/trainingrun.h"

namespace varno {
namespace {

using testing::clusters;
using testing::grow;
using testing::instance;
using testing::realdata;
using testing::RecordingPublisher;
using testing::RecordingRunview;
using testing::setuptrainingrun;

// Keeps the rows in the order given, on which the hand-worked figures and the positions passed to
// sidefraction depend.
Pnode setof(const std::vector<std::pair<std::vector<double>, std::string>>& rows) {
    Pnode set = newset();
    for (const auto& [x, cls] : rows) addinstance(*set, instance(x, cls));
    return set;
}

// Stands outside the fixture because makeneural uses it as a default argument {}; a struct nested
// there could not have its member defaults used before the fixture is complete.
struct Settings {
    int classselection = Exchange;
    int layered = Uni;
    int runsize = 10;
    double learningrate = 0.5;
};

class NeuralTest : public ::testing::Test {
protected:
    // The run draws from the fixture's generator, so seeding random controls its weights and
    // shuffles, even after the run has been made.
    Runptr<TNeural> makeneural(const TData& data, const Tnode& train, const Settings& s = {}) {
        auto run = makerun<TNeural>(Runlinks{bridge, view, publisher, false, random}, s.classselection, s.layered,
                                    s.runsize, s.learningrate);
        setuptrainingrun(*run, data, train);
        return run;
    }
    // The network of the given type sized and drawn for the set, a and b
    // placed in the two groups.
    void prepare(TNeural& run, const Tnode& set, int type) {
        // The type comes first because the array sizes depend on it, and the arrays must be sized
        // before initnetwork fills them. initnetwork draws from the generator, so a test seeds
        // before calling prepare. A third class gets no side here, which the test of unplaced
        // classes relies on.
        run.hiddenlayers = type;
        run.sizenetwork();
        run.initnetwork(set);
        run.classside[1] = Firstgroup;
        run.classside[2] = Secondgroup;
    }

    Mainbridge bridge;
    RecordingRunview view;
    RecordingPublisher publisher;
    TRandom random{1234};
};

// The three instances of the hand-worked epochs: a, b, a.
Pnode threeinstances() { return setof({{{1.0, -0.5}, "a"}, {{-1.0, 0.5}, "b"}, {{0.5, 1.0}, "a"}}); }

TEST_F(NeuralTest, FirstWeightsComeFromTheGeneratorInTheirOrderAndScale) {
    const Pnode set = threeinstances();
    auto run = makeneural(realdata(2, 2), *set, {Exchange, Uni, 2, 0.5});
    // No hidden layer: scale 0.5 / 2, the two output weights, then the bias.
    prepare(*run, *set, 0);
    // The draws behind these are 0.444, 0.684 and -0.376, each times 0.25. Slot 0 is unused, since
    // inputs count from 1.
    EXPECT_EQ(run->network.outweights, (std::vector<double>{0.0, 0.111, 0.171}));
    EXPECT_EQ(run->network.outbias, -0.094);
    EXPECT_EQ(run->network.hiddenout.size(), 3u);
    // One hidden unit: scale 0.5 for the hidden weights and bias, twice that
    // for the output weight and bias.
    random.seed(1234);
    prepare(*run, *set, 1);
    // After the same seed the same three draws appear at scale 0.5: 0.444 * 0.5 = 0.222, 0.684 *
    // 0.5 = 0.342 and -0.376 * 0.5 = -0.188. The output weight and bias take the two draws that
    // follow.
    EXPECT_EQ(run->network.hiddenweights, (std::vector<double>{0.0, 0.222, 0.342}));
    EXPECT_EQ(run->network.hiddenbias, (std::vector<double>{0.0, -0.188}));
    EXPECT_EQ(run->network.outweights, (std::vector<double>{0.0, -0.996}));
    EXPECT_EQ(run->network.outbias, -0.382);
    EXPECT_EQ(run->presentcount, 2);
}

// Two epochs worked by hand (in double arithmetic, in the training's order:
// the shuffle's draws, then per instance the output momenta, the bias, the
// hidden layer and last the output weights) for each type.
TEST_F(NeuralTest, TwoEpochsGiveTheHandWorkedWeightsAndErrors) {
    // The generator's state after training belongs to the expected figures: it differs as soon as
    // the shuffles take one draw more or fewer, even if the weights should agree.
    struct Case {
        int type;
        std::vector<double> outweights;
        double outbias;
        std::vector<double> hiddenweights, hiddenbias;
        std::array<double, 2> mse;
        std::uint32_t state;
    };
    const Case cases[] = {
        {0, {0.0, 0.22802274491613267, 0.1927387381786496}, -0.005427041904045742, {}, {},
         {0.2354932269293206, 0.20600819109996496}, 2373622649u},
        {1, {0.0, -0.9270110854364223}, -0.2532419710358707, {0.0, 0.1638597627826412, 0.3486366442607796},
         {0.0, -0.2200759972188586}, {0.367241050374627, 0.339285893909197}, 2349439703u},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        random.seed(1234);
        Pnode set = threeinstances();
        auto run = makeneural(realdata(2, 2), *set, {Exchange, c.type, 2, 0.5});
        prepare(*run, *set, c.type);
        run->trainnetwork(*set);
        // The doubles are compared exactly, so even a reordered sum in the training that changes
        // only the last bits fails here.
        EXPECT_EQ(run->network.outweights, c.outweights);
        EXPECT_EQ(run->network.outbias, c.outbias);
        if (c.type == 1) {
            EXPECT_EQ(run->network.hiddenweights, c.hiddenweights);
            EXPECT_EQ(run->network.hiddenbias, c.hiddenbias);
        }
        // Epochs are numbered from 1 in the curve, with 0.0 in slot 0.
        EXPECT_EQ(set->msecurve, (std::vector<double>{0.0, c.mse[0], c.mse[1]}));
        EXPECT_EQ(run->msecurve, set->msecurve);
        EXPECT_EQ(random.state(), c.state);
        // Training must leave the setting itself undecayed, or the next network trained by the run
        // would start with a smaller rate.
        EXPECT_EQ(run->learningrate, 0.5);
    }
}

TEST_F(NeuralTest, DecayFactorsAndTheLastEpochsRate) {
    struct Case {
        int runsize;
        double factor;
        double lastratio;
    };
    // The factors equal 0.0001 to the power 1 / runsize. The first epoch has the full rate, so the
    // last has the factor to the power runsize - 1: for 10 epochs 0.398107 to the ninth, about
    // 0.00025, and for a single epoch 1.
    for (const Case& c : {Case{100, 0.912011, 0.00011}, Case{10, 0.398107, 0.00025}, Case{1, 0.0001, 1.0}}) {
        SCOPED_TRACE(c.runsize);
        const double d = decayfactor(c.runsize);
        EXPECT_NEAR(d, c.factor, 5e-7);
        EXPECT_NEAR(std::pow(d, c.runsize - 1), c.lastratio, c.lastratio * 0.05);
    }
}

TEST_F(NeuralTest, AnOutputOfExactlyOneHalfGoesToTheFirstChild) {
    Pnode set = setof({{{1.0, 2.0}, "a"}, {{-3.0, 0.5}, "b"}, {{0.0, 0.0}, "a"}});
    auto run = makeneural(realdata(2, 2), *set);
    prepare(*run, *set, 0);
    // With zero weights and bias the output is 0.5 for every input, which makes each instance a
    // tie.
    run->network.outweights = {0.0, 0.0, 0.0};
    run->network.outbias = 0.0;
    // Set by hand because no fitting has run; the children's codes are built from it, 1 * 10 + 0 =
    // 10 and 1 * 10 + 1 = 11.
    run->network.netcode = 1;
    EXPECT_EQ(run->sidefraction(*set, {0, 1, 2}), 1.0);
    run->splitcounts(*set);
    // A split that leaves one side empty doesn't count as valid, yet splitnode below still carries
    // it out when called.
    EXPECT_FALSE(run->splitvalid);
    EXPECT_EQ(view.status[1], "(2,1)");
    EXPECT_EQ(view.status[2], "(0,0)");
    // Each output of 0.5 misses its target by 0.5, so the mean squared error is 0.25.
    EXPECT_EQ(view.status[3], "0.2500");
    // Everything on one side: the split's impurity is the node's own.
    EXPECT_DOUBLE_EQ(run->splitimpurity(*set), run->nodeimpurity(*set, 0));
    run->splitnode(*set, 0);
    ASSERT_EQ(set->children.size(), 2u);
    EXPECT_EQ(countinstances(*set->children[0]), 3);
    EXPECT_EQ(countinstances(*set->children[1]), 0);
    EXPECT_EQ(set->children[0]->label, "Network0");
    EXPECT_EQ(set->children[0]->op, 'N');
    EXPECT_EQ(set->children[0]->network.netcode, 10);
    EXPECT_EQ(set->children[1]->network.netcode, 11);
    EXPECT_TRUE(set->instances.empty());
}

// Instances of an unplaced class, whatever their inputs, leave the weights
// and the error as they are, yet are counted on a side; with every class
// unplaced there is no error to average.
TEST_F(NeuralTest, UnplacedClassesChangeNeitherWeightsNorError) {
    // Trains on two instances each of placed and unplaced classes, where only the inputs of class
    // c depend on cx. Seeding inside makes the calls draw alike, so a difference between two
    // results could come only from those inputs.
    const auto trained = [this](double cx) {
        random.seed(77);
        Pnode set = setof({{{1.0, -0.5}, "a"}, {{cx, 2.0}, "c"}, {{-1.0, 0.5}, "b"}, {{cx, -cx}, "c"}});
        auto run = makeneural(realdata(2, 3), *set, {Exchange, Multi, 3, 0.5});
        prepare(*run, *set, 1);
        run->trainnetwork(*set);
        run->splitcounts(*set);
        // Four instances are counted on the sides, but only a and b enter the error.
        EXPECT_EQ(run->errorcount, 2);
        return std::pair{run->network.hiddenweights, set->msecurve};
    };
    EXPECT_EQ(trained(4.0), trained(-7.5));

    Pnode set = setof({{{1.0, 0.0}, "a"}, {{2.0, 0.0}, "b"}, {{3.0, 0.0}, "zzz"}});
    auto run = makeneural(realdata(2, 2), *set);
    prepare(*run, *set, 0);
    run->classside[1] = run->classside[2] = Unplaced;
    run->splitcounts(*set);
    // With no error counted the mean is 0.0 instead of the quotient 0 / 0, which would be NaN.
    EXPECT_EQ(run->meansqerror, 0.0);
    EXPECT_EQ(run->errorcount, 0);
    // The instance of no class is on no side.
    int counted = 0;
    // Adds up the digits of both sides' texts, which works only while each count is below 10.
    for (int p : {1, 2})
        for (char ch : view.status[static_cast<std::size_t>(p)]) counted += ch >= '0' && ch <= '9' ? ch - '0' : 0;
    EXPECT_EQ(counted, 2);
}

TEST_F(NeuralTest, OneInputGivesAHiddenLayerOfNoUnitThatSplitsNothing) {
    Pnode set = setof({{{1.0}, "a"}, {{-1.0}, "b"}, {{2.0}, "a"}, {{-2.0}, "b"}});
    auto run = makeneural(realdata(1, 2), *set, {Exchange, Multi, 5, 0.5});
    run->hiddenlayers = 1;
    run->fitnode(*set);
    // Only the spare slot 0 is there. With no hidden unit the output rests on the bias alone, so
    // it is the same for every instance and all go to one side.
    EXPECT_EQ(run->network.outweights.size(), 1u);
    EXPECT_FALSE(run->bestvalid);
    EXPECT_EQ(run->besttype, 1);
}

TEST_F(NeuralTest, FTestFigures) {
    // Each row is one replication with the impurities of its two halves.
    const auto table = [](std::initializer_list<std::array<double, 2>> rows) {
        Thalfimpurities t{};
        std::size_t r = 0;
        for (const auto& row : rows) t[r++] = row;
        return t;
    };
    const Thalfimpurities flat = table({{50, 50}, {50, 50}, {50, 50}, {50, 50}, {50, 50}});
    // Differences (multi - uni) of -10 and 0 in one replication and equal
    // pairs elsewhere: F = (100 + 2 * (169 + 9 + 9)) / (2 * (25 + 25)) = 4.74.
    const Thalfimpurities exact = table({{40, 50}, {37, 37}, {47, 47}, {47, 47}, {50, 50}});
    struct Case {
        const char* what;
        Thalfimpurities uni, multi;
        double fratio;
        int besttype;
    };
    // The last case has differences of -10 and 0, then 0 and -10: squares of 200 over 2 * (50 +
    // 50) give F = 1. The hidden layer is chosen only if F reaches the critical value, equality
    // included, and its mean impurity is the lower one.
    const Case cases[] = {
        {"equal halves everywhere: F is 0", flat, flat, 0.0, 0},
        {"F exactly at the critical value, the hidden layer lower", flat, exact, 4.74, 1},
        {"the same F with the hidden layer higher", exact, flat, 4.74, 0},
        {"a lower hidden layer, not significantly", flat, table({{40, 50}, {50, 40}, {50, 50}, {50, 50}, {50, 50}}),
         1.0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Tftestfigures f = ftestfigures(c.uni, c.multi);
        EXPECT_DOUBLE_EQ(f.fratio, c.fratio);
        EXPECT_EQ(f.besttype, c.besttype);
    }
    const Tftestfigures f = ftestfigures(flat, exact);
    EXPECT_DOUBLE_EQ(f.unimean, 50.0);
    // (40 + 50 + 2 * 37 + 4 * 47 + 2 * 50) / 10 = 45.2.
    EXPECT_DOUBLE_EQ(f.multimean, 45.2);
    EXPECT_DOUBLE_EQ(f.univariance, 0.0);
    // Deviations -5.2, 4.8 x 3, -8.2 x 2 and 1.8 x 4, squared, over 9.
    EXPECT_NEAR(f.multivariance, 243.6 / 9, 1e-12);
}

TEST_F(NeuralTest, TTestFigures) {
    std::array<double, kFolds> same{}, spread{}, negative{}, weak{};
    for (int f = 0; f < kFolds; ++f) {
        const auto i = static_cast<std::size_t>(f);
        same[i] = 0.25;
        // Values of 0.3 and 0.1 in turn all deviate by 0.1 from the mean 0.2. Over the 30 folds
        // the squares sum to 0.3, and se is the root of 0.3 / (30 * 29).
        spread[i] = f % 2 ? 0.1 : 0.3;
        negative[i] = -spread[i];
        weak[i] = f == 0 ? 0.3 : 0.0;
    }
    const Tttestfigures s = ttestfigures(spread);
    EXPECT_DOUBLE_EQ(s.mean, 0.2);
    EXPECT_NEAR(s.se, std::sqrt(0.3 / 870), 1e-12);
    EXPECT_EQ(s.besttype, 1);
    // Equal differences give se 0, by which t can't be divided; the network without a hidden layer
    // is then kept, though the mean is positive.
    EXPECT_EQ(ttestfigures(same).se, 0.0);
    EXPECT_EQ(ttestfigures(same).besttype, 0);
    // The test is one-sided: differences just as large but negative don't choose the hidden layer.
    EXPECT_EQ(ttestfigures(negative).besttype, 0);
    // One fold of 0.3: mean 0.01, se 0.01, t 1.
    EXPECT_NEAR(ttestfigures(weak).t, 1.0, 1e-12);
    EXPECT_EQ(ttestfigures(weak).besttype, 0);
}

TEST_F(NeuralTest, TheTTestDrawsNothingBelowThirtyInstancesAndOnlyTheFillersForOneClass) {
    struct Case {
        int count;
        const char* classes;
        std::uint32_t draws;
    };
    // 30 instances: two positions per fold, 30 of the 60 filled at random;
    // one class only leaves every fold unfitted.
    for (const Case& c : {Case{29, "ab", 0}, Case{30, "a", 30}}) {
        SCOPED_TRACE(c.count);
        const std::string classes = c.classes;
        Pnode set = newset();
        for (int i = 0; i < c.count; ++i)
            addinstance(*set, instance({double(i), 1.0}, classes.substr(static_cast<std::size_t>(i) % classes.size(), 1)));
        auto run = makeneural(realdata(2, 2), *set, {Exchange, Unimultit, 5, 0.5});
        TRandom expected(4321);
        // Only the number of draws is mirrored, so the states agree if ttest drew exactly that
        // often.
        for (std::uint32_t d = 0; d < c.draws; ++d) expected.draw(1);
        random.seed(4321);
        // Starts from 1 so that the 0 expected below must have been set by ttest.
        run->besttype = 1;
        run->ttest(*set);
        EXPECT_EQ(run->besttype, 0);
        EXPECT_EQ(random.state(), expected.state());
    }
}

TEST_F(NeuralTest, SeparableClassesAreSplitCleanlyWithASingleLayer) {
    TRandom draws(3);
    const Pnode train = clusters({{-2.0, 1.0}, {2.0, -1.0}}, 60, 1.0, draws);
    for (const int method : {Exchange, Meanexchange, Meanselection, Selection, Withall}) {
        SCOPED_TRACE(method);
        auto run = makeneural(realdata(2, 2), *train, {method, Uni, 50, 0.5});
        grow(*run);
        // Splitting moves the instances out of the root, so the tree is tried on the untouched
        // copy.
        EXPECT_EQ(run->countcorrect(*run->trainset, *run->traincopy), 60);
        EXPECT_EQ(countnodes(*run->trainset, true), 2);
        EXPECT_EQ(run->trainset->network.netcode, 1);
    }
}

// Every node's children share the network that split it, and their codes
// name its kind.
void expectkinds(const Tnode& node, const std::vector<int>& kinds) {
    for (const Pnode& child : node.children) {
        // The last digit of a code is the child's place, so the integer division leaves the kind:
        // 10 and 11 give 1, 20 and 21 give 2, at any depth.
        EXPECT_NE(std::find(kinds.begin(), kinds.end(), child->network.netcode / 10), kinds.end())
            << child->network.netcode;
        EXPECT_EQ(child->network.outweights, node.children.front()->network.outweights);
        expectkinds(*child, kinds);
    }
}

TEST_F(NeuralTest, TheSameSeedGrowsTheSameTreeAndWeightsForEveryType) {
    TRandom draws(11);
    const Pnode train = clusters({{0, 0, 1}, {3, 0, -1}, {0, 3, 0.5}}, 60, 1.2, draws);
    struct Case {
        int layered;
        std::vector<int> kinds;
    };
    // The first two types fix the kind of every split; the other two let a test decide at each
    // node, so either kind may occur.
    for (const Case& c : {Case{Uni, {1}}, Case{Multi, {2}}, Case{Unimultif, {1, 2}}, Case{Unimultit, {1, 2}}}) {
        SCOPED_TRACE(c.layered);
        std::vector<std::vector<double>> weights[2];
        int splits[2] = {0, 0};
        for (int round = 0; round < 2; ++round) {
            // Seeded before the run is made, so that both rounds draw the same from the very
            // start.
            random.seed(99);
            auto run = makeneural(realdata(3, 3), *train, {Meanselection, c.layered, 10, 0.8});
            grow(*run);
            // All nodes less the leaves gives the number of splits.
            splits[round] = countnodes(*run->trainset, false) - countnodes(*run->trainset, true);
            expectkinds(*run->trainset, c.kinds);
            // Visits parents before children and in child order, so equal vectors mean equal
            // networks at the same places in the tree.
            const auto collect = [&](const auto& self, const Tnode& node) -> void {
                for (const Pnode& child : node.children) {
                    weights[round].push_back(child->network.outweights);
                    weights[round].push_back(child->network.hiddenweights);
                    self(self, *child);
                }
            };
            collect(collect, *run->trainset);
            if (c.layered == Unimultif) {
                EXPECT_NE(run->trainset->univariance, 0.0);
            }
        }
        // Without at least one split the comparisons below would hold for two bare roots.
        EXPECT_GE(splits[0], 1);
        EXPECT_EQ(splits[0], splits[1]);
        EXPECT_EQ(weights[0], weights[1]);
    }
}

TEST_F(NeuralTest, AStopBeforeTheRootLeavesItALeafWithItsMajority) {
    const Pnode train = setof({{{1.0, 0.0}, "b"}, {{2.0, 0.0}, "b"}, {{3.0, 0.0}, "a"}});
    auto run = makeneural(realdata(2, 2), *train);
    run->Terminate();
    grow(*run);
    EXPECT_TRUE(run->trainset->isleaf());
    // Class b is number 2 and has two of the three instances; the majority is set although no
    // network was fitted.
    EXPECT_EQ(run->trainset->majority, 2);
}

TEST_F(NeuralTest, SettingsOutsideTheirRangesAreRefused) {
    const Pnode train = threeinstances();
    struct Case {
        Settings s;
        const char* says;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // NaN fails every ordered comparison, so a check for a rate of 0 or less would let it pass,
    // and infinity is above 0; both need a check of their own. For these two just the setting's
    // name is looked for in the message.
    for (const Case& c : {Case{{5, Uni, 10, 0.5}, "class selection 5"}, Case{{-1, Uni, 10, 0.5}, "class selection -1"},
                          Case{{Exchange, 4, 10, 0.5}, "network type 4"}, Case{{Exchange, -1, 10, 0.5}, "network type -1"},
                          Case{{Exchange, Uni, 0, 0.5}, "run size 0"}, Case{{Exchange, Uni, 10, 0.0}, "learning rate 0"},
                          Case{{Exchange, Uni, 10, -0.5}, "learning rate -0.5"},
                          Case{{Exchange, Uni, 10, nan}, "learning rate"}, Case{{Exchange, Uni, 10, inf}, "learning rate"}}) {
        try {
            makeneural(realdata(2, 2), *train, c.s);
            // Reached only if the constructor accepted the settings.
            ADD_FAILURE() << c.says;
        } catch (const std::invalid_argument& e) {
            EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
        }
    }
    // A run without inputs can be made, because the data are handed over after construction; start
    // refuses it, and the exception reaches the caller.
    auto run = makeneural(realdata(0, 2), *train);
    EXPECT_THROW(run->start(), std::invalid_argument);
}

}  // namespace
}  // namespace varno
