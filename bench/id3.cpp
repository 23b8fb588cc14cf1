// Growing ID3 trees: on 10,000 generated instances of 20 continuous and 10
// discrete features, and on the seeded half of credit-g, for Split No 1 to 5,
// under pre-pruning (the default Overfitting Criteria), grown out
// (post-pruning chosen, so no size test; the pruning itself is not timed),
// and the root alone (every child of the root is below the size test).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <map>
#include <string>

#include "core/run/options.h"
#include "core/tree/treemeasures.h"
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

enum Growth { grownout = 0, prepruned = 1, rootonly = 2 };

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

// Continuous values over [0, 100) drawn from `distinct` values (1,000: one
// decimal, about 1,000 distinct values a feature; 10,000: two decimals,
// about 6,300); discrete ones of 2 to 6 values. The class follows a few
// features, with one instance in eight relabelled at random.
Pnode generated(TRandom& random, int distinct) {
    static const char* const kWords[] = {"red", "green", "blue", "cyan", "black", "white"};
    const TData data = dataset();
    Pnode set = newset();
    for (int i = 0; i < kInstances; ++i) {
        Telement e;
        e.features.resize(kFeatures + 1);
        for (int k = 1; k <= kContinuous; ++k) {
            Tfeature& f = e.features[static_cast<std::size_t>(k)];
            f.kind = Real;
            f.realvalue = random.draw(static_cast<std::uint32_t>(distinct)) * (100.0 / distinct);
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

const testing::Demohalves& generatedhalves(int distinct) {
    static std::map<int, testing::Demohalves> made;
    auto [at, fresh] = made.try_emplace(distinct);
    if (fresh) {
        TRandom random(6876);
        at->second.data = dataset();
        at->second.train = generated(random, distinct);
        at->second.test = generated(random, distinct);
        at->second.datasize = kInstances;
    }
    return at->second;
}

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
    grow(state, generatedhalves(static_cast<int>(state.range(2))), static_cast<int>(state.range(0)),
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
