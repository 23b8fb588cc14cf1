#pragma once
// What differs between the families in the one growth walk of the tree
// learner base (TBasetree::grow): whether a stop request is polled before each
// node, whether the tree's growth is shown and counted (accuracy curves, the
// size text, the placed instances and the progress bar), whether the root
// alone records a curve point, where the memory text goes, and what becomes of
// a split that separates nothing.
#include "core/run/runtype.h"

namespace varno {

// What a learner's split search decided for a node.
enum class Tsplitverdict {
    split,          // the learner's applysplit gives the node its children
    leaf,           // the node stays a leaf; its instances count as placed
    unplacedleaf,   // the node stays a leaf that does not count as placed
};

struct Tgrowthpolicy {
    // When the memory in use is shown.
    enum class Tmemory {
        never,
        atnode,       // with the size text at every node visited
        aftersplit,   // after every split made
    };
    // What becomes of a split after which at most one child holds instances
    // and the node keeps none.
    enum class Temptysplit {
        takeback,     // the instances go back to the node, which becomes a leaf
        keepleaves,   // the split stays, its children stay leaves, unvisited
        grow,         // the children are grown like any others
    };

    bool pollstop = true;
    // Curve points, the size text and curves on an interactive page, the
    // placed instances and the progress bar.
    bool showgrowth = true;
    // The root alone records curve entry 1.
    bool rootcurvepoint = true;
    // The curve copies are counted z-scored with the run's training
    // statistics, as the sets the multivariate trees are grown on.
    bool zscorecurvecopies = false;
    Tmemory memory = Tmemory::atnode;
    int memorypanel = 4;                 // of the page's status bar
    // A batch run shows the memory on its page too, not only in panel 0 of
    // the Batch Runs page.
    bool batchmemoryonpage = false;
    Temptysplit emptysplit = Temptysplit::takeback;

    // The univariate trees: every node shows the size and the memory (in
    // batch runs on the Batch Runs page only), the root records a point, and
    // a split that separates nothing is taken back.
    static Tgrowthpolicy univariate() { return {}; }
    // The multivariate trees: the root records no point, the curve copies are
    // z-scored, the memory goes to panel 3 after each split (in batch runs to
    // the Batch Runs page as well), and a split that leaves a child empty
    // stays with both children leaves.
    static Tgrowthpolicy multivariate() {
        Tgrowthpolicy policy;
        policy.rootcurvepoint = false;
        policy.zscorecurvecopies = true;
        policy.memory = Tmemory::aftersplit;
        policy.memorypanel = 3;
        policy.batchmemoryonpage = true;
        policy.emptysplit = Temptysplit::keepleaves;
        return policy;
    }
    // A tree grown only to be scored (an individual of a genetic search): no
    // stop poll, nothing shown or counted, every split grown.
    static Tgrowthpolicy quiet() {
        Tgrowthpolicy policy;
        policy.pollstop = false;
        policy.showgrowth = false;
        policy.rootcurvepoint = false;
        policy.memory = Tmemory::never;
        policy.emptysplit = Temptysplit::grow;
        return policy;
    }
    // The growth of the family's learners.
    static Tgrowthpolicy of(Tfamily family) {
        return family == Tfamily::multivariate ? multivariate() : univariate();
    }
};

}  // namespace varno
