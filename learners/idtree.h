#pragma once
// The ID3-style tree learner. At every node it weighs every discrete feature
// (one branch per value) and every continuous feature cut at 1 to Split No
// points, takes the candidate with the lowest merit, splits when that merit
// is below the node's own impurity, and grows the children in turn. A node
// becomes a leaf when it is pure, when it is small under pre-pruning, or when
// no candidate improves on it. With post-pruning the grown tree is pruned on
// the prune set. While the tree grows, the run records the training and test
// accuracy of the tree by its size.
//
// A run is made with makerun<TIdtree>(links), set up by the run driver (its
// dataset, sets and copies, prune set, class weights, options, datasize,
// names and end handler) and then started.
#include <cstddef>
#include <unordered_map>
#include <vector>

#include "core/tree/valuememo.h"
#include "learners/univariate.h"

namespace varno {

class TIdtree : public TUnivariate {
public:
    explicit TIdtree(const Runlinks& links);

    // Grows the subtree below node, the run's training set or a leaf of its
    // tree, through the growth walk of the tree learner base (nodes taken in
    // pre-order; a stop request leaves every node not yet visited unsplit).
    void buildtree(Tnode& node);

protected:
    // An interactive run starts its page's progress and curves, grows, prunes
    // when post-pruning is chosen and shows its results; a batch run grows
    // and prunes.
    void Execute() override;

    // The node's split: the candidate of lowest merit, when that merit is
    // below the node's own impurity.
    Tsplitverdict choosesplit(Tnode& node) override;
    // A discrete choice by discretesplit, a continuous one at its cuts; the
    // node shows the merit of its split as its impurity.
    void applysplit(Tnode& node) override;
    // A leaf shows its own impurity.
    void leafmade(Tnode& node) override;
    // Of a node made by applysplit, the majority counted then.
    int nodemajority(const Tnode& node) override;

private:
    // The best split found at a node: a discrete feature (no cuts) or a
    // continuous one with its bounds as the multi-cut search left them.
    struct Tchoice {
        double merit = 100.0;   // above every impurity, so the start never wins
        int feature = 0;        // 0: no candidate
        int cutcount = 0;       // 0: a discrete split
        std::vector<double> cuts;
    };

    void runinteractive();
    void growandprune();
    // The candidate of lowest merit over every feature; ties keep the first:
    // the lower feature, and within a continuous feature the fewer cuts.
    Tchoice bestsplit(const Tnode& node);
    // Whether a continuous feature of the range of values gets floors under
    // the merits of its choices of at most 1..Split No cuts: where they are
    // proven and worth their cost.
    bool floorable(const Tvaluememo::Tvaluerange& range, int classcount) const;
    // Those floors (see cutfloor.h: blocks, exact and optimal are those of
    // cutmeritfloors).
    std::vector<double> floorsof(const Tkeyhistogram& histogram, std::size_t blocks, std::size_t exact,
                                 bool* optimal = nullptr) const;

    Tchoice chosen_;            // of the node choosesplit decided last
    bool known_ = false;        // the memo knew that node's instances
    std::vector<int> classes_;  // of that node's instances, in its order
    Tvaluememo values_;         // the value lists' numbers of the instances being grown
    // By child of a split, the majority (as TData::majorityclass gives it)
    // counted when the split made it, until the walk asks for it.
    std::unordered_map<const Tnode*, int> majorities_;
};

}  // namespace varno
