#include "learners/coordinatepasses.h"

#include <cmath>
#include <utility>

namespace varno {

Tpassresult coordinatepasses(Tpassstate start, double impurity, double epsilon,
                             const std::function<double(Tpassstate&)>& pass) {
    Tpassresult result{std::move(start), impurity, 0};
    // Far above every impurity, so the first pass runs unless epsilon is huge.
    double prev = 100.0;
    Tpassstate kept = result.state;
    while (std::fabs(result.merit - prev) > epsilon && result.merit < prev) {
        kept = result.state;
        prev = result.merit;
        result.merit = pass(result.state);
        ++result.passes;
        if (result.merit == 0.0) break;
    }
    if (result.merit > prev) {
        result.state = std::move(kept);
        result.merit = prev;
    }
    return result;
}

}  // namespace varno
