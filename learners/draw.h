#pragma once
// The draws of the genetic searches: a number from 0 to n - 1, from the run's
// generator or from a test's script. Each search draws in the order its
// operators give, and is reproducible only with that order.
#include <cstdint>
#include <functional>

#include "platform/random.h"

namespace varno {

using Tdraw = std::function<std::int32_t(std::int32_t n)>;

// The draws of the generator, which outlives them.
inline Tdraw drawsof(TRandom& generator) {
    return [&generator](std::int32_t n) { return generator.draw(n); };
}

}  // namespace varno
