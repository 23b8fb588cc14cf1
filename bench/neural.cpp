// Network trees on 10,000 generated instances of 20 continuous features in
// three classes, z-scored as the run driver z-scores a multivariate training
// set, with 10 epochs a training: the fit at the root for each network type
// (no hidden layer, one hidden layer, the better by the F test, by the t
// test, each test's trial fits included), and the whole tree under the
// default pre-pruning for the two fixed types.
#include <benchmark/benchmark.h>

#include "bench/hyperplaneset.h"
#include "core/data/prepare.h"
#include "core/tree/treemeasures.h"
#include "learners/neural.h"
#include "platform/numbertext.h"
#include "platform/random.h"
#include "tests/support/recording_view.h"

namespace varno {
namespace {

constexpr int kRunsize = 10;

Runptr<TNeural> neuralrun(const Runlinks& links, int layered) {
    auto run = makerun<TNeural>(links, Exchange, layered, kRunsize, 0.5);
    bench::setuphyperplanerun(*run);
    return run;
}

struct Quiet {
    Mainbridge bridge;
    testing::RecordingRunview view;
    testing::RecordingPublisher publisher;
    void forget() {
        publisher.calls.clear();
        view.calls.clear();
        view.progresses.clear();
    }
};

// The network type of the root, by the option or a test, and the fit of the
// root with it: what growing the tree does at its first node.
void BM_neuralrootfit(benchmark::State& state) {
    setdecimalseparator('.');
    Quiet quiet;
    const int layered = static_cast<int>(state.range(0));
    bool valid = false;
    for (auto _ : state) {
        state.PauseTiming();
        TRandom random(kStartseed);
        auto run = neuralrun(Runlinks{quiet.bridge, quiet.view, quiet.publisher, false, random}, layered);
        Tnode& root = *run->trainset;
        state.ResumeTiming();
        if (layered == Unimultif)
            run->ftest(root);
        else if (layered == Unimultit)
            run->ttest(root);
        else
            run->besttype = layered;
        run->hiddenlayers = run->besttype;
        run->fitnode(root);
        state.PauseTiming();
        valid = run->bestvalid;
        state.counters["type"] = run->besttype;
        run.reset();
        quiet.forget();
        state.ResumeTiming();
    }
    state.counters["valid"] = valid ? 1 : 0;
}
BENCHMARK(BM_neuralrootfit)->ArgName("layered")->DenseRange(0, 3)->Iterations(1)->Unit(benchmark::kSecond);

void BM_neuraltree(benchmark::State& state) {
    setdecimalseparator('.');
    Quiet quiet;
    int nodes = 0, correct = 0;
    for (auto _ : state) {
        state.PauseTiming();
        TRandom random(kStartseed);
        auto run = neuralrun(Runlinks{quiet.bridge, quiet.view, quiet.publisher, false, random},
                             static_cast<int>(state.range(0)));
        state.ResumeTiming();
        run->buildtree(*run->trainset);
        state.PauseTiming();
        nodes = countnodes(*run->trainset, false);
        Pnode test;
        copyset(*run->testset, test, true);
        applynormalization(*test, run->data, run->means, run->deviations);
        correct = run->countcorrect(*run->trainset, *test);
        run.reset();
        quiet.forget();
        state.ResumeTiming();
    }
    state.counters["nodes"] = nodes;
    state.counters["testcorrect"] = correct;
}
BENCHMARK(BM_neuraltree)->ArgName("layered")->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
}  // namespace varno
