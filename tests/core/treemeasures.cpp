/*
 * Checks the functions that measure a tree and those that decide which branch an instance belongs
 * to. The trees are built by hand, each child linked to its parent, and the instances are short
 * feature lists counted from 1. Plain branch conditions go through testnode, which lets
 * discriminant and network branches pass; admits is what evaluates those, and testpath applies the
 * conditions from a node up to the root. Bad texts, missing features and incomplete matrices or
 * networks are expected to refuse the instance.
 */
#include "core/tree/treemeasures.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace varno {
namespace {

// The returned reference stays valid while more children are added, because the list holds
// pointers and not the nodes themselves. The parent must stay where it is, as the child keeps its
// address.
Tnode& addchild(Tnode& parent, std::string label, char op = ' ', std::string value = "", int feature = 0) {
    parent.children.push_back(std::make_unique<Tnode>(std::move(label), std::move(value), op, &parent, feature));
    return *parent.children.back();
}

Tfeature real(double v) { return {Real, "r", v, 0}; }
// The real field stays 0.0, so code that read it for an integer feature would give wrong answers
// in the cases below.
Tfeature integer(int v) { return {Integer, "i", 0.0, v}; }
Tfeature text(std::string t, Tfeaturekind kind = String) { return {kind, std::move(t), 0.0, 0}; }

// An instance with the given features from index 1.
Telement instance(std::vector<Tfeature> features) {
    // Entry 0 is a filler, which lets feature numbers serve directly as indexes.
    Telement e;
    e.features.push_back(Tfeature{});
    for (auto& f : features) e.features.push_back(std::move(f));
    return e;
}

TEST(Treemeasures, CountsDepthAndLevels) {
    Tnode single("All", "", ' ', nullptr, 0);
    EXPECT_EQ(countnodes(single, false), 1);
    EXPECT_EQ(countnodes(single, true), 1);
    EXPECT_EQ(treedepth(single), 1);
    EXPECT_EQ(countatlevel(single, 1), 1);
    EXPECT_EQ(countatlevel(single, 2), 0);
    EXPECT_EQ(nodeatlevel(single, 1, 1), &single);
    EXPECT_EQ(nodeatlevel(single, 1, 2), nullptr);

    // root: A (A1, A2 (A21)), B, C (C1)
    Tnode root("All", "", ' ', nullptr, 0);
    Tnode& a = addchild(root, "A");
    Tnode& a1 = addchild(a, "A1");
    Tnode& a2 = addchild(a, "A2");
    Tnode& a21 = addchild(a2, "A21");
    Tnode& b = addchild(root, "B");
    Tnode& c = addchild(root, "C");
    Tnode& c1 = addchild(c, "C1");
    EXPECT_EQ(countnodes(root, false), 8);
    // With true only the leaves count: A1, A21, B and C1.
    EXPECT_EQ(countnodes(root, true), 4);
    EXPECT_EQ(countnodes(a, false), 4);
    EXPECT_EQ(treedepth(root), 4);
    EXPECT_EQ(treedepth(c), 2);

    // Positions run from left to right across the whole level and not per parent, so C1 is third
    // on level 3 although it is the only child of C.
    const std::vector<std::vector<const Tnode*>> levels = {{&root}, {&a, &b, &c}, {&a1, &a2, &c1}, {&a21}};
    for (std::size_t l = 0; l < levels.size(); ++l) {
        const int level = static_cast<int>(l) + 1;
        EXPECT_EQ(countatlevel(root, level), static_cast<int>(levels[l].size())) << level;
        for (std::size_t k = 0; k < levels[l].size(); ++k)
            EXPECT_EQ(nodeatlevel(root, level, static_cast<int>(k) + 1), levels[l][k]) << level << " " << k + 1;
        EXPECT_EQ(nodeatlevel(root, level, static_cast<int>(levels[l].size()) + 1), nullptr) << level;
    }
    // A level or position outside the tree, 0 included, gives a count of 0 or a null pointer.
    EXPECT_EQ(countatlevel(root, 5), 0);
    EXPECT_EQ(countatlevel(root, 0), 0);
    EXPECT_EQ(nodeatlevel(root, 5, 1), nullptr);
    EXPECT_EQ(nodeatlevel(root, 2, 0), nullptr);
    EXPECT_EQ(nodeatlevel(root, 0, 1), nullptr);
}

TEST(Treemeasures, CountsNetworkBranchesByKind) {
    Tnode root("All", "", ' ', nullptr, 0);
    // Root split by a hidden-layer network (codes 20, 21), both its children
    // by single-layer ones; R's split has one child RL only, and below it two
    // more nodes with one child each, which are counted and followed.
    Tnode& left = addchild(root, "L", 'N');
    // The code on a child describes the split of its parent, so this one and its sibling's make
    // the root a hidden-layer split. The tens digit tells the kind of network and the last digit
    // the side.
    left.network.netcode = 20;
    Tnode& right = addchild(root, "R", 'N');
    right.network.netcode = 21;
    addchild(left, "LL", 'N').network.netcode = 10;
    addchild(left, "LR", 'N').network.netcode = 11;
    Tnode& only = addchild(right, "RL", 'N');
    only.network.netcode = 10;
    Tnode& deep = addchild(only, "RLL", 'N');
    deep.network.netcode = 20;
    addchild(deep, "RLLL", 'N').network.netcode = 21;
    EXPECT_EQ(countsplitkind(root, true), 3);   // root, RL, RLL
    EXPECT_EQ(countsplitkind(root, false), 2);  // L, R
    EXPECT_EQ(countsplitkind(deep, true), 1);
    Tnode leaf("All", "", ' ', nullptr, 0);
    EXPECT_EQ(countsplitkind(leaf, true), 0);
    EXPECT_EQ(countsplitkind(leaf, false), 0);
}

TEST(Treemeasures, UnivariateBranchConditions) {
    Tnode root("All", "", ' ', nullptr, 0);
    // An interval leaves out its lower end and includes its upper one: below, 1.0 is refused and
    // 4.0 admitted.
    Tnode& interval = addchild(root, "F1 in (1,4]", '!', "1", 1);
    interval.value2 = "4";
    Tnode& below = addchild(root, "F1<2.5", '<', "2.5", 1);
    // The test goes by the operator and the value, not by the label. '<' admits 2.5 itself and '>'
    // does not, so the two branches never both take an instance.
    Tnode& above = addchild(root, "F1>=2.5", '>', "2.5", 1);
    Tnode& red = addchild(root, "F2=red", '=', "red", 2);
    Tnode& unparsable = addchild(root, "bad", '<', "2.5x", 1);
    Tnode& badhigh = addchild(root, "bad2", '!', "1", 1);
    badhigh.value2 = "";
    // A comma is read as a decimal point, so this is the threshold 2.5, whereas the trailing
    // letter in "2.5x" makes a text unusable.
    Tnode& comma = addchild(root, "comma", '<', "2,5", 1);
    Tnode& missingfeature = addchild(root, "F9<1", '<', "1", 9);
    Tnode& missingtext = addchild(root, "F9=red", '=', "red", 9);
    // Entry 0 exists in the instance but is no feature, so the number has to be refused and not
    // just looked up.
    Tnode& zerofeature = addchild(root, "F0=red", '=', "red", 0);
    Tnode& network = addchild(root, "net", 'N');
    Tnode& lda = addchild(root, "lda", 'L');

    struct Case {
        const Tnode* node;
        Tfeature f1;
        const char* f2;
        bool admitted;
    };
    // Text never passes an order test, even when it reads as a number such as "2". Equality on
    // text is exact in case and spaces. The last three nodes have no plain condition of their own
    // and admit the instance.
    const Case cases[] = {
        {&interval, real(4.0), "x", true},       {&interval, real(1.5), "x", true},
        {&interval, real(1.0), "x", false},      {&interval, real(4.0001), "x", false},
        {&interval, integer(4), "x", true},      {&interval, integer(1), "x", false},
        {&below, real(2.5), "x", true},          {&below, real(2.50001), "x", false},
        {&below, integer(2), "x", true},         {&above, real(2.5), "x", false},
        {&above, real(2.50001), "x", true},      {&above, integer(3), "x", true},
        {&below, text("2"), "x", false},         {&above, text("2"), "x", false},
        {&below, text("?", ClassDef), "x", false}, {&red, real(0), "red", true},
        {&red, real(0), "Red", false},           {&red, real(0), "red ", false},
        {&unparsable, real(0), "x", false},      {&badhigh, real(2), "x", false},
        {&comma, real(2.5), "x", true},          {&missingfeature, real(0), "x", false},
        {&missingtext, real(0), "red", false},   {&zerofeature, real(0), "red", false},
        {&root, real(0), "x", true},             {&network, real(0), "x", true},
        {&lda, real(0), "x", true},
    };
    for (const Case& c : cases) {
        const Telement e = instance({c.f1, text(c.f2)});
        EXPECT_EQ(testnode(*c.node, e, false, 2), c.admitted) << c.node->label << " " << c.f1.realvalue << " " << c.f2;
    }

    // A changed value text is read again.
    below.value = "3";
    EXPECT_TRUE(testnode(below, instance({real(2.9), text("x")}), false, 2));
}

TEST(Treemeasures, HyperplaneBranchConditions) {
    // Inputs of the instance: 2.0 (feature 1), the class left out, 3.0 (feature 3).
    const Telement e = instance({real(2.0), text("c1", ClassDef), real(3.0)});
    Tnode root("All", "", ' ', nullptr, 0);
    // 1.0 * 2.0 + 0.5 * 3.0 = 3.5 against the threshold at entry n + 1.
    const Thyperplane plane = {0.0, 1.0, 0.5, 3.5, -1.0};
    // The value "99" is a decoy. Were it used as the threshold, this branch would still admit the
    // instance once entry 3 drops to 3.4, and the second pair of checks would fail.
    Tnode& below = addchild(root, "below", '<', "99", 0);
    below.weights = plane;
    Tnode& above = addchild(root, "above", '>', "99", 0);
    above.weights = plane;
    EXPECT_TRUE(testnode(below, e, true, 2));
    EXPECT_FALSE(testnode(above, e, true, 2));
    below.weights[3] = 3.4;
    above.weights[3] = 3.4;
    EXPECT_FALSE(testnode(below, e, true, 2));
    EXPECT_TRUE(testnode(above, e, true, 2));
    // The interval of a projection is read from the value texts.
    Tnode& interval = addchild(root, "interval", '!', "3", 0);
    // The interval is (3, 3.5], and 3.5 sits on its included end.
    interval.value2 = "3.5";
    interval.weights = plane;
    EXPECT_TRUE(testnode(interval, e, true, 2));
    // A hyperplane shorter than its inputs reads its missing entries as zero.
    Tnode& shortplane = addchild(root, "short", '<', "", 0);
    shortplane.weights = {0.0, 1.0};
    EXPECT_FALSE(testnode(shortplane, e, true, 2));   // 2.0 <= 0.0
}

TEST(Treemeasures, DiscriminantBranches) {
    // v = (x - centre)' * transform * W = ((2, 5) - (1, 1)) * I * (1, 1)' = 5.
    Tnode parent("All", "", ' ', nullptr, 0);
    // The centre belongs to the parent, while the matrices and the threshold belong to each child.
    // The class entry is no input and is skipped.
    parent.centre = instance({real(1.0), real(1.0), text("c", ClassDef)});
    TMatrix transform(2, 2);
    transform(1, 1) = 1.0;
    transform(2, 2) = 1.0;
    TMatrix w(2, 1);
    w(1, 1) = 1.0;
    w(2, 1) = 1.0;
    // The side is stored as the child's feature number. Without the written return type the lambda
    // would return by value and not refer to the node in the tree.
    const auto branch = [&](const char* threshold, int side) -> Tnode& {
        Tnode& child = addchild(parent, "lda", 'L', threshold, side);
        child.transform = transform;
        child.discriminant = w;
        return child;
    };
    Tnode& at0 = branch("5", 0);
    Tnode& at1 = branch("5", 1);
    Tnode& under0 = branch("4.9", 0);
    Tnode& under1 = branch("4.9", 1);
    Tnode& unparsable = branch("five", 0);
    Tnode& side2 = branch("5", 2);
    Tnode& nodiscriminant = branch("5", 0);
    nodiscriminant.discriminant = TMatrix();
    Tnode& notransform = branch("5", 0);
    notransform.transform = TMatrix();

    const Telement e = instance({real(2.0), real(5.0), text("c", ClassDef)});
    // Side 0 takes v up to and including the threshold, side 1 takes v above it. With v = 5, a
    // threshold of 5 admits side 0 and one of 4.9 admits side 1. Any other side admits nobody.
    const std::pair<const Tnode*, bool> cases[] = {
        {&at0, true},          {&at1, false},          {&under0, false},     {&under1, true},
        {&unparsable, false},  {&side2, false},        {&nodiscriminant, false}, {&notransform, false},
    };
    for (const auto& [node, admitted] : cases) {
        EXPECT_EQ(admits(*node, e, true, 2), admitted) << node->value << " side " << node->feature;
        EXPECT_TRUE(testnode(*node, e, true, 2));   // the plain branch test leaves these to classification
    }
    // Without its parent's centre, or without a parent, nobody is admitted.
    const Telement fewer = instance({real(2.0)});
    EXPECT_FALSE(admits(at0, fewer, true, 2));
    parent.centre = Telement{};
    EXPECT_FALSE(admits(at0, e, true, 2));
    // Both sides refuse. If missing data merely counted as some value of v, one of them would
    // admit the instance.
    EXPECT_FALSE(admits(at1, e, true, 2));
    Tnode orphan("lda", "5", 'L', nullptr, 0);
    orphan.transform = transform;
    orphan.discriminant = w;
    EXPECT_FALSE(admits(orphan, e, true, 2));
}

TEST(Treemeasures, NetworkBranches) {
    const Telement e = instance({real(1.0), real(2.0), text("c", ClassDef)});
    Tnode parent("All", "", ' ', nullptr, 0);
    // Without a hidden layer: 0.5 * 1.0 - 0.25 * 2.0 + bias.
    const auto single = [&](int side, double bias) -> Tnode& {
        Tnode& child = addchild(parent, "net", 'N');
        child.network.outweights = {0.0, 0.5, -0.25};
        child.network.hiddenout = {0.0, 0.0, 0.0};
        child.network.outbias = bias;
        child.network.netcode = 10 + side;
        return child;
    };
    // One hidden unit: sigmoid(1.0 - 2.0) = 0.2689; output sigmoid(0.2689 + bias).
    const auto hidden = [&](int side, double bias) -> Tnode& {
        Tnode& child = addchild(parent, "net", 'N');
        child.network.hiddenweights = {0.0, 1.0, -1.0};
        child.network.hiddenbias = {0.0, 0.0};
        child.network.inputs = {0.0, 0.0, 0.0};
        child.network.outweights = {0.0, 1.0};
        child.network.hiddenout = {0.0, 0.0};
        child.network.outbias = bias;
        child.network.netcode = 20 + side;
        return child;
    };
    // The code is a valid one, but there are no weights to compute with.
    Tnode& empty = addchild(parent, "net", 'N');
    empty.network.netcode = 21;
    // With its own code this node would admit the instance, as the first case shows, so only the
    // changed code can cause the refusal. The same holds for the next node, whose code names side
    // 2.
    Tnode& badkind = single(0, 0.0);
    badkind.network.netcode = 30;
    Tnode& badside = single(0, 0.0);
    badside.network.netcode = 12;

    // Side 0 takes outputs up to and including 0.5, side 1 those above. For the hidden unit a bias
    // of -0.6 gives sigmoid(-0.331) = 0.418, and a bias of 0 gives sigmoid(0.2689) = 0.567.
    const std::pair<const Tnode*, bool> cases[] = {
        {&single(0, 0.0), true},   {&single(1, 0.0), false},  // output exactly 0.5
        {&single(0, 0.1), false},  {&single(1, 0.1), true},
        {&hidden(0, -0.6), true},  {&hidden(1, -0.6), false},
        {&hidden(0, 0.0), false},  {&hidden(1, 0.0), true},
        {&empty, false},           {&badkind, false},         {&badside, false},
    };
    for (const auto& [node, admitted] : cases) {
        EXPECT_EQ(admits(*node, e, true, 2), admitted) << node->network.netcode << " " << node->network.outbias;
        EXPECT_EQ(node->network.output, 0.0);   // the tree's own network is left as it was
    }
    // An instance with fewer inputs than the network takes.
    EXPECT_FALSE(admits(single(0, 0.0), instance({real(1.0)}), true, 2));
}

TEST(Treemeasures, PathsAndRanges) {
    Tnode root("All", "", ' ', nullptr, 0);
    root.instances.push_back(instance({real(3.0)}));
    root.instances.push_back(instance({integer(-1)}));
    root.instances.push_back(instance({text("?")}));
    root.instances.push_back(instance({real(2.0)}));
    // This node holds no instances itself, so the ones below it are found only by a search that
    // goes down the whole subtree.
    Tnode& low = addchild(root, "F1<2", '<', "2", 1);
    Tnode& lower = addchild(low, "F1<0", '<', "0", 1);
    lower.instances.push_back(instance({real(-5.0)}));
    lower.instances.push_back(instance({integer(7)}));

    const Telement e = instance({real(-3.0)});
    const Telement f = instance({real(1.0)});
    // The root has no condition, so even a text that no order test would take passes.
    EXPECT_TRUE(testpath(root, instance({text("anything")}), false, 1));
    EXPECT_TRUE(testpath(lower, e, false, 1));
    // 1.0 meets the condition of the upper node but not that of this one, and the path needs both.
    EXPECT_FALSE(testpath(lower, f, false, 1));
    EXPECT_TRUE(testpath(low, f, false, 1));

    // The flag chooses between the node's own instances and its whole subtree. Here -1 comes from
    // an integer feature, and the subtree adds -5 and 7.
    EXPECT_EQ(minvalue(root, 1, false, 1000000.0), -1.0);
    EXPECT_EQ(minvalue(root, 1, true, 1000000.0), -5.0);
    EXPECT_EQ(maxvalue(root, 1, false, -1000000.0), 3.0);
    EXPECT_EQ(maxvalue(root, 1, true, -1000000.0), 7.0);
    // The last argument is where the search starts, so the result never lies above it for the
    // minimum. The lowest value held is -5, yet -10 comes back.
    EXPECT_EQ(minvalue(root, 1, true, -10.0), -10.0);
    EXPECT_EQ(maxvalue(root, 5, true, 0.5), 0.5);   // a feature no instance holds
}

}  // namespace
}  // namespace varno
