#pragma once
// Whether the processor has AVX2, asked once. The loops compiled for it are
// taken only where it does; any other x86-64 runs the plain loops, which
// give the same bits.

namespace varno {

#if defined(__x86_64__)
inline bool hasavx2() {
    static const bool avx2 = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx2") != 0;
    }();
    return avx2;
}
#else
inline bool hasavx2() { return false; }
#endif

}  // namespace varno
