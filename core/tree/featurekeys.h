#pragma once
// What the split searches read of a node: each own instance's value of one
// continuous feature and its class index, in list order.
#include <vector>

#include "core/data/dataset.h"
#include "core/data/nodes.h"

namespace varno {

// The value of feature k: the real value of a Real value, the integer value
// of an Integer one; NaN for any other value and for a feature the instance
// lacks, which no search counts and no split moves.
double featurevalue(const Telement& instance, int k);

struct Tfeaturekeys {
    std::vector<double> keys;
    std::vector<int> classes;   // -1 for a class text that names no class
};

Tfeaturekeys featurekeys(const Tnode& set, int k, const TData& data);

}  // namespace varno
