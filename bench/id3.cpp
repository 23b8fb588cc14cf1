// Growing ID3 trees: on 10,000 generated instances of 20 continuous and 10
// discrete features, and on the seeded half of credit-g, for Split No 1 to 5,
// under pre-pruning (the default Overfitting Criteria), grown out
// (post-pruning chosen, so no size test; the pruning itself is not timed),
// and the root alone (every child of the root is below the size test).
#include <benchmark/benchmark.h>


#include "core/run/options.h"
#include "core/tree/treemeasures.h"
#include "learners/idtree.h"
#include "platform/numbertext.h"
#include "platform/random.h"
#include "bench/generatedset.h"
#include "tests/support/demorun.h"
#include "tests/support/recording_view.h"

namespace varno {
namespace {

enum Growth { grownout = 0, prepruned = 1, rootonly = 2 };

const testing::Demohalves& creditg() {
    static const testing::Demohalves halves = testing::demohalves("credit-g", kStartseed);
    return halves;
}

void grow(benchmark::State& state, const testing::Demohalves& halves, int splitno, Growth growth) {
    setdecimalseparator('.');
    Mainbridge bridge;
    testing::RecordingRunview view;
    testing::RecordingPublisher publisher;
    TOptions options;
    options.splitno = splitno;
    options.postpruning = growth == grownout;
    if (growth == rootonly) options.overfitting = 1.0;
    int nodes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto run = testing::demorun(halves, options, Runlinks{bridge, view, publisher, false});
        // The size test then lets only the training set itself split.
        if (growth == rootonly) run->datasize = countinstances(*run->trainset);
        state.ResumeTiming();
        run->buildtree(*run->trainset);
        state.PauseTiming();
        nodes = countnodes(*run->trainset, false);
        run.reset();
        publisher.calls.clear();
        view.calls.clear();
        view.progresses.clear();
        state.ResumeTiming();
    }
    state.counters["nodes"] = nodes;
}

void BM_generatedtree(benchmark::State& state) {
    grow(state, bench::generatedhalves(static_cast<int>(state.range(2))), static_cast<int>(state.range(0)),
         static_cast<Growth>(state.range(1)));
}
BENCHMARK(BM_generatedtree)
    ->ArgNames({"splitno", "growth", "distinct"})
    ->ArgsProduct({{1, 2, 5}, {grownout, prepruned, rootonly}, {1000}})
    ->ArgsProduct({{5}, {grownout, prepruned, rootonly}, {10000}})
    ->Unit(benchmark::kMillisecond);

void BM_creditgtree(benchmark::State& state) {
    grow(state, creditg(), static_cast<int>(state.range(0)), static_cast<Growth>(state.range(1)));
}
BENCHMARK(BM_creditgtree)
    ->ArgNames({"splitno", "growth"})
    ->ArgsProduct({{1, 2, 3, 4, 5}, {grownout, prepruned, rootonly}})
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace varno
