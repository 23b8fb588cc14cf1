/*
 * Grows a tree whose nodes divide their instances by a small trained network. At each node
 * choosesplit settles the network type and has fitnode train on the whole node; applysplit then
 * reloads the result and moves the instances into two children. The working network, hiddenlayers
 * and besttype are shared by all these steps and overwritten by each fit, so applysplit depends on
 * the choosesplit call for the same node coming just before it.
 */
#include "learners/neural.h"

#include <cmath>
#include <cstddef>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "platform/numbertext.h"

namespace varno {
namespace {

std::size_t at(int i) { return static_cast<std::size_t>(i); }

// The network tree shows its memory in use at every node, in panel 4 of its
// page (panel 3 holds the mean square error); a batch run shows it on the
// Batch Runs page as well.
Tgrowthpolicy neuralgrowth() {
    Tgrowthpolicy policy = Tgrowthpolicy::multivariate();
    policy.memory = Tgrowthpolicy::Tmemory::atnode;
    policy.memorypanel = 4;
    return policy;
}

}  // namespace

TNeural::TNeural(const Runlinks& links, std::int32_t classselection, std::int32_t layered, std::int32_t runsize,
                 double learningrate)
    : TMultivariate(links) {
    learnername = "Neural";
    forest = false;
    this->classselection = classselection;
    this->layered = layered;
    this->runsize = runsize;
    this->learningrate = learningrate;
    if (const auto refusal = classselectionrefusal(classselection)) throw std::invalid_argument(*refusal);
    if (layered < Uni || layered > Unimultit)
        throw std::invalid_argument("the network type " + formatint(layered) + " is none of the types 0 to 3");
    if (runsize < 1) throw std::invalid_argument("the run size " + formatint(runsize) + " is below 1 epoch");
    // Written as a negated comparison so that NaN is refused too; isfinite refuses infinity.
    if (!(learningrate > 0.0) || !std::isfinite(learningrate))
        throw std::invalid_argument("the learning rate " + formatgeneral(learningrate, 15) +
                                    " is not a positive number");
}

void TNeural::checksetup() const {
    if (data.inputcount < 1)
        throw std::invalid_argument("the dataset " + data.name + " has no inputs for a branch network");
}

void TNeural::buildtree(Tnode& node) {
    // The root's code marks the tree as a network tree when it is published.
    if (node.network.netcode == 0) node.network.netcode = 1;
    grow(*trainset, node, neuralgrowth());
}

Tsplitverdict TNeural::choosesplit(Tnode& node) {
    startnode(node);
    if (layered == Uni || layered == Multi)
        besttype = layered;
    else if (layered == Unimultif)
        ftest(node);
    else
        ttest(node);
    hiddenlayers = besttype;
    // Fits the whole node anew, replacing the networks that the tests fitted on parts of it.
    fitnode(node);
    return bestvalid ? Tsplitverdict::split : Tsplitverdict::unplacedleaf;
}

void TNeural::applysplit(Tnode& node) {
    hiddenlayers = besttype;
    copynetwork(network, bestnetwork);
    // splitnode derives the children's codes from this one: 2 becomes 20 for the low child and 21
    // for the high one.
    network.netcode = besttype == 0 ? 1 : 2;
    splitnode(node, besttype);
}

bool TNeural::traingrouping(const Tnode&) {
    // Trains through fitted_ because trainnetwork writes the set's error curve and the parameter
    // is const. This works only while fitnode is running.
    trainnetwork(*fitted_);
    return true;
}

void TNeural::fitnode(Tnode& set) {
    fitted_ = &set;
    set.msecurve.resize(at(runsize) + 1);
    msecurve.assign(at(runsize) + 1, 0.0);
    sizenetwork();
    initnetwork(set);
    // The untrained network stands as the choice until keeptraining replaces it, so chosen_
    // matches this fit's sizes even if no training is kept.
    copynetwork(chosen_, network);
    choosegrouping(set);
    // The last training tried need not be the one kept, so the kept network is restored before
    // splitcounts sets splitvalid from it.
    copynetwork(network, chosen_);
    splitcounts(set);
    copynetwork(bestnetwork, network);
    bestvalid = splitvalid;
    besttype = hiddenlayers;
    fitted_ = nullptr;
}

void TNeural::splitnode(Tnode& node, std::int32_t type) {
    const std::string label = "Network" + formatint(type);
    std::vector<Telement> low, high;
    // Each instance moves to exactly one child in its old order, and the node keeps none. The low
    // list must become the first child, since the loop below uses the position as the side.
    for (Telement& e : node.instances) (output(e) <= 0.5 ? low : high).push_back(std::move(e));
    node.instances.clear();
    node.children.push_back(newnode(label, "", 'N', &node, std::move(low), 0));
    node.children.push_back(newnode(label, "", 'N', &node, std::move(high), 0));
    for (std::size_t side = 0; side < 2; ++side) {
        Tnode& child = *node.children[side];
        copynetwork(child.network, network);
        child.network.netcode = child.network.netcode * 10 + static_cast<std::int32_t>(side);
        // Drops the last digit, which severalclasses tests: a result of 37 leaves 3.
        child.majority = data.majorityclass(child) / 10;
    }
}

}  // namespace varno
