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
#include "learners/univariate.h"

namespace varno {

class TIdtree : public TUnivariate {
public:
    explicit TIdtree(const Runlinks& links);

    // Grows the subtree below node, the run's training set or a leaf of its
    // tree, nodes taken in pre-order (each node before its children, the
    // children in order). A stop request leaves every node not yet visited
    // unsplit.
    void buildtree(Tnode& node);

protected:
    // An interactive run starts its page's progress and curves, grows, prunes
    // when post-pruning is chosen and shows its results; a batch run grows
    // and prunes.
    void Execute() override;

private:
    struct Tchoice;

    void runinteractive();
    void growandprune();
    // The candidate of lowest merit over every feature; ties keep the first:
    // the lower feature, and within a continuous feature the fewer cuts.
    Tchoice bestsplit(const Tnode& node);
    void makeleaf(Tnode& node, double impurity);
    // The curves, the size of the tree and the memory in use, on the page (or
    // the memory on the batch page).
    void reportgrowth(int nodes, int leaves);
};

}  // namespace varno
