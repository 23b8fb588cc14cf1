// Growing trees by the genetic search of hyperplanes on 10,000 generated
// instances of 20 continuous features, z-scored as the run driver z-scores a
// multivariate training set, with Population Size 20 and Run Size 50 under
// the default pre-pruning; and the search at the root alone.
#include <benchmark/benchmark.h>

#include <optional>

#include "bench/hyperplaneset.h"
#include "core/data/prepare.h"
#include "core/tree/treemeasures.h"
#include "learners/multigenetic.h"
#include "platform/numbertext.h"
#include "platform/random.h"
#include "tests/support/recording_view.h"

namespace varno {
namespace {

using bench::kHyperplaneinputs;

constexpr int kPopulation = 20;
constexpr int kRunsize = 50;

// The run size is passed before the population size; both are plain ints, so swapped arguments
// would still compile and quietly measure another search.
Runptr<TMultigenetic> multigeneticrun(const Runlinks& links) {
    auto run = makerun<TMultigenetic>(links, kRunsize, kPopulation);
    bench::setuphyperplanerun(*run);
    return run;
}

void BM_multigenetictree(benchmark::State& state) {
    setdecimalseparator('.');
    Mainbridge bridge;
    testing::RecordingRunview view;
    testing::RecordingPublisher publisher;
    int nodes = 0;
    int correct = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // A generator made anew for each iteration keeps one tree's draws from shifting those of
        // the next.
        TRandom random;
        auto run = multigeneticrun(Runlinks{bridge, view, publisher, false, random});
        state.ResumeTiming();
        run->buildtree(*run->trainset);
        state.PauseTiming();
        nodes = countnodes(*run->trainset, false);
        // Scoring happens with the timer stopped. The test set is scaled in place with the run's
        // own means and deviations, because the hyperplanes were found on z-scored training
        // values; it must come before countcorrect and happen once per run.
        applynormalization(*run->testset, run->data, run->means, run->deviations);
        correct = run->countcorrect(*run->trainset, *run->testset);
        // Destroying the run here keeps its teardown out of the measured time.
        run.reset();
        publisher.calls.clear();
        view.calls.clear();
        view.progresses.clear();
        state.ResumeTiming();
    }
    state.counters["nodes"] = nodes;
    state.counters["correct"] = correct;
}
BENCHMARK(BM_multigenetictree)->Iterations(1)->Unit(benchmark::kSecond);

// Unlike the tree benchmark, one run serves all iterations: each search starts from the same
// unsplit root, while the generator carries on from search to search, so the reported merit is
// that of the last one.
void BM_multigeneticroot(benchmark::State& state) {
    Mainbridge bridge;
    testing::RecordingRunview view;
    testing::RecordingPublisher publisher;
    TRandom random;
    auto run = multigeneticrun(Runlinks{bridge, view, publisher, false, random});
    double merit = 0.0;
    for (auto _ : state) {
        const std::optional<Thyperplane> h = run->searchhyperplane(*run->trainset);
        benchmark::DoNotOptimize(h->data());
        merit = (*h)[kHyperplaneinputs + 2];
    }
    state.counters["merit"] = merit;
}
BENCHMARK(BM_multigeneticroot)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace varno
