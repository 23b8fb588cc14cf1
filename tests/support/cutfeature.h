#pragma once
// One feature of one node as the cut search receives it, for the tests of
// the search and of the floors under its merits: the keys, their classes,
// the value list and the class weights, drawn at random or laid out by hand.
#include <cstddef>
#include <random>
#include <span>
#include <sstream>
#include <string>
#include <vector>

#include "core/tree/cutsearch.h"
#include "core/tree/impurity.h"

namespace varno::testing {

struct Tfeatureset {
    std::vector<double> keys;
    std::vector<int> classes;
    std::vector<double> values;    // the value list
    std::vector<double> weights;   // from 1
    int classcount = 2;
    int criterion = InformationGain;
};

// Small steps off a value, some closer than 0.0001, which the search tells
// apart by the tolerance of its cuts.
inline constexpr double kNearoffsets[] = {0.0, 0.00003, 0.00005, 0.0001, 0.00015, -0.00005, 0.5};

inline Tcutsearch searchof(const Tfeatureset& s, int maxcuts = 0) {
    return Tcutsearch(s.keys, s.classes, s.values, s.weights, s.classcount, s.criterion, maxcuts);
}

// The feature for a failure message, numbers to the last digit.
inline std::string describe(const Tfeatureset& s, int m) {
    std::ostringstream out;
    out.precision(17);
    out << "m " << m << ", criterion " << s.criterion << ", classes " << s.classcount << "\nkeys/classes:";
    for (std::size_t i = 0; i < s.keys.size(); ++i) out << ' ' << s.keys[i] << '/' << s.classes[i];
    out << "\nvalues:";
    for (const double v : s.values) out << ' ' << v;
    out << "\nweights:";
    for (const double w : s.weights) out << ' ' << w;
    return out.str();
}

// Each class weighs 1, or, on one draw in two, a ratio drawn for each.
inline void drawweights(Tfeatureset& s, std::mt19937& random, std::span<const double> ratios) {
    const auto pick = [&](std::size_t n) { return static_cast<std::size_t>(random() % static_cast<unsigned>(n)); };
    s.weights.assign(static_cast<std::size_t>(s.classcount) + 1, 1.0);
    if (pick(2) == 0)
        for (int c = 1; c <= s.classcount; ++c) s.weights[static_cast<std::size_t>(c)] = ratios[pick(ratios.size())];
}

}  // namespace varno::testing
