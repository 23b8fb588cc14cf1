// Growing discriminant trees on 10,000 generated instances of 20 continuous
// features in five classes, z-scored as the run driver z-scores a
// multivariate training set, for each class-selection method: the division
// of the classes at the root alone, and the whole tree under the default
// pre-pruning.
#include <benchmark/benchmark.h>

#include "bench/hyperplaneset.h"
#include "core/data/prepare.h"
#include "core/tree/treemeasures.h"
#include "learners/lda.h"
#include "platform/numbertext.h"
#include "platform/random.h"
#include "tests/support/recording_view.h"

namespace varno {
namespace {

// The root's split search on its own.
class Rootlda : public TLDA {
public:
    using TLDA::TLDA;
    using TLDA::choosesplit;
};

template <class Run>
Runptr<Run> ldarun(const Runlinks& links, int classselection) {
    auto run = makerun<Run>(links, classselection, false);
    bench::setuphyperplanerun(*run, bench::kFiveclasses);
    return run;
}

void BM_ldaroot(benchmark::State& state) {
    setdecimalseparator('.');
    Mainbridge bridge;
    testing::RecordingRunview view;
    testing::RecordingPublisher publisher;
    TRandom random;
    int tried = 0;
    for (auto _ : state) {
        state.PauseTiming();
        random.seed(kStartseed);
        auto run = ldarun<Rootlda>(Runlinks{bridge, view, publisher, false, random}, static_cast<int>(state.range(0)));
        state.ResumeTiming();
        benchmark::DoNotOptimize(run->choosesplit(*run->trainset));
        state.PauseTiming();
        tried = run->partcount;
        run.reset();
        view.calls.clear();
        state.ResumeTiming();
    }
    state.counters["triedrows"] = tried;
}
BENCHMARK(BM_ldaroot)->ArgName("classselection")->DenseRange(0, 4)->Unit(benchmark::kMillisecond);

void BM_ldatree(benchmark::State& state) {
    setdecimalseparator('.');
    Mainbridge bridge;
    testing::RecordingRunview view;
    testing::RecordingPublisher publisher;
    TRandom random;
    int nodes = 0, correct = 0;
    for (auto _ : state) {
        state.PauseTiming();
        random.seed(kStartseed);
        auto run = ldarun<TLDA>(Runlinks{bridge, view, publisher, false, random}, static_cast<int>(state.range(0)));
        state.ResumeTiming();
        run->buildtree(*run->trainset);
        state.PauseTiming();
        nodes = countnodes(*run->trainset, false);
        applynormalization(*run->testset, run->data, run->means, run->deviations);
        correct = run->countcorrect(*run->trainset, *run->testset);
        run.reset();
        publisher.calls.clear();
        view.calls.clear();
        view.progresses.clear();
        state.ResumeTiming();
    }
    state.counters["nodes"] = nodes;
    state.counters["testcorrect"] = correct;
}
BENCHMARK(BM_ldatree)->ArgName("classselection")->DenseRange(0, 4)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
}  // namespace varno
