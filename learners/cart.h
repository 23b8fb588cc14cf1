#pragma once
// The CART learner: a tree of two-way splits, each a linear combination of
// the inputs found by the coordinate search from equal weights, or, with
// feature selection "Cart", from the hyperplane of the backward elimination
// of inputs. A node stays a leaf when it is pure, small under pre-pruning, or
// when the search gains less than 0.0001 over its impurity; a split that
// leaves a child empty stays, marked with a "+" on the page, and neither
// child is grown. With post-pruning the tree is pruned on the z-scored prune
// set.
//
// A run is made with makerun<TCart>(links, featureselection, epsilon), set
// up by the run driver as every multivariate run (one-hot layout, the
// training set z-scored) and started.
#include <cstdint>

#include "learners/multivariate.h"

namespace varno {

class TCart : public TMultivariate {
public:
    TCart(const Runlinks& links, std::int32_t featureselection, double epsilon);

protected:
    // The node's start hyperplane refined by the coordinate search; a leaf,
    // its instances not counted as placed, when either brings no split.
    Tsplitverdict choosesplit(Tnode& node) override;
    // The split by the hyperplane choosesplit found.
    void applysplit(Tnode& node) override;

private:
    Thyperplane chosen_;
};

}  // namespace varno
