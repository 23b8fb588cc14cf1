#pragma once
// The generated set the hyperplane learners' benchmarks grow their trees on:
// 10,000 instances of 20 continuous features and 3 classes for training and
// as many for testing, the training set z-scored as the run driver z-scores
// a multivariate training set.
#include <cstddef>
#include <utility>

#include "core/data/dataset.h"
#include "core/data/nodes.h"
#include "core/data/prepare.h"
#include "core/run/options.h"
#include "core/run/runtype.h"
#include "platform/numbertext.h"
#include "platform/random.h"

namespace varno::bench {

inline constexpr int kHyperplaneinputs = 20;
inline constexpr int kHyperplanefeatures = kHyperplaneinputs + 1;   // the class last
inline constexpr int kHyperplaneinstances = 10000;

inline TData hyperplanedataset() {
    TData data;
    data.classes = {"low", "mid", "high"};
    data.classcount = 3;
    data.classfeature = kHyperplanefeatures;
    data.featurecount = kHyperplanefeatures;
    data.inputcount = kHyperplaneinputs;
    data.featuredefs.assign(kHyperplanefeatures + 1, {});
    for (int k = 1; k <= kHyperplaneinputs; ++k) data.featuredefs[static_cast<std::size_t>(k)].kind = Real;
    data.featuredefs[kHyperplanefeatures].kind = ClassDef;
    return data;
}

// Values over [0, 100) with one decimal; the class follows a slanted
// combination of four features, with one instance in eight relabelled.
inline Pnode hyperplaneinstances(TRandom& random) {
    const TData data = hyperplanedataset();
    Pnode set = newset();
    for (int i = 0; i < kHyperplaneinstances; ++i) {
        Telement e;
        e.features.resize(kHyperplanefeatures + 2);   // the synthetic feature behind the class
        for (int k = 1; k <= kHyperplaneinputs; ++k) {
            Tfeature& f = e.features[static_cast<std::size_t>(k)];
            f.kind = Real;
            f.realvalue = random.draw(1000) / 10.0;
            f.text = formatgeneral(f.realvalue, 15);
        }
        const auto x = [&](int k) { return e.features[static_cast<std::size_t>(k)].realvalue; };
        const double score = x(1) + 0.5 * x(2) - 0.8 * x(3) + 0.3 * x(4);
        int c = score < 10.0 ? 0 : (score < 50.0 ? 1 : 2);
        if (random.draw(8) == 0) c = random.draw(3);
        e.features[kHyperplanefeatures].kind = ClassDef;
        e.features[kHyperplanefeatures].text = data.classes[static_cast<std::size_t>(c)];
        addinstance(*set, std::move(e));
    }
    return set;
}

// The two sets, made once, the training set z-scored with its own
// statistics.
struct Hyperplanehalves {
    TData data = hyperplanedataset();
    Pnode train;
    Pnode test;
    Telement means, deviations;
};

inline const Hyperplanehalves& hyperplanehalves() {
    static const Hyperplanehalves made = [] {
        Hyperplanehalves h;
        TRandom random(kStartseed);
        h.train = hyperplaneinstances(random);
        h.test = hyperplaneinstances(random);
        normalizeset(*h.train, h.data, h.means, h.deviations);
        return h;
    }();
    return made;
}

// Sets a batch run with the default options up on copies of the sets, as
// the run driver sets up a multivariate run.
inline void setuphyperplanerun(TRuntype& run) {
    const Hyperplanehalves& h = hyperplanehalves();
    run.copyoptions(TOptions{});
    run.data = h.data;
    run.datasize = kHyperplaneinstances;
    run.batchmode = true;
    run.means = h.means;
    run.deviations = h.deviations;
    run.classweights.assign(h.data.classes.size() + 1, 1.0);
    copyset(*h.train, run.trainset, true);
    copyset(*h.train, run.traincopy, true);
    copyset(*h.test, run.testset, true);
    copyset(*h.test, run.testcopy, true);
    run.pruneset = newset();
}

}  // namespace varno::bench
