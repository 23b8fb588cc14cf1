// Nearest mean on the comparison's generated sets (10,000 x 100 continuous,
// 2 classes; 20,000 x 50 mixing String, Integer and Real features, 4
// classes), on the halves of their stored splits set up as the run driver
// sets up a run (the curve copies sharing the sets' rows): the run's own work
// (both sets z-scored, the class means taken), and the test set classified by
// the means. The time is the thread's own (CPU time), so the figures move
// less with the machine's load than varno-compare's wall times; the page
// faults counted are those of the timed work alone.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include "bench/compare/halves.h"
#include "core/run/options.h"
#include "learners/nearestmin.h"
#include "platform/numbertext.h"
#include "tests/support/demorun.h"
#include "tests/support/recording_view.h"

namespace varno {
namespace {

using compare::continuous;
using compare::mixed;
using compare::Setkind;

// The thread's minor page faults so far: the first touches of fresh memory.
long minorfaults() {
    rusage usage{};
    getrusage(RUSAGE_THREAD, &usage);
    return usage.ru_minflt;
}

const compare::Generatedhalves& generated() {
    static const compare::Generatedhalves sets("nearestmean");
    return sets;
}

void BM_nearestmean(benchmark::State& state) {
    setdecimalseparator('.');
    const testing::Demohalves& halves = generated().halves(static_cast<Setkind>(state.range(0)));
    const bool classify = state.range(1) == 1;
    Mainbridge bridge;
    testing::RecordingRunview view;
    testing::RecordingPublisher publisher;
    const TOptions options;
    int correct = 0;
    long faults = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto run = makerun<TNearestmin>(Runlinks{bridge, view, publisher, false});
        testing::setupdemorun(*run, halves, options);
        if (classify) {
            run->normalize();
            run->buildmeans(*run->trainset);
        }
        const long before = minorfaults();
        state.ResumeTiming();
        if (classify) {
            correct = run->countcorrect(*run->testset);
        } else {
            run->normalize();
            run->buildmeans(*run->trainset);
        }
        state.PauseTiming();
        faults += minorfaults() - before;
        if (!classify) correct = run->countcorrect(*run->testset);
        run.reset();
        view.calls.clear();
        state.ResumeTiming();
    }
    state.counters["correct"] = correct;
    state.counters["faults"] = benchmark::Counter(static_cast<double>(faults), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_nearestmean)
    ->ArgNames({"mixed", "classify"})
    ->ArgsProduct({{continuous, mixed}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace varno
