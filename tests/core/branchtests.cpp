/*
 * Checks the steps that turn an instance into a branch decision: coding its features as numbered
 * inputs, laying these out as a matrix or in a network's arrays, evaluating the network, and
 * picking the side of a discriminant test. The helpers build instances and matrices that count
 * from 1, so slot 0 of the arrays is padding throughout. For a network, setinputs has to run
 * before forward, and both must be given the same number of hidden layers, because it decides
 * which array receives the inputs. Unfit data is reported by a false or empty result, and a
 * refused network must stay as it was.
 */
#include "core/tree/branchtests.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "platform/linalg.h"

using namespace varno;

namespace {

// These braces fill Tfeature by position: kind, text, real value, integer value. A changed member
// order would put the values in the wrong places.
Tfeature real(double v) { return {Real, "", v, 0}; }
Tfeature integer(int v) { return {Integer, "", 0.0, v}; }
Tfeature text(const std::string& t) { return {String, t, 0.0, 0}; }
Tfeature classfeature(const std::string& t) { return {ClassDef, t, 0.0, 0}; }

// Slot 0 gets an empty feature because features are numbered from 1; without it each value would
// shift down by one.
Telement instance(std::vector<Tfeature> features) {
    Telement e;
    e.features.push_back(Tfeature{});
    for (auto& f : features) e.features.push_back(std::move(f));
    return e;
}

// Real inputs followed by the class.
Telement inputs(std::vector<double> values) {
    std::vector<Tfeature> features;
    for (const double v : values) features.push_back(real(v));
    // The class takes no input number, so value k of the list is input k and the instance offers
    // exactly values.size() inputs.
    features.push_back(classfeature("a"));
    return instance(std::move(features));
}

TMatrix column(std::vector<double> values) {
    TMatrix m(static_cast<int>(values.size()), 1);
    // Matrix elements count from 1 and the vector from 0, hence the + 1 on the row.
    for (std::size_t i = 0; i < values.size(); ++i) m(static_cast<int>(i) + 1, 1) = values[i];
    return m;
}

// With the sigmoid 1 / (1 + e^-x), ln 3 gives 1 / (1 + 1/3) = 0.75 and -ln 3 gives 1 / (1 + 3) =
// 0.25, so expected outputs can be worked out by hand.
const double kLn3 = std::log(3.0);

}  // namespace

// A String feature takes one input per character, a number takes one, and the class or an empty
// text takes none. So "0010", 2.5 and a class give inputs 1 to 4 = 0, 0, 1, 0 and input 5 = 2.5;
// numbers outside 1 to 5 read as 0.
TEST(Inputs, CodingOfEachFeatureKind) {
    const Telement mixed = instance({text("0010"), real(2.5), classfeature("b")});
    const Telement classfirst = instance({classfeature("b"), real(7.0), integer(-3), text(""), text("9")});
    const struct {
        const Telement* e;
        int i;
        double expected;
    } cases[] = {
        {&mixed, 1, 0.0},     {&mixed, 3, 1.0},      {&mixed, 4, 0.0},      {&mixed, 5, 2.5},
        {&mixed, 0, 0.0},     {&mixed, -2, 0.0},     {&mixed, 6, 0.0},      {&classfirst, 1, 7.0},
        {&classfirst, 2, -3.0}, {&classfirst, 3, 9.0}, {&classfirst, 4, 0.0},
    };
    for (const auto& c : cases) EXPECT_EQ(inputvalue(*c.e, c.i), c.expected) << "input " << c.i;
    // Only the character asked for is converted: input 2 of "1x" throws at the "x", while input 1
    // of the same text still gives 1.
    EXPECT_THROW(inputvalue(instance({text("1x")}), 2), Tinputerror);
    EXPECT_EQ(inputvalue(instance({text("1x")}), 1), 1.0);
}

TEST(Inputs, ToMatrixRowAndColumn) {
    // The class sits between two inputs here, so -0.5 must come out as input 3, right after the
    // digits 1 and 2.
    const Telement e = instance({text("12"), classfeature("a"), real(-0.5)});
    const TMatrix row = tomatrix(e, 3, true);
    ASSERT_EQ(row.rows(), 1);
    ASSERT_EQ(row.cols(), 3);
    EXPECT_EQ(row(1, 1), 1.0);
    EXPECT_EQ(row(1, 2), 2.0);
    EXPECT_EQ(row(1, 3), -0.5);
    const TMatrix col = tomatrix(e, 3, false);
    ASSERT_EQ(col.rows(), 3);
    ASSERT_EQ(col.cols(), 1);
    EXPECT_EQ(col(3, 1), -0.5);
    // Row 0 and column 0 may be read although the matrix counts from 1.
    EXPECT_EQ(col(0, 0) + col(0, 1) + col(1, 0), 0.0);
    // Fewer inputs than asked: no matrix; the first two only: fine.
    EXPECT_TRUE(tomatrix(e, 4, false).empty());
    EXPECT_TRUE(tomatrix(e, -1, true).empty());
    EXPECT_EQ(tomatrix(e, 2, false).rows(), 2);
}

