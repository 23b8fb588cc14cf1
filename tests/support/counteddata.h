#pragma once
// Dataset definitions as the categories see them: counts of feature kinds
// and class sizes, without features or instances.
#include <cstdint>
#include <vector>

#include "core/data/dataset.h"

namespace varno::testing {

// A definition with the given counts of String, Integer and Real features
// besides the class, and the given class sizes.
inline TData counted(int strings, int integers, int reals, const std::vector<std::int32_t>& sizes) {
    TData d;
    d.stringcount = strings;
    d.integercount = integers;
    d.realcount = reals;
    d.numericcount = integers + reals;
    d.featurecount = strings + integers + reals + 1;
    d.classcount = static_cast<std::int32_t>(sizes.size());
    d.classsizes = {0};
    for (std::int32_t s : sizes) {
        d.classsizes.push_back(s);
        d.instancecount += s;
    }
    return d;
}

}  // namespace varno::testing
