#pragma once
// The generated set the tree benchmarks grow on: 10,000 instances of 20
// continuous and 10 discrete features and 3 classes, a training and a test
// half drawn from the start seed.
#include <cstdint>
#include <map>
#include <string>
#include <utility>

#include "core/data/dataset.h"
#include "core/data/nodes.h"
#include "platform/numbertext.h"
#include "platform/random.h"
#include "tests/support/demorun.h"

namespace varno::bench {

inline constexpr int kContinuous = 20;
inline constexpr int kDiscrete = 10;
inline constexpr int kFeatures = kContinuous + kDiscrete + 1;   // the class last
inline constexpr int kInstances = 10000;

inline TData generateddataset() {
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

// Continuous values over [0, 100) drawn from `distinct` values (1,000: one
// decimal, about 1,000 distinct values a feature; 10,000: two decimals,
// about 6,300); discrete ones of 2 to 6 values. The class follows a few
// features, with one instance in eight relabelled at random.
inline Pnode generatedinstances(TRandom& random, int distinct) {
    static const char* const kWords[] = {"red", "green", "blue", "cyan", "black", "white"};
    const TData data = generateddataset();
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

// The two halves, made once for each number of distinct values.
inline const testing::Demohalves& generatedhalves(int distinct) {
    static std::map<int, testing::Demohalves> made;
    auto [at, fresh] = made.try_emplace(distinct);
    if (fresh) {
        TRandom random(kStartseed);
        at->second.data = generateddataset();
        at->second.train = generatedinstances(random, distinct);
        at->second.test = generatedinstances(random, distinct);
        at->second.datasize = kInstances;
    }
    return at->second;
}

}  // namespace varno::bench
