#pragma once
// Small sets of Real inputs for the tests of the hyperplane learners: a
// definition of n inputs and a class, instances of it, a noisy set whose
// classes lie on either side of a slanted line, and clusters of instances
// around given centres.
#include <cstddef>
#include <string>
#include <vector>

#include "core/data/dataset.h"
#include "core/data/nodes.h"
#include "platform/random.h"

namespace varno::testing {

// n Real inputs and the class as the last feature, with room for the
// synthetic feature behind it.
inline TData realdata(int n, int classes = 2) {
    TData data;
    for (int c = 0; c < classes; ++c) data.classes.push_back(std::string(1, static_cast<char>('a' + c)));
    data.classcount = classes;
    data.featurecount = n + 1;
    data.classfeature = n + 1;
    data.inputcount = n;
    data.featuredefs.resize(static_cast<std::size_t>(n) + 2);
    for (int k = 1; k <= n; ++k) data.featuredefs[static_cast<std::size_t>(k)].kind = Real;
    data.featuredefs[static_cast<std::size_t>(n) + 1].kind = ClassDef;
    return data;
}

inline Telement instance(const std::vector<double>& inputs, const std::string& cls) {
    Telement e;
    e.features.resize(inputs.size() + 3);
    for (std::size_t i = 0; i < inputs.size(); ++i) e.features[i + 1] = {Real, "x", inputs[i], 0};
    e.features[inputs.size() + 1] = {ClassDef, cls, 0.0, 0};
    return e;
}

// Instances of n inputs from 0 to 1 whose class is mostly that of the side
// of a slanted line through the first two inputs (the first alone for one
// input), with some noise.
inline Pnode slanted(int count, int n, TRandom& random) {
    Pnode set = newset();
    for (int i = 0; i < count; ++i) {
        std::vector<double> x;
        for (int k = 0; k < n; ++k) x.push_back(random.draw(1001) / 1000.0);
        const double second = n > 1 ? x[1] : 0.5;
        const bool above = 0.7 * x[0] - 0.4 * second > 0.1;
        const bool noise = random.draw(10) == 0;
        addinstance(*set, instance(x, above != noise ? "a" : "b"));
    }
    return set;
}

// count instances around each of the centres, class i at centre i.
inline Pnode clusters(const std::vector<std::vector<double>>& centres, int count, double spread, TRandom& random) {
    Pnode set = newset();
    for (int i = 0; i < count; ++i) {
        const std::size_t c = static_cast<std::size_t>(i) % centres.size();
        std::vector<double> x;
        for (double m : centres[c]) x.push_back(m + spread * (random.draw(2001) / 1000.0 - 1.0));
        addinstance(*set, instance(x, std::string(1, static_cast<char>('a' + c))));
    }
    return set;
}

}  // namespace varno::testing