TEST(Network, SetInputsGoesWhereTheFormReads) {
    const Telement e = instance({text("0010"), real(2.5), classfeature("a")});
    TNetwork single;
    // Without a hidden layer the inputs go straight into hiddenout, the array the output weights
    // are applied to. Six slots mean five inputs, and the -1 in slot 0 shows that the padding is
    // not written.
    single.hiddenout.assign(6, -1.0);
    ASSERT_TRUE(setinputs(single, 0, e));
    EXPECT_EQ(single.hiddenout, (std::vector<double>{-1.0, 0, 0, 1, 0, 2.5}));

    TNetwork hidden;
    // The array's size sets how many inputs are taken: three slots take the first two of the five,
    // and hiddenout is left for forward to fill.
    hidden.inputs.assign(3, -1.0);
    hidden.hiddenout.assign(3, -1.0);
    ASSERT_TRUE(setinputs(hidden, 1, e));
    EXPECT_EQ(hidden.inputs, (std::vector<double>{-1.0, 0, 0}));
    EXPECT_EQ(hidden.hiddenout, (std::vector<double>{-1.0, -1.0, -1.0}));

    // An instance with fewer inputs than the network takes leaves it as it was.
    TNetwork wide;
    // Seven slots ask for six inputs where the instance has five; the -1 entries show that nothing
    // is written before this is noticed.
    wide.hiddenout.assign(7, -1.0);
    EXPECT_FALSE(setinputs(wide, 0, e));
    EXPECT_EQ(wide.hiddenout, std::vector<double>(7, -1.0));
    EXPECT_FALSE(setinputs(hidden, 2, e));
}

TEST(Network, ForwardWithoutHiddenLayer) {
    TNetwork net;
    net.outweights = {0.0, 0.5, -0.25};
    net.hiddenout = {0.0, 0.0, 0.0};
    ASSERT_TRUE(setinputs(net, 0, inputs({1.0, 2.0})));
    ASSERT_TRUE(forward(net, 0));
    // 0.5*1 - 0.25*2 = 0, and the sigmoid of 0 is exactly 0.5, so no tolerance is needed.
    EXPECT_EQ(net.output, 0.5);
    net.outbias = kLn3;
    ASSERT_TRUE(forward(net, 0));
    EXPECT_NEAR(net.output, 0.75, 1e-15);
    EXPECT_NEAR(*neuronoutput(net, 1), 0.75, 1e-15);
}

TEST(Network, ForwardWithHiddenLayer) {
    // Two inputs (1, 2), two hidden units; the weight of input i to unit j sits
    // at (i-1)*2 + j. Unit 1: 1*1 - 0.5*2 + ln3 = ln3; unit 2: 2*1 - 1*2 - ln3 = -ln3.
    TNetwork net;
    net.hiddenweights = {0.0, 1.0, 2.0, -0.5, -1.0};
    net.hiddenbias = {0.0, kLn3, -kLn3};
    net.outweights = {0.0, 4.0, 2.0};
    net.outbias = -4.0;
    net.inputs = {0.0, 0.0, 0.0};
    net.hiddenout = {0.0, 0.0, 0.0};
    ASSERT_TRUE(setinputs(net, 1, inputs({1.0, 2.0})));
    // A hidden unit is computed from the inputs and its own weights and bias, so it can be asked
    // for before forward has stored anything in hiddenout.
    EXPECT_NEAR(*neuronoutput(net, 2, 1), 0.75, 1e-15);
    EXPECT_NEAR(*neuronoutput(net, 2, 2), 0.25, 1e-15);
    ASSERT_TRUE(forward(net, 1));
    EXPECT_NEAR(net.hiddenout[1], 0.75, 1e-15);
    EXPECT_NEAR(net.hiddenout[2], 0.25, 1e-15);
    // Output: 4*0.75 + 2*0.25 - 4 = -0.5, sigmoid(-0.5) = 1 / (1 + e^0.5).
    EXPECT_NEAR(net.output, 0.37754066879814546, 1e-15);
    // 0.5 is the sigmoid of an empty sum, not this network's output, which is about 0.378.
    EXPECT_EQ(*neuronoutput(net, 7), 0.5);
}

