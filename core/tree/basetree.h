#pragma once
// What every tree learner's run shares: the two accuracy curves of its page,
// the results of the latest split search, the network under training or
// evaluation, the distinct value texts of the set searched last, and the one
// growth walk. A learner derives from this, fills its page's links and writes
// Execute; it grows its tree with grow(), through the hooks by which it
// chooses and applies a node's split, and the walk does the rest: the stop
// poll, the curve points, the progress, the leaf test and the placed count.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/tree/branchtests.h"
#include "core/tree/classify.h"
#include "core/tree/continuoussplit.h"
#include "core/tree/curve.h"
#include "core/tree/cutsearch.h"
#include "core/tree/growthpolicy.h"
#include "core/data/nodes.h"
#include "core/run/runtype.h"

namespace varno {

// The best choice of 1 to some most cut values of a numeric feature.
struct Tcutpick {
    double merit = 100.0;                // above every impurity: no pick
    int count = 0;                       // cut values; 0 when the values offer no cut
    std::vector<double> cuts;            // bounds: lowest, the cut values, highest
    bool found() const { return count > 0; }
};

class TBasetree : public TRuntype {
public:
    using TRuntype::TRuntype;

    Tcurve trainacc;                     // percent of traincopy classified correctly, by node count
    Tcurve testacc;                      // the same on testcopy
    double threshold = 0.0;              // of the latest threshold search or branch training
    std::vector<double> cuts;            // bounds of the best multi-cut split: lowest, the cuts, highest
    Tcutway cutway = Tcutway::fastest;   // of the multi-cut search; both ways give one result
    bool forest = false;                 // the root's children are separate trees that vote
    TNetwork network;                    // the network under training or evaluation
    std::int32_t hiddenlayers = 0;       // of network: 0 or 1
    std::vector<double> msecurve;        // mean square error per epoch of the latest training
    // valuelists[k], k from 1: the distinct value texts of numeric feature k
    // in the set searched last, in first-seen order; empty for other features.
    std::vector<std::vector<std::string>> valuelists;

    // Start of an interactive tree run: the page's progress bar is shown at
    // 0, then both curves are cleared.
    void initrun();
    // kPoints zeros.
    static void clearcurve(Tcurve& curve);

    // Rebuilds valuelists from the set's instances: per Real or Integer
    // feature of data, the texts of its values as a value list shows them
    // (15 significant digits, or the integer), each text once.
    void collectvalues(const Tnode& set);
    // Rebuilds list k alone, for a caller that searches one feature; the
    // other lists stay as they were.
    void collectvalues(const Tnode& set, int k);

    // The merit of the best choice of m cut values of numeric feature k over
    // the set's instances (after collectvalues(set)); its bounds are left in
    // cuts. 100.0, with cuts as they were, when the values offer no cut.
    double bestcuts(const Tnode& set, int k, int m);
    // The best cuts up to Split No: over m = 1..most cut values of numeric
    // feature k, the choice of lowest merit; ties keep the fewer cuts. List k
    // must be that of the set (collectvalues(set), or (set, k)), so a caller
    // weighing every feature of a node collects them once. cuts is left as it
    // was; a caller splitting on the pick puts its bounds there first.
    Tcutpick bestcutsupto(const Tnode& set, int k, int most) const;
    // The same from the instances' values of feature k (featurevalue, in
    // list order), the value list as numbers (in its order) and the class
    // index of each instance (classesof(set)), which a caller weighing every
    // feature of a node makes once.
    Tcutpick bestcutsupto(int most, std::span<const double> keys, std::span<const double> values,
                          std::span<const int> classes) const;
    // The same from the histogram of the keys of the set's instances with a
    // class, and the value list's entries in ascending order of value with
    // their reaches and list order (Tvaluememo::cuts), so nothing is sorted.
    // A pick whose merit is not below `wanted` is of no use to the caller:
    // then some such pick, or none, is returned. floors, when given, are
    // those of cutmeritfloors for 1..most cuts: a number of cuts whose floor
    // shows it cannot give the pick is not searched.
    Tcutpick bestcutsupto(int most, const Tkeyhistogram& histogram, std::span<const Tcutcandidate> ascending,
                          double wanted = 100.0, std::span<const double> floors = {}) const;
    // Gives the node m + 1 children at the bounds in cuts, which must be
    // those of a search of feature k with m cuts (a caller trying several
    // keeps its best cuts and puts them back first), and moves the node's
    // instances into them; false, changing nothing, when cuts does not hold
    // m + 2 bounds. Without `majorities` the children's majorities are left
    // to the caller.
    bool splitcontinuous(Tnode& node, int k, int m, bool majorities = true) {
        return varno::splitcontinuous(node, k, m, cuts, data, majorities);
    }

