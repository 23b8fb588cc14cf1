// Network trees on 10,000 generated instances of 20 continuous features in
// three classes, z-scored as the run driver z-scores a multivariate training
// set, with 10 epochs a training: the fit at the root for each network type
// (no hidden layer, one hidden layer, the better by the F test, by the t
// test, each test's trial fits included), and the whole tree under the
// default pre-pruning for the two fixed types.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "core/data/prepare.h"
#include "core/tree/treemeasures.h"
#include "learners/neural.h"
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

constexpr int kRunsize = 10;

Runptr<TNeural> neuralrun(const Runlinks& links, int layered) {
    const Prepared& p = prepared();
    auto run = makerun<TNeural>(links, Exchange, layered, kRunsize, 0.5);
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
        TRandom random(6876);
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
        TRandom random(6876);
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
