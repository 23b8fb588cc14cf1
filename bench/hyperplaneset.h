#pragma once
// The generated set the hyperplane learners' benchmarks grow their trees on:
// 10,000 instances of 20 continuous features and 3 classes (or 5) for
// training and as many for testing, the training set z-scored as the run
// driver z-scores a multivariate training set.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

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

// The classes, and the bands of the score that make them: class i takes
// the scores below bounds[i], the last class the rest.
struct Hyperplaneclasses {
    std::vector<std::string> names;
    std::vector<double> bounds;
};

inline const Hyperplaneclasses kThreeclasses{{"low", "mid", "high"}, {10.0, 50.0}};
inline const Hyperplaneclasses kFiveclasses{{"c1", "c2", "c3", "c4", "c5"}, {0.0, 30.0, 60.0, 90.0}};

inline TData hyperplanedataset(const Hyperplaneclasses& classes) {
    TData data;
    data.classes = classes.names;
    data.classcount = static_cast<int>(classes.names.size());
    data.classfeature = kHyperplanefeatures;
    data.featurecount = kHyperplanefeatures;
    data.inputcount = kHyperplaneinputs;
    data.featuredefs.assign(kHyperplanefeatures + 1, {});
    for (int k = 1; k <= kHyperplaneinputs; ++k) data.featuredefs[static_cast<std::size_t>(k)].kind = Real;
    data.featuredefs[kHyperplanefeatures].kind = ClassDef;
    return data;
}

// Values over [0, 100) with one decimal; the class is the band of a slanted
// combination of four features, with one instance in eight relabelled.
inline Pnode hyperplaneinstances(TRandom& random, const Hyperplaneclasses& classes) {
    const auto classcount = static_cast<std::int32_t>(classes.names.size());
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
        std::size_t c = 0;
        while (c < classes.bounds.size() && score >= classes.bounds[c]) ++c;
        if (random.draw(8) == 0) c = static_cast<std::size_t>(random.draw(classcount));
        e.features[kHyperplanefeatures].kind = ClassDef;
        e.features[kHyperplanefeatures].text = classes.names[c];
        addinstance(*set, std::move(e));
    }
    return set;
}

// The two sets, made once for each set of classes, the training set
// z-scored with its own statistics.
struct Hyperplanehalves {
    TData data;
    Pnode train;
    Pnode test;
    Telement means, deviations;
};

inline const Hyperplanehalves& hyperplanehalves(const Hyperplaneclasses& classes) {
    static std::map<std::vector<std::string>, Hyperplanehalves> made;
    auto [at, fresh] = made.try_emplace(classes.names);
    if (fresh) {
        Hyperplanehalves& h = at->second;
        TRandom random(kStartseed);
        h.data = hyperplanedataset(classes);
        h.train = hyperplaneinstances(random, classes);
        h.test = hyperplaneinstances(random, classes);
        normalizeset(*h.train, h.data, h.means, h.deviations);
    }
    return at->second;
}

// Sets a batch run with the default options up on copies of the sets, as
// the run driver sets up a multivariate run.
inline void setuphyperplanerun(TRuntype& run, const Hyperplaneclasses& classes = kThreeclasses) {
    const Hyperplanehalves& h = hyperplanehalves(classes);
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
