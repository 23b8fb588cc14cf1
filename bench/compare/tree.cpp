// Growing ID3 trees on the comparison's generated sets (10,000 x 100
// continuous, 2 classes; 20,000 x 50 mixing String, Integer and Real
// features, 4 classes), on the halves of their stored splits as a run reads
// them: grown out (Overfitting Criteria 0) and with the default options, at
// Split No 1 and 5. The time is the thread's own (CPU time), so the figures
// move less with the machine's load than varno-compare's wall times.
#include <benchmark/benchmark.h>

#include "bench/compare/halves.h"
#include "core/run/options.h"
#include "core/tree/treemeasures.h"
#include "learners/idtree.h"
#include "platform/numbertext.h"
#include "tests/support/demorun.h"
#include "tests/support/recording_view.h"

namespace varno {
namespace {

using compare::continuous;
using compare::mixed;
using compare::Setkind;

void BM_comparisontree(benchmark::State& state) {
    static const compare::Generatedhalves generated("comparetree");
    setdecimalseparator('.');
    const testing::Demohalves& halves = generated.halves(static_cast<Setkind>(state.range(0)));
    Mainbridge bridge;
    testing::RecordingRunview view;
    testing::RecordingPublisher publisher;
    TOptions options;
    options.splitno = static_cast<int>(state.range(1));
    if (state.range(2) == 1) options.overfitting = 0.0;
    int nodes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto run = testing::demorun(halves, options, Runlinks{bridge, view, publisher, false});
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
BENCHMARK(BM_comparisontree)
    ->ArgNames({"mixed", "splitno", "grownout"})
    ->ArgsProduct({{continuous, mixed}, {1, 5}, {1, 0}})
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace varno
