// The split searches on one continuous feature at a node of a given size: the
// multi-cut search for each number of cuts, the threshold search, and the
// multi-cut search's two ways side by side. Feature values are drawn from a
// pool of distinct values, and the class leans on the value with noise, as a
// useful feature at the root of a tree looks, or (for every number of cuts
// at once) ignores it, which is the programme's hardest case.
#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <tuple>
#include <unordered_set>
#include <vector>

#include "core/tree/cutsearch.h"
#include "core/tree/impurity.h"
#include "core/tree/thresholdsearch.h"
#include "platform/numbertext.h"
#include "platform/random.h"

namespace varno {
namespace {

struct Tfeature {
    std::vector<double> keys;
    std::vector<int> classes;
    std::vector<double> values;   // the value list: 15-digit texts in first-seen order
    std::vector<double> weights = {0, 1, 1, 1};
};

// n instances, values drawn from `distinct` values spread over [0, 100), in
// three classes that follow the value two times out of three, or (noise)
// never: a feature that tells nothing, as many features at a node do.
Tfeature featureof(int n, int distinct, bool noise) {
    TRandom random(6876);
    Tfeature f;
    std::vector<std::string> texts;
    std::unordered_set<std::string> seen;
    for (int i = 0; i < n; ++i) {
        const int v = random.draw(distinct);
        const double value = 100.0 * v / distinct;
        f.keys.push_back(value);
        f.classes.push_back(!noise && random.draw(3) < 2 ? 1 + v * 3 / distinct : 1 + random.draw(3));
        std::string text = formatgeneral(value, 15);
        if (seen.insert(text).second) texts.push_back(std::move(text));
    }
    f.values = listvalues(texts);
    return f;
}

const Tfeature& cached(int n, int distinct, bool noise = false) {
    static std::map<std::tuple<int, int, bool>, Tfeature> features;
    auto [at, fresh] = features.try_emplace(std::tuple{n, distinct, noise});
    if (fresh) at->second = featureof(n, distinct, noise);
    return at->second;
}

void counters(benchmark::State& state, const Tfeature& f) {
    state.counters["values"] = static_cast<double>(f.values.size());
}

// One call as a tree learner makes it: the search built from the node's
// keys, then the best m cuts.
void BM_bestcuts(benchmark::State& state) {
    const int m = static_cast<int>(state.range(0));
    const Tfeature& f = cached(static_cast<int>(state.range(1)), static_cast<int>(state.range(2)));
    for (auto _ : state) {
        const Tcutsearch search(f.keys, f.classes, f.values, f.weights, 3, InformationGain);
        benchmark::DoNotOptimize(search.best(m));
    }
    counters(state, f);
}

// Every m from 1 to Split No on one search, whose programme passes are then
// made once.
void BM_bestcutsupto(benchmark::State& state) {
    const int splitno = static_cast<int>(state.range(0));
    const Tfeature& f = cached(static_cast<int>(state.range(1)), static_cast<int>(state.range(2)), state.range(3) != 0);
    for (auto _ : state) {
        const Tcutsearch search(f.keys, f.classes, f.values, f.weights, 3, InformationGain, splitno);
        for (int m = 1; m <= splitno; ++m) benchmark::DoNotOptimize(search.best(m));
    }
    counters(state, f);
}

void BM_enumerated(benchmark::State& state) {
    const int m = static_cast<int>(state.range(0));
    const Tfeature& f = cached(static_cast<int>(state.range(1)), static_cast<int>(state.range(2)));
    const Tcutsearch search(f.keys, f.classes, f.values, f.weights, 3, InformationGain);
    for (auto _ : state) benchmark::DoNotOptimize(search.enumerated(m));
    counters(state, f);
    state.counters["tuples"] = search.scoredcount(m);
}

void BM_programmed(benchmark::State& state) {
    const int m = static_cast<int>(state.range(0));
    const Tfeature& f = cached(static_cast<int>(state.range(1)), static_cast<int>(state.range(2)));
    for (auto _ : state) {
        const Tcutsearch search(f.keys, f.classes, f.values, f.weights, 3, InformationGain);
        benchmark::DoNotOptimize(search.programmed(m));
    }
    counters(state, f);
}

void BM_bestthreshold(benchmark::State& state) {
    const Tfeature& f = cached(static_cast<int>(state.range(0)), static_cast<int>(state.range(0)));
    const std::vector<long double> keys(f.keys.begin(), f.keys.end());
    for (auto _ : state) benchmark::DoNotOptimize(bestthreshold(keys, f.classes, f.weights, 3, InformationGain));
}

// Split No 1 to 3 on nodes of 1,000 and 10,000 instances of a feature with
// about as many distinct values as instances.
BENCHMARK(BM_bestcuts)->ArgsProduct({{1, 2, 3}, {1000, 10000}, {100000}})->Unit(benchmark::kMillisecond);
// Every m from 1 to 5 with 500 and 5,000 distinct values.
BENCHMARK(BM_bestcuts)->ArgsProduct({{1, 2, 3, 4, 5}, {1000, 10000}, {500, 5000}})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_bestcutsupto)
    ->ArgNames({"splitno", "n", "distinct", "noise"})
    ->ArgsProduct({{5}, {1000, 10000}, {500, 5000, 100000}, {0, 1}})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_bestthreshold)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
// Where the automatic choice switches from one way to the other.
BENCHMARK(BM_enumerated)->ArgsProduct({{2}, {10000}, {250, 500, 1000}})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_programmed)->ArgsProduct({{2}, {10000}, {250, 500, 1000}})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_enumerated)->ArgsProduct({{3}, {10000}, {40, 80, 160}})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_programmed)->ArgsProduct({{3}, {10000}, {40, 80, 160}})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_enumerated)->ArgsProduct({{5}, {10000}, {15, 25, 40}})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_programmed)->ArgsProduct({{5}, {10000}, {15, 25, 40}})->Unit(benchmark::kMillisecond);
// Small nodes, four instances a value, as most nodes of a grown-out tree are.
void smallnodes(benchmark::internal::Benchmark* b) {
    for (const int m : {2, 3, 5})
        for (const int distinct : {8, 20, 50, 100}) b->Args({m, 4 * distinct, distinct});
}
BENCHMARK(BM_enumerated)->Apply(smallnodes)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_programmed)->Apply(smallnodes)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace varno
