#pragma once
// The lowest of the pairwise sums of two runs of costs, which the multi-cut
// programme and the floors under its merits take at every step.
#include <algorithm>
#include <cstddef>
#include <limits>

namespace varno {

// The lowest a[i] + b[i], i < n; infinite for n = 0. Four running minima
// let the sums go side by side.
inline double lowestsum(const double* a, const double* b, std::size_t n) {
    constexpr double kInfinite = std::numeric_limits<double>::infinity();
    double m0 = kInfinite, m1 = kInfinite, m2 = kInfinite, m3 = kInfinite;
    std::size_t i = 0;
    for (; i + 4 <= n; i += 4) {
        m0 = std::min(m0, a[i] + b[i]);
        m1 = std::min(m1, a[i + 1] + b[i + 1]);
        m2 = std::min(m2, a[i + 2] + b[i + 2]);
        m3 = std::min(m3, a[i + 3] + b[i + 3]);
    }
    for (; i < n; ++i) m0 = std::min(m0, a[i] + b[i]);
    return std::min(std::min(m0, m1), std::min(m2, m3));
}

// The same lowest, taken with the processor's vector steps (four sums a step
// with AVX2, two with SSE2). For sums that are never NaN and never -0 the
// lowest is one number whichever order the sums are met in, so it is
// lowestsum's.
double lowestsumwide(const double* a, const double* b, std::size_t n);

}  // namespace varno
