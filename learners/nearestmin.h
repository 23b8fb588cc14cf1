#pragma once
// The nearest-mean classifier, the one learner that grows no tree. It
// z-scores the training and test sets with the training set's statistics,
// gathers each class's training instances under a class node, takes the mean
// instance of each class, and assigns every instance to the class whose mean
// is nearest (the squared distance of core/nodes.h; ties go to the lower
// class).
//
// The run driver makes it with makerun<TNearestmin>(links), sets it up like
// every run (its dataset definition, sets and copies, options, names and
// numbers; the prune set and class weights go unused) without z-scoring,
// attaches the end handler of every run (TRuntype::runterminate), and starts
// it.
#include <string>
#include <vector>

#include "core/data/nodes.h"
#include "core/run/runtype.h"

namespace varno {

class TNearestmin : public TRuntype {
public:
    explicit TNearestmin(const Runlinks& links);

    // From 1, one per class of the run's dataset (entry 0 unused). Built once
    // by the run's thread; read by the nearest-mean page once the run has
    // filled its class list. A class without training instances has an
    // empty, marked mean, at distance 1000 from every instance.
    std::vector<Telement> classmean;
    // Each class's training instances, which the class nodes own once
    // buildmeans has moved them there.
    std::vector<Pnode> classnode;

    // Moves every instance of the set, in order, into the class node of its
    // class, then takes the class means (numeric features as Real means,
    // String features their most frequent text). An instance whose class
    // text names no class stays in the set, and so do the instances not yet
    // moved when a stop request is seen: every instance is in exactly one
    // list, and the means are those of the class lists as they stand.
    void buildmeans(Tnode& set);

    // Classifies every instance of the set by the nearest class mean and
    // marks those classified correctly (clearing the flags of the others);
    // status panel 1 shows the result. Returns the number correct.
    int countcorrect(Tnode& set);

    Tfamily family() const override { return Tfamily::nearestmean; }

    // Main thread: publishes the finished run (learners/publish.h): the run
    // time in status panel 2, no tree file, the result message or the batch
    // row without node figures, counted by countcorrect on the test set.
    void publishresults() override;

    // Both sets z-scored with the training set's statistics; the run's
    // Integer features are Real from then on, in the sets and the definition.
    void normalize();

protected:
    // Interactive: the page's instance list gets a column per feature, the
    // sets are z-scored, the means built, the class list filled with the
    // class names, the test set counted, status panel 3 shows the memory in
    // use and the View page's list gets this learner's popup. Batch: the sets
    // are z-scored and the means built; publishing counts.
    void Execute() override;

private:
    void runinteractive();
};

}  // namespace varno