TEST(Network, HiddenLayerWithoutUnitsGivesTheOutputBias) {
    // One input gives H = 0: the output is the same for every instance.
    TNetwork net;
    // Arrays holding only the padding slot are a valid layer of no units, unlike arrays with no
    // slot at all, which forward refuses.
    net.hiddenweights = {0.0};
    net.hiddenbias = {0.0};
    net.outweights = {0.0};
    net.outbias = -kLn3;
    net.inputs = {0.0, 0.0};
    net.hiddenout = {0.0};
    for (const double x : {-5.0, 3.0}) {
        ASSERT_TRUE(setinputs(net, 1, inputs({x})));
        ASSERT_TRUE(forward(net, 1));
        EXPECT_NEAR(net.output, 0.25, 1e-15);
    }
}

TEST(Network, UnfitNetworkIsNotEvaluated) {
    TNetwork good;
    good.hiddenweights = {0.0, 1.0, 2.0, -0.5, -1.0};
    good.hiddenbias = {0.0, 1.0, 1.0};
    good.outweights = {0.0, 4.0, 2.0};
    good.inputs = {0.0, 1.0, 2.0};
    good.hiddenout = {0.0, 0.0, 0.0};
    // A recognisable old output: if a refused forward wrote a result, 0.125 would be gone.
    good.output = 0.125;

    TNetwork noarrays;
    noarrays.output = 0.125;
    TNetwork shortweights = good;
    shortweights.hiddenweights.pop_back();
    TNetwork shortbias = good;
    shortbias.hiddenbias.pop_back();
    TNetwork shorthidden = good;
    shorthidden.hiddenout.pop_back();
    const struct {
        const char* name;
        const TNetwork* net;
        int hiddenlayers;
    } cases[] = {
        {"no arrays, single layer", &noarrays, 0}, {"no arrays, hidden layer", &noarrays, 1},
        {"hidden weights short", &shortweights, 1}, {"hidden biases short", &shortbias, 1},
        {"hidden outputs short", &shorthidden, 1},  {"hidden outputs short, single layer", &shorthidden, 0},
        {"two hidden layers", &good, 2},
    };
    for (const auto& c : cases) {
        TNetwork net = *c.net;
        EXPECT_FALSE(forward(net, c.hiddenlayers)) << c.name;
        EXPECT_EQ(net.output, 0.125) << c.name;
        // The sizes have to be checked before the first hidden unit is stored, or a refused
        // network would be left half updated.
        EXPECT_EQ(net.hiddenout, c.net->hiddenout) << c.name;
    }
    // Unit 1 uses weights 1 and 3, which are both still present; the missing weight 4 belongs to
    // unit 2, yet the whole array must fit before a unit is computed.
    EXPECT_FALSE(neuronoutput(shortweights, 2, 1).has_value());
    EXPECT_FALSE(neuronoutput(good, 2, 3).has_value());
    EXPECT_FALSE(neuronoutput(good, 2, 0).has_value());
    EXPECT_FALSE(neuronoutput(noarrays, 3).has_value());
    // The unaltered network does run, so each refusal of a shortened copy comes from the one array
    // that was cut.
    TNetwork stillgood = good;
    EXPECT_TRUE(forward(stillgood, 1));
}

TEST(Network, CopyTakesTheHiddenLayerOnlyWhenAsked) {
    TNetwork src;
    src.hiddenweights = {0.0, 1.0};
    src.hiddenbias = {0.0, 2.0};
    src.outweights = {0.0, 3.0};
    src.outbias = 4.0;
    src.inputs = {0.0, 5.0};
    src.hiddenout = {0.0, 6.0};
    src.output = 0.7;
    src.netcode = 21;
    TNetwork keep;
    keep.hiddenweights = {9.0};
    keep.hiddenbias = {9.0};
    keep.inputs = {9.0};
    // With no hidden layer, the target's hidden weights, hidden biases and inputs stay as they
    // were. hiddenout is copied all the same, since it holds the inputs in that form.
    copynetwork(keep, src, 0);
    EXPECT_EQ(keep.hiddenweights, std::vector<double>{9.0});
    EXPECT_EQ(keep.hiddenbias, std::vector<double>{9.0});
    EXPECT_EQ(keep.inputs, std::vector<double>{9.0});
    EXPECT_EQ(keep.outweights, src.outweights);
    EXPECT_EQ(keep.hiddenout, src.hiddenout);
    EXPECT_EQ(keep.outbias, 4.0);
    EXPECT_EQ(keep.output, 0.7);
    EXPECT_EQ(keep.netcode, 21);
    TNetwork all;
    copynetwork(all, src, 1);
    EXPECT_EQ(all.hiddenweights, src.hiddenweights);
    EXPECT_EQ(all.hiddenbias, src.hiddenbias);
    EXPECT_EQ(all.inputs, src.inputs);
    EXPECT_EQ(all.outweights, src.outweights);
    EXPECT_EQ(all.netcode, 21);
}