    // The merit of the best two-part split of the set along one key per
    // instance: the value of feature k when k > 0, else the projection on the
    // weights over the dataset's input count (core/tree/projection.h). The
    // largest key of the first part of the best split, as a double, is left
    // in threshold, which stays as it was when no boundary exists: the merit
    // is then 0.0 for fewer than two instances and 100.0 when every key is
    // equal.
    double bestthreshold(const Tnode& set, int k, const Thyperplane& weights);
    // bestthreshold along feature k (k > 0).
    double bestfeaturethreshold(const Tnode& set, int k) { return bestthreshold(set, k, {}); }

    // Curve point n: the percent of each copy classified correctly, 0 % for
    // an empty copy. A later point at the same n replaces it.
    void setcurvepoint(int n, int traincorrect, int traincount, int testcorrect, int testcount);
    // Curve point n of the tree of root (with forest, its voting forest),
    // counted on traincopy and testcopy. The copies' marked flags stay as
    // they were, as if fresh copies had been counted.
    void recordcurvepoint(int n, const Tnode& root);

    // The run's trees test their numeric branches by hyperplane projections.
    bool multivariate() const { return family() == Tfamily::multivariate; }

    // Classification and counting with the run's dataset, family and forest
    // flag.
    bool classify(const Tnode& node, const Telement& instance, Tpathlisting* path = nullptr) const {
        return varno::classify(node, instance, data, multivariate(), path);
    }
    int countcorrect(const Tnode& root, Tnode& set) const {
        return varno::countcorrect(root, set, data, forest, multivariate());
    }
    // countcorrect, the set's marked flags left as they were.
    int countcorrectkeepingmarks(const Tnode& root, Tnode& set) const;
    // Reduced-error post-pruning of node's subtree, scoring the whole tree of
    // trainset on pruneset; without a prune set nothing is pruned.
    void postprune(Tnode& node);

    // The growth walk: grows the subtree below from, a node of the tree of
    // root (from is root or one of its leaves), nodes taken in pre-order
    // (each node before its children, the children in order), without
    // recursion. At each node: its majority and purity, its used flags
    // cleared; the stop poll (a stop request leaves every node not yet visited
    // unsplit); the curve point at the tree's node count, the present node
    // counted as a leaf, and the size text; the leaf test (pure, or fewer
    // than datasize * prepruning instances under pre-pruning); then the
    // learner's choosesplit and applysplit. A split that separates nothing
    // is dealt with as the policy says; the children of a split are grown in
    // turn. While the growth is shown, the leaves add their instances to
    // placedcount and move the progress bar.
    void grow(Tnode& root, Tnode& from, const Tgrowthpolicy& policy);
    // The walk over the run's tree, from the root or one of its leaves, as
    // the family grows.
    void grow(Tnode& from) { grow(*trainset, from, Tgrowthpolicy::of(family())); }

    // Through the main thread: the progress bar at placedcount of datasize,
    // kept within 0..100.
    void showprogress();
    // Through the main thread: the progress bar at done of total (the
    // generations of a genetic search), kept within 0..100.
    void showprogress(int done, int total);
    void hideprogress();
    // Through the main thread: the page redraws the curves.
    void redrawcurves();
    // Through the main thread: the page shows msecurve.
    void showmsecurve();
    // Through the main thread: the page's tree view is emptied and shows the
    // tree grown from trainset.
    void showtree();

    // The branch engines on the run's working fields: network and
    // hiddenlayers for a network branch, threshold and the dataset's input
    // count for a discriminant branch. Callers set those fields just before.
    void copynetwork(TNetwork& dst, const TNetwork& src) const { varno::copynetwork(dst, src, hiddenlayers); }
    bool setinputs(const Telement& instance) { return varno::setinputs(network, hiddenlayers, instance); }
    bool forward() { return varno::forward(network, hiddenlayers); }
    std::optional<bool> ldatest(const Telement& instance, const Tnode& child, const TMatrix& W) const {
        return varno::ldatest(instance, child, W, threshold, data.inputcount);
    }

    // The inherited release, then the error curve and the value lists.
    void freesets() override;

protected:
    // The walk's hooks. choosesplit decides for a node that passed the leaf
    // test, keeping what applysplit needs; applysplit gives the node its
    // children, moving its instances into them. Without a split search of
    // its own a learner's every node stays a leaf. leafmade is told of every
    // leaf the walk makes (by the leaf test, a declined search or a split
    // taken back), not of a Tsplitverdict::unplacedleaf; emptysplitkept of a
    // split that separates nothing and stays (Temptysplit::keepleaves).
    virtual Tsplitverdict choosesplit(Tnode&) { return Tsplitverdict::leaf; }
    virtual void applysplit(Tnode&) {}
    virtual void leafmade(Tnode&) {}
    virtual void emptysplitkept(Tnode&) {}
    // The node's majority class times 10, plus 1 when it holds more than one
    // class, as TData::majorityclass gives it; the walk asks at each node. A
    // learner that knows it already may say so.
    virtual int nodemajority(const Tnode& node) { return data.majorityclass(node); }

private:
    class Tgrowthwalk;
    // The search behind bestcuts and bestcutsupto, after collectvalues(set).
    Tcutsearch cutsearch(const Tnode& set, int k, int most) const;
};

}  // namespace varno
