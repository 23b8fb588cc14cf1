// Growing an ID3 tree on 10,000 generated instances of 20 continuous and 10
// discrete features, with Split No 1 and 2, under pre-pruning (the default
// Overfitting Criteria) and grown out (post-pruning chosen, so no size test;
// the pruning itself is not timed).
#include <benchmark/benchmark.h>

#include <string>

#include "core/options.h"
#include "core/treemeasures.h"
#include "learners/idtree.h"
#include "platform/numbertext.h"
#include "platform/random.h"
#include "tests/support/recording_view.h"

namespace varno {
namespace {

constexpr int kContinuous = 20;
constexpr int kDiscrete = 10;
constexpr int kFeatures = kContinuous + kDiscrete + 1;   // the class last
constexpr int kInstances = 10000;

TData dataset() {
    TData data;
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

// Continuous values with one decimal (1,000 distinct values: two cuts score
// about half a million pairs per feature at the root); discrete ones of 2 to
// 6 values. The class follows a few features, with one instance in eight
// relabelled at random.
Pnode generated(TRandom& random) {
    static const char* const kWords[] = {"red", "green", "blue", "cyan", "black", "white"};
    Pnode set = newset();
    for (int i = 0; i < kInstances; ++i) {
        Telement e;
        e.features.resize(kFeatures + 1);
        for (int k = 1; k <= kContinuous; ++k) {
            Tfeature& f = e.features[static_cast<std::size_t>(k)];
            f.kind = Real;
            f.realvalue = random.draw(1000) / 10.0;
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
        e.features[kFeatures].text = dataset().classes[static_cast<std::size_t>(c)];
        addinstance(*set, std::move(e));
    }
    return set;
}

void BM_buildtree(benchmark::State& state) {
    setdecimalseparator('.');
    TRandom random(6876);
    const Pnode train = generated(random);
    const Pnode test = generated(random);
    Mainbridge bridge;
    testing::RecordingRunview view;
    testing::RecordingPublisher publisher;
    TOptions options;
    options.splitno = static_cast<int>(state.range(0));
    options.postpruning = state.range(1) == 0;
    int nodes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto run = makerun<TIdtree>(Runlinks{bridge, view, publisher, false});
        run->data = dataset();
        run->copyoptions(options);
        run->datasize = kInstances;
        run->batchmode = true;
        copyset(*train, run->trainset, true);
        copyset(*train, run->traincopy, true);
        copyset(*test, run->testset, true);
        copyset(*test, run->testcopy, true);
        publisher.calls.clear();
        state.ResumeTiming();
        run->buildtree(*run->trainset);
        state.PauseTiming();
        nodes = countnodes(*run->trainset, false);
        run.reset();
        state.ResumeTiming();
    }
    state.counters["nodes"] = nodes;
}
BENCHMARK(BM_buildtree)
    ->ArgNames({"splitno", "prepruning"})
    ->Args({1, 1})
    ->Args({2, 1})
    ->Args({1, 0})
    ->Args({2, 0})
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace varno