namespace {

// x - m = (1, -2) for the instance (2, 0) under the centre (1, 2); times the
// transform (1 0; 1 1) it gives (-1, -2), and times W = (2, 1) v = -4.
TMatrix halftransform() {
    TMatrix t = zeromatrix(2, 2);
    t(1, 1) = 1.0;
    t(2, 1) = 1.0;
    t(2, 2) = 1.0;
    return t;
}

// The child only points at its parent, so the parent must outlive it; the parent's list of
// children is not touched.
Tnode discriminantchild(Tnode* parent, TMatrix transform) {
    Tnode child;
    child.parent = parent;
    child.op = 'L';
    child.transform = std::move(transform);
    return child;
}

struct Discriminant : ::testing::Test {
    Tnode parent;
    Tnode child = discriminantchild(&parent, halftransform());
    const TMatrix W = column({2.0, 1.0});
    const Telement e = inputs({2.0, 0.0});
    // The centre is read through the child's parent pointer when the test runs, so it can be set,
    // or replaced within a test, after the child has been built.
    void SetUp() override { parent.centre = inputs({1.0, 2.0}); }
};

}  // namespace

// An instance passes when v is at most the threshold: v = -4 passes at -4 and fails at -4.0001.
// The comparison has no tolerance, as v = 0 against -1e-300 shows.
TEST_F(Discriminant, SideByThreshold) {
    const struct {
        const Telement* e;
        double threshold;
        bool expected;
    } cases[] = {
        {&e, -4.0, true}, {&e, -3.0, true}, {&e, -4.0001, false},
        {&parent.centre, 0.0, true}, {&parent.centre, -1e-300, false},  // v = 0 at the centre
    };
    for (const auto& c : cases) EXPECT_EQ(ldatest(*c.e, child, W, c.threshold, 2), c.expected) << c.threshold;
}

TEST_F(Discriminant, OneInputWhitenedCase) {
    // Centre 4, transform 1/sqrt2, discriminant -2 sqrt2: v = -2 (x - 4) against threshold 0.
    parent.centre = inputs({4.0});
    const Tnode one = discriminantchild(&parent, column({1.0 / std::sqrt(2.0)}));
    const TMatrix w = column({-2.0 * std::sqrt(2.0)});
    // x = 1 gives v = 6, above 0; x = 7 gives -6. An empty optional does not equal false, so this
    // also demands a real answer.
    EXPECT_EQ(ldatest(inputs({1.0}), one, w, 0.0, 1), false);
    EXPECT_EQ(ldatest(inputs({7.0}), one, w, 0.0, 1), true);
    EXPECT_EQ(ldatest(inputs({4.0}), one, w, 0.0, 1), true);
}

TEST_F(Discriminant, UntestableBranchGivesNoAnswer) {
    Tnode emptyset;
    emptyset.centre.marked = true;  // the centre of a set without instances
    emptyset.centre.features.resize(5);
    TMatrix nantransform = halftransform();
    // A NaN makes every ordered comparison false, which would look like an instance on the far
    // side of the threshold; the empty result keeps the two apart.
    nantransform(1, 1) = NAN;
    const Tnode orphan = discriminantchild(nullptr, halftransform());
    const Tnode notransform = discriminantchild(&parent, TMatrix());
    const Tnode centreless = discriminantchild(&emptyset, halftransform());
    const Tnode nanchild = discriminantchild(&parent, nantransform);
    // One input where the call asks for two.
    const Telement short1 = inputs({2.0});
    const struct {
        const char* name;
        const Telement& e;
        const Tnode& node;
        TMatrix w;
        double threshold;
    } cases[] = {
        {"no parent", e, orphan, W, 0.0},
        {"no transform", e, notransform, W, 0.0},
        {"no discriminant", e, child, TMatrix(), 0.0},
        {"discriminant of the wrong shape", e, child, column({1.0, 2.0, 3.0}), 0.0},
        {"centre of an empty set", e, centreless, W, 0.0},
        {"instance lacks an input", short1, child, W, 0.0},
        {"v is NaN", e, nanchild, W, 0.0},
        {"threshold is NaN", e, child, W, NAN},
    };
    for (const auto& c : cases) EXPECT_FALSE(ldatest(c.e, c.node, c.w, c.threshold, 2).has_value()) << c.name;
}
