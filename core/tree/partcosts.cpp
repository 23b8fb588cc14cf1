#include "core/tree/partcosts.h"

#if defined(__x86_64__)
#include <immintrin.h>
#define VARNO_WIDEPARTS 1
#endif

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

#ifdef VARNO_WIDEPARTS
// One class's counts k of four parts into their counts and sums, the table
// read by a gather of every lane (the masked form: the plain one leaves its
// start unset).
[[gnu::target("avx2"), gnu::always_inline]] inline void addclass(const double* nlogn, __m128i k, __m128i& count,
                                                                  __m256d& sum) {
    count = _mm_add_epi32(count, k);
    const __m256d all = _mm256_castsi256_pd(_mm256_set1_epi64x(-1));
    sum = _mm256_add_pd(sum, _mm256_mask_i32gather_pd(_mm256_setzero_pd(), nlogn, k, all, 8));
}

// Four parts side by side, one in each lane, for `fixed` classes (0: any).
// Each lane adds its class terms from 0 in class order and then subtracts
// and multiplies, as informationpart does (no fused multiply-add: the target
// holds none).
template <std::size_t fixed>
[[gnu::target("avx2")]] void fourbyfour(const Tpartcosts& costs, const std::int32_t* bottoms, std::size_t n,
                                         const std::int32_t* top, double* out) {
    const std::size_t classes = fixed == 0 ? costs.classes : fixed;
    const double* const nlogn = costs.nlogn;
    const __m256d share = _mm256_set1_pd(costs.share);
    const __m256d zero = _mm256_setzero_pd();
    const __m256d all = _mm256_castsi256_pd(_mm256_set1_epi64x(-1));
    const auto width = static_cast<int>(classes);
    const __m128i rows = _mm_setr_epi32(0, width, 2 * width, 3 * width);
    // The rows' counts of two classes, c0 and c1, in the lanes 0-3 and 4-7:
    // the top's counts less them.
    const __m256i bytwo = _mm256_setr_epi32(0, 2, 4, 6, 1, 3, 5, 7);
    const __m256i byfour = _mm256_setr_epi32(0, 4, 1, 5, 2, 6, 3, 7);
    const __m256i top01 = _mm256_setr_epi32(top[0], top[0], top[0], top[0], top[1], top[1], top[1], top[1]);
    const __m256i top23 = fixed == 4 ? _mm256_setr_epi32(top[2], top[2], top[2], top[2], top[3], top[3], top[3], top[3])
                                     : top01;
    std::size_t i = 0;
    for (; i + 4 <= n; i += 4) {
        const std::int32_t* bottom = bottoms + i * classes;
        __m256d sum = zero;
        __m128i count = _mm_setzero_si128();
        if constexpr (fixed == 2) {
            const __m256i k = _mm256_sub_epi32(
                top01, _mm256_permutevar8x32_epi32(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(bottom)), bytwo));
            addclass(nlogn, _mm256_castsi256_si128(k), count, sum);
            addclass(nlogn, _mm256_extracti128_si256(k, 1), count, sum);
        } else if constexpr (fixed == 4) {
            // Rows i and i + 1 in a, i + 2 and i + 3 in b: interleaved, then
            // each class's four counts side by side.
            const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(bottom));
            const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(bottom + 8));
            const __m256i k01 = _mm256_sub_epi32(top01, _mm256_permutevar8x32_epi32(_mm256_unpacklo_epi32(a, b), byfour));
            const __m256i k23 = _mm256_sub_epi32(top23, _mm256_permutevar8x32_epi32(_mm256_unpackhi_epi32(a, b), byfour));
            addclass(nlogn, _mm256_castsi256_si128(k01), count, sum);
            addclass(nlogn, _mm256_extracti128_si256(k01, 1), count, sum);
            addclass(nlogn, _mm256_castsi256_si128(k23), count, sum);
            addclass(nlogn, _mm256_extracti128_si256(k23, 1), count, sum);
        } else {
            for (std::size_t c = 0; c < classes; ++c)
                addclass(nlogn, _mm_sub_epi32(_mm_set1_epi32(top[c]), _mm_i32gather_epi32(bottom + c, rows, 4)), count, sum);
        }
        const __m256d whole = _mm256_mask_i32gather_pd(zero, nlogn, count, all, 8);
        _mm256_storeu_pd(out + i, _mm256_mul_pd(_mm256_sub_pd(whole, sum), share));
    }
    if (i < n) informationpartsonebyone(costs, bottoms + i * classes, n - i, top, out + i);
}

bool widebyfour() {
    static const bool wide = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx2") != 0;
    }();
    return wide;
}
#endif

}  // namespace

void informationpartsonebyone(const Tpartcosts& costs, const std::int32_t* bottoms, std::size_t n,
                              const std::int32_t* top, double* out) {
    if (costs.classes == 2) return onebyone<2>(costs, bottoms, n, top, out);
    if (costs.classes == 3) return onebyone<3>(costs, bottoms, n, top, out);
    if (costs.classes == 4) return onebyone<4>(costs, bottoms, n, top, out);
    onebyone<0>(costs, bottoms, n, top, out);
}

void informationparts(const Tpartcosts& costs, const std::int32_t* bottoms, std::size_t n, const std::int32_t* top,
                      double* out) {
#ifdef VARNO_WIDEPARTS
    if (n >= 4 && costs.classes >= 2 && widebyfour()) {
        if (costs.classes == 2) return fourbyfour<2>(costs, bottoms, n, top, out);
        if (costs.classes == 3) return fourbyfour<3>(costs, bottoms, n, top, out);
        if (costs.classes == 4) return fourbyfour<4>(costs, bottoms, n, top, out);
        return fourbyfour<0>(costs, bottoms, n, top, out);
    }
#endif
    informationpartsonebyone(costs, bottoms, n, top, out);
}

}  // namespace varno
