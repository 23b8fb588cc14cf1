/*
 * Finds the lowest pairwise sum of two cost runs with vector registers on x86-64, and with
 * lowestsum elsewhere. lowestsumwide picks the loop by run length and processor. Both vector loops
 * keep two registers of running minima that start at infinity, fold them into one number and
 * finish the leftover sums singly, so an empty run gives infinity.
 */
#include "core/tree/lowestsum.h"

#include "core/tree/processorsteps.h"

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace varno {
namespace {

constexpr double kInfinite = std::numeric_limits<double>::infinity();

#if defined(__x86_64__)
[[gnu::target("avx2")]] double lowestfourwide(const double* a, const double* b, std::size_t n) {
    __m256d low0 = _mm256_set1_pd(kInfinite);
    __m256d low1 = low0;
    std::size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        low0 = _mm256_min_pd(low0, _mm256_add_pd(_mm256_loadu_pd(a + i), _mm256_loadu_pd(b + i)));
        low1 = _mm256_min_pd(low1, _mm256_add_pd(_mm256_loadu_pd(a + i + 4), _mm256_loadu_pd(b + i + 4)));
    }
    // At most one block of four is left here: n = 15 takes eight, then four, then three single
    // sums below.
    if (i + 4 <= n) {
        low0 = _mm256_min_pd(low0, _mm256_add_pd(_mm256_loadu_pd(a + i), _mm256_loadu_pd(b + i)));
        i += 4;
    }
    alignas(32) double lanes[4];
    _mm256_store_pd(lanes, _mm256_min_pd(low0, low1));
    double low = std::min(std::min(lanes[0], lanes[1]), std::min(lanes[2], lanes[3]));
    for (; i < n; ++i) low = std::min(low, a[i] + b[i]);
    return low;
}

double lowesttwowide(const double* a, const double* b, std::size_t n) {
    __m128d m0 = _mm_set1_pd(kInfinite);
    __m128d m1 = m0;
    std::size_t i = 0;
    for (; i + 4 <= n; i += 4) {
        m0 = _mm_min_pd(m0, _mm_add_pd(_mm_loadu_pd(a + i), _mm_loadu_pd(b + i)));
        m1 = _mm_min_pd(m1, _mm_add_pd(_mm_loadu_pd(a + i + 2), _mm_loadu_pd(b + i + 2)));
    }
    m0 = _mm_min_pd(m0, m1);
    double low = std::min(_mm_cvtsd_f64(m0), _mm_cvtsd_f64(_mm_unpackhi_pd(m0, m0)));
    for (; i < n; ++i) low = std::min(low, a[i] + b[i]);
    return low;
}
#endif

}  // namespace

double lowestsumwide(const double* a, const double* b, std::size_t n) {
#if defined(__x86_64__)
    // The AVX2 loop may run only where hasavx2() holds; the two-wide loop needs just SSE2, which
    // x86-64 always has.
    if (n >= 8 && hasavx2()) return lowestfourwide(a, b, n);
    return lowesttwowide(a, b, n);
#else
    return lowestsum(a, b, n);
#endif
}

}  // namespace varno
