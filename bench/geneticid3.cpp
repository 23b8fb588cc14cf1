// The genetic search over ID3 trees: a batch run of Population Size 20 and
// Run Size 50 on 10,000 generated instances of 20 continuous and 10 discrete
// features, beside one ID3 growth on the same set under the same options. A
// run grows P - Q = 10 trees for each of the five operators of a generation
// and one for its curve point (P at the first evaluation), each split by one
// feature only, so it is set against P x 5 x Run Size ID3 growths.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "core/data/prepare.h"
#include "core/run/options.h"
#include "core/tree/treemeasures.h"
#include "learners/geneticid3.h"
#include "learners/idtree.h"
#include "platform/numbertext.h"
#include "platform/random.h"
#include "bench/generatedset.h"
#include "tests/support/demorun.h"
#include "tests/support/recording_view.h"

namespace varno {
namespace {

constexpr int kPopulation = 20;
constexpr int kRunsize = 50;

TOptions optionsof(int splitno) {
    TOptions options;
    options.splitno = splitno;
    return options;
}

void BM_geneticrun(benchmark::State& state) {
    setdecimalseparator('.');
    const testing::Demohalves& halves = bench::generatedhalves(1000);
    const TOptions options = optionsof(static_cast<int>(state.range(0)));
    Mainbridge bridge;
    testing::RecordingRunview view;
    testing::RecordingPublisher publisher;
    TRandom random;
    int nodes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        random.seed(kStartseed);
        auto run = makerun<TGeneticID3>(Runlinks{bridge, view, publisher, false, random}, kRunsize, kPopulation, 1);
        testing::setupdemorun(*run, halves, options);
        state.ResumeTiming();
        run->evolve();
        state.PauseTiming();
        nodes = countnodes(*run->trainset, false);
        run.reset();
        view.calls.clear();
        publisher.calls.clear();
        state.ResumeTiming();
    }
    state.counters["nodes"] = nodes;
}
BENCHMARK(BM_geneticrun)->ArgNames({"splitno"})->Arg(1)->Arg(5)->Iterations(1)->Unit(benchmark::kSecond);

void BM_id3growth(benchmark::State& state) {
    setdecimalseparator('.');
    const testing::Demohalves& halves = bench::generatedhalves(1000);
    const TOptions options = optionsof(static_cast<int>(state.range(0)));
    Mainbridge bridge;
    testing::RecordingRunview view;
    testing::RecordingPublisher publisher;
    int nodes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto run = makerun<TIdtree>(Runlinks{bridge, view, publisher, false});
        testing::setupdemorun(*run, halves, options);
        state.ResumeTiming();
        run->buildtree(*run->trainset);
        state.PauseTiming();
        nodes = countnodes(*run->trainset, false);
        run.reset();
        view.calls.clear();
        publisher.calls.clear();
        state.ResumeTiming();
    }
    state.counters["nodes"] = nodes;
}
BENCHMARK(BM_id3growth)->ArgNames({"splitno"})->Arg(1)->Arg(5)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace varno
