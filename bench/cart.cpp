// Growing CART trees on 10,000 generated instances of 20 continuous
// features, z-scored as the run driver z-scores a multivariate training set,
// without feature selection and with the backward elimination ("Cart"),
// under the default pre-pruning; and the coordinate search at the root alone.
#include <benchmark/benchmark.h>

#include "bench/hyperplaneset.h"
#include "core/data/prepare.h"
#include "core/tree/treemeasures.h"
#include "learners/cart.h"
#include "platform/numbertext.h"
#include "tests/support/recording_view.h"

namespace varno {
namespace {

using bench::kHyperplaneinputs;

Runptr<TCart> cartrun(const Runlinks& links, int featureselection) {
    auto run = makerun<TCart>(links, featureselection, 0.0);
    bench::setuphyperplanerun(*run);
    return run;
}

void BM_carttree(benchmark::State& state) {
    setdecimalseparator('.');
    Mainbridge bridge;
    testing::RecordingRunview view;
    testing::RecordingPublisher publisher;
    int nodes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto run = cartrun(Runlinks{bridge, view, publisher, false}, static_cast<int>(state.range(0)));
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
BENCHMARK(BM_carttree)->ArgName("featureselection")->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kSecond);

void BM_cartroot(benchmark::State& state) {
    Mainbridge bridge;
    testing::RecordingRunview view;
    testing::RecordingPublisher publisher;
    auto run = cartrun(Runlinks{bridge, view, publisher, false}, static_cast<int>(state.range(0)));
    double merit = 0.0;
    for (auto _ : state) {
        Thyperplane h = run->startnode(*run->trainset);
        h = run->cartlinear(*run->trainset, h);
        benchmark::DoNotOptimize(h.data());
        merit = h[kHyperplaneinputs + 2];
    }
    state.counters["merit"] = merit;
}
BENCHMARK(BM_cartroot)->ArgName("featureselection")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace varno
