#pragma once
// The network tree: every internal node sends its instances to two children
// by a small network with one output neuron, the first child taking those
// whose output is at most 0.5. At a node the classes are divided into two
// groups by the run's class-selection method and the network is trained by
// online back-propagation, with momentum and a decaying rate, to give 1.0 for
// the first group and 0.0 for the second; the node is split when the network
// the method kept sends instances to both sides. The network has no hidden
// layer ("Uni"), one hidden layer of half as many units as inputs ("Multi"),
// or the better of both at each node by a 5x2 cross-validated F test on the
// split impurity ("Uni+Multi(f)") or a 30-fold paired t test on the error
// rate ("Uni+Multi(t)").
//
// A run is made with makerun<TNeural>(links, classselection, layered,
// runsize, learningrate), set up by the run driver as every multivariate run
// and started.
#include <cstdint>
#include <vector>

#include "learners/classbased.h"
#include "learners/multivariate.h"

namespace varno {

// The network types of the "Layered" option.
enum Tlayered : std::int32_t { Uni = 0, Multi = 1, Unimultif = 2, Unimultit = 3 };

// The factor by which the training rate falls from one epoch to the next:
// 0.0001 ^ (1 / runsize), so the last of runsize epochs trains with 0.0001 ^
// ((runsize - 1) / runsize) times the first epoch's rate.
double decayfactor(std::int32_t runsize);

class TNeural : public TMultivariate, public TClassbased {
public:
    // Refused (invalid_argument, saying why) for a class selection or network
    // type outside the lists, a run size below 1, or a learning rate that is
    // not a positive number.
    TNeural(const Runlinks& links, std::int32_t classselection, std::int32_t layered, std::int32_t runsize,
            double learningrate);

    std::int32_t runsize = 100;      // epochs of every training
    std::int32_t layered = Uni;
    double learningrate = 0.0;
    bool splitvalid = false;         // the latest evaluation found instances on both sides

    // The latest fit: its network, whether it divides the fitted set, its type.
    TNetwork bestnetwork;
    bool bestvalid = false;
    std::int32_t besttype = 0;
    // The latest evaluation.
    double sumsqerror = 0.0;
    std::int32_t errorcount = 0;
    double meansqerror = 0.0;

    // Grows the subtree below node through the growth walk, the root marked
    // as the root of a network tree.
    void buildtree(Tnode& node) override;

    // The arrays of the working network sized for hiddenlayers over the
    // dataset's inputs.
    void sizenetwork();
    // The classes of the set marked (present ones unplaced) and fresh weights
    // drawn for hiddenlayers.
    void initnetwork(const Tnode& set);
    // runsize epochs of training on the set's instances with the current
    // class sides, each epoch measured first into both error curves.
    void trainnetwork(Tnode& set);
    // The working network on the set: per-side class counts, splitvalid,
    // meansqerror and the page's status panels 1 to 3.
    void splitcounts(const Tnode& set);
    // The impurity of the two sides, each weighted by its instance count.
    double splitimpurity(const Tnode& set);
    // The fraction of the set's instances at the given positions (from 0) on
    // the low side.
    double sidefraction(const Tnode& set, const std::vector<int>& positions);
    // The share of the set's instances of placed classes that the working
    // network puts on the side of the other group; 0.0 when none is placed.
    double errorrate(const Tnode& set);
    // A network of hiddenlayers fitted to the set by the class-selection
    // method into bestnetwork, bestvalid and besttype.
    void fitnode(Tnode& set);
    // besttype chosen by the F test, the node keeping its figures.
    void ftest(Tnode& node);
    // besttype chosen by the t test.
    void ttest(Tnode& node);
    // The node's instances moved into two children by the working network.
    void splitnode(Tnode& node, std::int32_t type);

    // The working network's output for the instance: at most 0.5 is the low
    // side, the first child's. Throws logic_error for an instance without the
    // network's inputs.
    double output(const Telement& instance);

    // Refused (invalid_argument) for a dataset without inputs.
    void checksetup() const override;

protected:
    // The network type of the node, then the fit; a leaf, its instances not
    // counted as placed, when the fitted network leaves a side empty.
    Tsplitverdict choosesplit(Tnode& node) override;
    // The two children of the fitted network.
    void applysplit(Tnode& node) override;

    const TData& groupingdata() const override { return data; }
    TRandom& groupingrandom() override { return random(); }
    // A fit once begun is finished; a stop ends the growth at the next node.
    bool groupingstopped() const override { return false; }
    double groupingimpurity(const Tnode& node) const override { return nodeimpurity(node, partitionmerit); }
    bool traingrouping(const Tnode& node) override;
    double groupingmerit(const Tnode& node) override { return splitimpurity(node); }
    double firstfraction(const Tnode& node, const std::vector<int>& positions) override {
        return sidefraction(node, positions);
    }
    void keeptraining() override { copynetwork(chosen_, network); }

private:
    // The target of class c (an index, -1 for none) by its side: 1.0 for the
    // first group, 0.0 for the second; none for an unplaced class or an
    // instance of no class.
    bool target(int c, double& t) const;
    // splitcounts with the set's class indexes (classesof) given.
    void evaluate(const Tnode& set, const std::vector<int>& classes);
    // The side of every instance of the set: true for the low side.
    std::vector<bool> lowsides(const Tnode& set);

    TNetwork chosen_;          // the network the class selection kept
    Tnode* fitted_ = nullptr;  // the set being fitted, whose curve the trainings write
};

}  // namespace varno
