#pragma once
// The costs of many parts by Information Gain with every class weight 1,
// which the multi-cut programme makes at every step of its passes: from the
// class counts below each of many bounds to those below one top,
// (n log2 n - sum of x log2 x) / total, every x log2 x read from the one
// table of whole counts.
#include <cstddef>
#include <cstdint>

namespace varno {

struct Tpartcosts {
    const double* nlogn;    // i log2 i of whole counts i, up to every count read
    double share;           // 1 / total
    std::size_t classes;
};

// The part from bottom up to top: the class sum from 0 in class order, then
// (nlogn[count] - sum) * share; `fixed` classes (0: costs.classes), so that
// the sum unrolls.
template <std::size_t fixed = 0>
inline double informationpart(const double* nlogn, double share, std::size_t classes, const std::int32_t* bottom,
                              const std::int32_t* top) {
    if constexpr (fixed != 0) classes = fixed;
    std::int32_t count = 0;
    double sum = 0.0;
    for (std::size_t c = 0; c < classes; ++c) {
        const std::int32_t k = top[c] - bottom[c];
        count += k;
        sum += nlogn[k];
    }
    return (nlogn[count] - sum) * share;
}

// out[i] is the part from bottoms[i * classes ...] up to top, for i < n, as
// informationpart makes it.
void informationparts(const Tpartcosts& costs, const std::int32_t* bottoms, std::size_t n, const std::int32_t* top,
                      double* out);

}  // namespace varno
