#pragma once
// Runs of the hyperplane learners on a small set of their own, as their
// tests make them: batch runs that grow on copies of the training set alone.
#include <gtest/gtest.h>

#include "core/data/dataset.h"
#include "core/data/nodes.h"
#include "core/run/runtype.h"

namespace varno::testing {

// The run grows on copies of the set, with empty test and prune sets and
// every class weighing 1; its end handler only marks it finished.
inline void setuptrainingrun(TRuntype& run, const TData& data, const Tnode& train) {
    run.data = data;
    run.datasize = countinstances(train);
    run.batchmode = true;
    run.classweights.assign(data.classes.size() + 1, 1.0);
    copyset(train, run.trainset, true);
    copyset(train, run.traincopy, true);
    run.testset = newset();
    run.testcopy = newset();
    run.pruneset = newset();
    run.OnTerminate = [](TRuntype& ended) { ended.finished = true; };
}

// Starts the run and waits for its end, which must not be a failure.
inline void grow(TRuntype& run) {
    run.start();
    run.waitfor();
    ASSERT_FALSE(run.failed) << run.failure;
}

}  // namespace varno::testing
