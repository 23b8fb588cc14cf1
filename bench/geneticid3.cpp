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
#include "tests/support/demorun.h"
#include "tests/support/recording_view.h"

namespace varno {
namespace {

constexpr int kContinuous = 20;
constexpr int kDiscrete = 10;
constexpr int kFeatures = kContinuous + kDiscrete + 1;   // the class last
constexpr int kInstances = 10000;
constexpr int kPopulation = 20;
constexpr int kRunsize = 50;

TData dataset() {
    TData data;
    data.name = "generated";
    data.classes = {"low", "mid", "high"};
    data.classfeature = kFeatures;
    data.featurecount = kFeatures;
    data.inputcount = kFeatures - 1;
    data.featuredefs.assign(kFeatures + 1, {});
    for (int k = 1; k <= kContinuous; ++k) data.featuredefs[static_cast<std::size_t>(k)].kind = Real;
    for (int k = kContinuous + 1; k < kFeatures; ++k) data.featuredefs[static_cast<std::size_t>(k)].kind = String;
    data.featuredefs[kFeatures].kind = ClassDef;
    return data;
}

// Continuous values over [0, 100) with one decimal, discrete ones of 2 to 6
// values; the class follows a few features, one instance in eight relabelled.
Pnode generated(TRandom& random) {
    static const char* const kWords[] = {"red", "green", "blue", "cyan", "black", "white"};
    const TData data = dataset();
    Pnode set = newset();
    for (int i = 0; i < kInstances; ++i) {
        Telement e;
        e.features.resize(kFeatures + 1);
        for (int k = 1; k <= kContinuous; ++k) {
            Tfeature& f = e.features[static_cast<std::size_t>(k)];
            f.kind = Real;
            f.realvalue = random.draw(1000) * 0.1;
            f.text = formatgeneral(f.realvalue, 15);
        }
        for (int k = kContinuous + 1; k < kFeatures; ++k)
            e.features[static_cast<std::size_t>(k)].text = kWords[random.draw(2 + (k % 5))];
        const double score = e.features[1].realvalue + 0.5 * e.features[2].realvalue +
                             (e.features[kContinuous + 1].text == "red" ? 30.0 : 0.0) -
                             (e.features[kContinuous + 2].text == "blue" ? 20.0 : 0.0);
        int c = score < 40.0 ? 0 : (score < 90.0 ? 1 : 2);
        if (random.draw(8) == 0) c = random.draw(3);
        e.features[kFeatures].kind = ClassDef;
        e.features[kFeatures].text = data.classes[static_cast<std::size_t>(c)];
        addinstance(*set, std::move(e));
    }
    return set;
}

const testing::Demohalves& generatedset() {
    static const testing::Demohalves halves = [] {
        TRandom random(kStartseed);
        testing::Demohalves made;
        made.data = dataset();
        made.train = generated(random);
        made.test = generated(random);
        made.datasize = kInstances;
        return made;
    }();
    return halves;
}

template <class Run>
void setup(Run& run, const testing::Demohalves& halves, const TOptions& options) {
    run.copyoptions(options);
    run.data = halves.data;
    run.datasize = halves.datasize;
    run.batchmode = true;
    run.classweights = computeclassweights(*halves.train, halves.data, options.withratio);
    copyset(*halves.train, run.trainset, true);
    copyset(*halves.train, run.traincopy, true);
    copyset(*halves.test, run.testset, true);
    copyset(*halves.test, run.testcopy, true);
    run.OnTerminate = [](TRuntype& ended) { ended.finished = true; };
}

TOptions optionsof(int splitno) {
    TOptions options;
    options.splitno = splitno;
    return options;
}

void BM_geneticrun(benchmark::State& state) {
    setdecimalseparator('.');
    const testing::Demohalves& halves = generatedset();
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
        setup(*run, halves, options);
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
    const testing::Demohalves& halves = generatedset();
    const TOptions options = optionsof(static_cast<int>(state.range(0)));
    Mainbridge bridge;
    testing::RecordingRunview view;
    testing::RecordingPublisher publisher;
    int nodes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto run = makerun<TIdtree>(Runlinks{bridge, view, publisher, false});
        setup(*run, halves, options);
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
