/*
 * Supplies what the hyperplane learners share: scoring and applying a hyperplane, preparing a node
 * for its search, and ending a run. Execute grows the tree through the virtual buildtree and then
 * has it pruned if post-pruning is on; an interactive run also shows and counts it, while a batch
 * run leaves the counting to publishresults. The prune and test sets are z-scored with the
 * training means and deviations before the tree meets them, so those statistics must be ready by
 * then.
 */
#include "learners/multivariate.h"

#include <cmath>
#include <cstddef>

#include "core/data/prepare.h"
#include "core/tree/hyperplanesplit.h"
#include "core/tree/hyperplanescore.h"
#include "core/tree/projection.h"
#include "core/tree/treemeasures.h"
#include "learners/publish.h"
#include "platform/numbertext.h"

namespace varno {
std::optional<std::string> hyperplanerefusal(const TData& data) {
    // Two record entries are kept back for threshold and merit: a record of 120 takes 118 inputs,
    // and 119 are refused.
    if (data.inputcount <= kMosthyperplaneinputs) return std::nullopt;
    return "The dataset " + data.name + " has " + formatint(data.inputcount) +
           " inputs once its nominal features are expanded, more than the " + formatint(kMosthyperplaneinputs) +
           " a hyperplane of a tree file can weigh, so no run was started.";
}

double TMultivariate::hyperplanemerit(const Tnode& node, const Thyperplane& h, int n, int criterion,
                                      double t) const {
    // Reads the node anew at each call; to try many hyperplanes on one node, keep one
    // Thyperplanescore, as the genetic search does.
    return Thyperplanescore(node, n, classesof(node), classweights, static_cast<int>(data.classes.size()), criterion)
        .merit(h, t);
}

double TMultivariate::besthyperplanemerit(const Tnode& node, const Thyperplane& h) {
    return bestthreshold(node, 0, h);
}

void TMultivariate::hyperplanesplit(Tnode& node, const Thyperplane& h) {
    threshold = hyperplaneentry(h, inputs() + 1);
    // Qualified because the member of the same name hides the free function.
    varno::hyperplanesplit(node, h, data);
}

void TMultivariate::equalweights(Thyperplane& h, int m, int n) {
    h.assign(kRecordentries + 1, 0.0);
    // For n = 4 each weight is 0.5, and 4 * 0.25 = 1; n = 0 gives 0.0 rather than a division by
    // zero.
    const double w = n > 0 ? std::sqrt(1.0 / n) : 0.0;
    for (int i = 1; i <= m && i <= static_cast<int>(kRecordentries); ++i) h[static_cast<std::size_t>(i)] = w;
}

void TMultivariate::findhyperplane(Tnode& node, int mode, Thyperplane& h) {
    // Set before cartselect runs, as it clears the flags of the inputs it drops.
    node.used.assign(kRecordentries + 1, false);
    for (int k = 1; k <= inputs() && k <= static_cast<int>(kRecordentries); ++k)
        node.used[static_cast<std::size_t>(k)] = true;
    if (mode == 1) h = cartselect(node);
}

Thyperplane TMultivariate::startnode(Tnode& node) {
    Thyperplane h;
    findhyperplane(node, featureselection, h);
    if (featureselection != 1) equalweights(h, inputs(), inputs());
    return h;
}

void TMultivariate::emptysplitkept(Tnode&) {
    plusmarks_ += "+";
    showstatus(1, plusmarks_);
}

void TMultivariate::prunezscored() {
    if (!postpruning || !pruneset) return;
    applynormalization(*pruneset, data, means, deviations);
    postprune(*trainset);
}

void TMultivariate::zscoretestset() {
    // Both showresults and publishresults come here. A second pass would spoil the data: with mean
    // 10 and deviation 2, 14 becomes 2 and then -4.
    if (testzscored_ || !testset) return;
    applynormalization(*testset, data, means, deviations);
    testzscored_ = true;
}

void TMultivariate::Execute() {
    if (batchmode) {
        buildtree(*trainset);
        prunezscored();
        return;
    }
    initrun();
    buildtree(*trainset);
    showresults();
}

void TMultivariate::showresults() {
    // Pruning comes first so that the tree shown and counted is the pruned one.
    prunezscored();
    showtree();
    showcolumns(data.featurecount);
    zscoretestset();
    showstatus(2, testresulttext(countcorrect(*trainset, *testset), countinstances(*testset)));
    showstatus(0, "");
    showstatus(1, "");
    hideprogress();
    onmain([this] { view().offerlistpopup(); });
}

void TMultivariate::publishresults() {
    const bool saves = featureselection == 0 || featureselection == 1;
    const std::string folder = featureselection == 1 ? "fs" + learnername : learnername;
    const Publishing how{3, saves ? trainset.get() : nullptr, folder, [this] {
                             zscoretestset();
                             std::string nodes = nodefigures(*trainset);
                             // With 4 single-layer and 3 hidden-layer splits, "/4/3" is appended.
                             if (trainset->network.netcode != 0)
                                 nodes += "/" + formatint(countsplitkind(*trainset, false)) + "/" +
                                          formatint(countsplitkind(*trainset, true));
                             return Runfigures{countcorrect(*trainset, *testset), countinstances(*testset),
                                               std::move(nodes)};
                         }};
    varno::publishresults(*this, how);
}

}  // namespace varno
