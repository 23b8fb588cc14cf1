#include "core/tree/partcosts.h"

namespace varno {
namespace {

// With the class count `fixed` (0: any), so that the class sums unroll.
template <std::size_t fixed>
void onebyone(const Tpartcosts& costs, const std::int32_t* bottoms, std::size_t n, const std::int32_t* top,
              double* out) {
    const std::size_t classes = fixed == 0 ? costs.classes : fixed;
    // Held apart from costs, which the stores into out could otherwise
    // reach, so they stay in registers.
    const double* const nlogn = costs.nlogn;
    const double share = costs.share;
    for (std::size_t i = 0; i < n; ++i) out[i] = informationpart<fixed>(nlogn, share, classes, bottoms + i * classes, top);
}

}  // namespace

// One part at a time: four side by side, with the table read by gathers,
// take fewer instructions but more time (a gather costs about what the loads
// it replaces do, and the counts must first be put in lanes).
void informationparts(const Tpartcosts& costs, const std::int32_t* bottoms, std::size_t n, const std::int32_t* top,
                      double* out) {
    if (costs.classes == 2) return onebyone<2>(costs, bottoms, n, top, out);
    if (costs.classes == 3) return onebyone<3>(costs, bottoms, n, top, out);
    if (costs.classes == 4) return onebyone<4>(costs, bottoms, n, top, out);
    onebyone<0>(costs, bottoms, n, top, out);
}

}  // namespace varno
