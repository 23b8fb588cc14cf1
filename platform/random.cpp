#include "platform/random.h"

namespace varno {

std::int32_t TRandom::draw(std::int32_t n) {
    std::uint32_t old = state_.load();
    std::uint32_t next = 0;
    do {
        next = old * 134775813u + 1u;
    } while (!state_.compare_exchange_weak(old, next));
    if (n <= 0) return 0;
    const std::uint64_t product = static_cast<std::uint64_t>(next) * static_cast<std::uint32_t>(n);
    return static_cast<std::int32_t>(product >> 32);
}

TRandom& runtimerandom() {
    static TRandom shared(kStartseed);
    return shared;
}

}  // namespace varno
