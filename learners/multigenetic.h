#pragma once
// The genetic search of hyperplanes: a tree of two-way hyperplane splits
// like CART's, each node's hyperplane found by a small genetic search. A
// population of Population Size coefficient vectors (coefficients and
// threshold) is drawn afresh at every node and evolves for Run Size
// generations of crossover, a step of one coefficient and the removal of
// one coefficient (learners/hyperplaneoperators.h), each followed by the
// evaluation of the new individuals and a sort. The best individual splits
// the node whatever its merit; a split that leaves a child empty stays with
// both children leaves, so identical inputs of different classes are not
// split again for ever. With post-pruning the tree is pruned on the
// z-scored prune set.
//
// A run is made with makerun<TMultigenetic>(links, runsize, populationsize),
// set up by the run driver as every multivariate run and started.
#include <cstdint>
#include <optional>

#include "core/tree/hyperplanescore.h"
#include "learners/draw.h"
#include "learners/multivariate.h"
#include "learners/weightpopulation.h"

namespace varno {

class TMultigenetic : public TMultivariate {
public:
    // Run Size (generations per node, 1 to 500) and Population Size (4 to
    // 120); invalid_argument outside those ranges.
    TMultigenetic(const Runlinks& links, int runsize, int populationsize);

    const std::int32_t runsize;
    const std::int32_t populationsize;
    // The search at the node grown last.
    Tweightpopulation population;

    // Grows the subtree below node through the growth walk, the memory in
    // use shown at every node.
    void buildtree(Tnode& node) override;
    // The search at one node: a new population, Run Size generations, and
    // the best individual's hyperplane with its merit at n + 2. None when the
    // run is asked to stop before a generation: a long search does not hold
    // up a stop until the next node.
    std::optional<Thyperplane> searchhyperplane(const Tnode& node);
    // The merit of individuals 1..P (first) or Q+1..P at their own
    // thresholds, on the node the score was made of.
    void evaluate(const Thyperplanescore& score, bool first);

protected:
    // The node's inputs marked used, then the search; its best hyperplane
    // always splits the node, which uses exactly the inputs whose
    // coefficients are not 0.0. A stopped search leaves the node a leaf.
    Tsplitverdict choosesplit(Tnode& node) override;
    void applysplit(Tnode& node) override;
    // This learner's page marks no split that left a child empty.
    void emptysplitkept(Tnode&) override {}

private:
    Tdraw draws() { return drawsof(random()); }

    Thyperplane chosen_;
};

}  // namespace varno
