// Growing discriminant trees on 10,000 generated instances of 20 continuous
// features in five classes, z-scored as the run driver z-scores a
// multivariate training set, for each class-selection method: the division
// of the classes at the root alone, and the whole tree under the default
// pre-pruning.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "core/data/prepare.h"
#include "core/tree/treemeasures.h"
#include "learners/lda.h"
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
    data.classes = {"c1", "c2", "c3", "c4", "c5"};
    data.classcount = 5;
    data.classfeature = kFeatures;
    data.featurecount = kFeatures;
    data.inputcount = kInputs;
    data.featuredefs.assign(kFeatures + 1, {});
    for (int k = 1; k <= kInputs; ++k) data.featuredefs[static_cast<std::size_t>(k)].kind = Real;
    data.featuredefs[kFeatures].kind = ClassDef;
    return data;
}

// Values over [0, 100) with one decimal; the class is the band of a slanted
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
        int c = score < 0.0 ? 0 : score < 30.0 ? 1 : score < 60.0 ? 2 : score < 90.0 ? 3 : 4;
        if (random.draw(8) == 0) c = random.draw(5);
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

// The root's split search on its own.
class Rootlda : public TLDA {
public:
    using TLDA::TLDA;
    using TLDA::choosesplit;
};

template <class Run>
Runptr<Run> ldarun(const Runlinks& links, int classselection) {
    const Prepared& p = prepared();
    auto run = makerun<Run>(links, classselection, false);
    run->copyoptions(TOptions{});
    run->data = p.data;
    run->datasize = kInstances;
    run->batchmode = true;
    run->means = p.means;
    run->deviations = p.deviations;
    run->classweights.assign(6, 1.0);
    copyset(*p.train, run->trainset, true);
    copyset(*p.train, run->traincopy, true);
    copyset(*p.test, run->testset, true);
    copyset(*p.test, run->testcopy, true);
    run->pruneset = newset();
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
