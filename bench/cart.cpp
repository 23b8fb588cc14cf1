// Growing CART trees on 10,000 generated instances of 20 continuous
// features, z-scored as the run driver z-scores a multivariate training set,
// without feature selection and with the backward elimination ("Cart"),
// under the default pre-pruning; and the coordinate search at the root alone.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "core/data/prepare.h"
#include "core/tree/treemeasures.h"
#include "learners/cart.h"
#include "platform/numbertext.h"
#include "platform/random.h"
#include "tests/support/recording_view.h"

namespace varno {
namespace {

constexpr int kInputs = 20;
constexpr int kFeatures = kInputs + 1;   // the class last
constexpr int kInstances = 10000;

TData dataset() {
    TData data;
    data.classes = {"low", "mid", "high"};
    data.classcount = 3;
    data.classfeature = kFeatures;
    data.featurecount = kFeatures;
    data.inputcount = kInputs;
    data.featuredefs.assign(kFeatures + 1, {});
    for (int k = 1; k <= kInputs; ++k) data.featuredefs[static_cast<std::size_t>(k)].kind = Real;
    data.featuredefs[kFeatures].kind = ClassDef;
    return data;
}

// Values over [0, 100) with one decimal; the class follows a slanted
// combination of four features, with one instance in eight relabelled.
Pnode generated(TRandom& random) {
    const TData data = dataset();
    Pnode set = newset();
    for (int i = 0; i < kInstances; ++i) {
        Telement e;
        e.features.resize(kFeatures + 2);   // the synthetic feature behind the class
        for (int k = 1; k <= kInputs; ++k) {
            Tfeature& f = e.features[static_cast<std::size_t>(k)];
            f.kind = Real;
            f.realvalue = random.draw(1000) / 10.0;
            f.text = formatgeneral(f.realvalue, 15);
        }
        const auto x = [&](int k) { return e.features[static_cast<std::size_t>(k)].realvalue; };
        const double score = x(1) + 0.5 * x(2) - 0.8 * x(3) + 0.3 * x(4);
        int c = score < 10.0 ? 0 : (score < 50.0 ? 1 : 2);
        if (random.draw(8) == 0) c = random.draw(3);
        e.features[kFeatures].kind = ClassDef;
        e.features[kFeatures].text = data.classes[static_cast<std::size_t>(c)];
        addinstance(*set, std::move(e));
    }
    return set;
}

struct Prepared {
    TData data = dataset();
    Pnode train;
    Pnode test;
    Telement means, deviations;
};

const Prepared& prepared() {
    static const Prepared made = [] {
        Prepared p;
        TRandom random(6876);
        p.train = generated(random);
        p.test = generated(random);
        normalizeset(*p.train, p.data, p.means, p.deviations);
        return p;
    }();
    return made;
}

Runptr<TCart> cartrun(const Runlinks& links, int featureselection) {
    const Prepared& p = prepared();
    auto run = makerun<TCart>(links, featureselection, 0.0);
    run->copyoptions(TOptions{});
    run->data = p.data;
    run->datasize = kInstances;
    run->batchmode = true;
    run->means = p.means;
    run->deviations = p.deviations;
    run->classweights.assign(4, 1.0);
    copyset(*p.train, run->trainset, true);
    copyset(*p.train, run->traincopy, true);
    copyset(*p.test, run->testset, true);
    copyset(*p.test, run->testcopy, true);
    run->pruneset = newset();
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
        merit = h[kInputs + 2];
    }
    state.counters["merit"] = merit;
}
BENCHMARK(BM_cartroot)->ArgName("featureselection")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace varno
