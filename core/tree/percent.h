#pragma once
// Percentages of counts, rounded to the nearest integer with halves to the
// even one, computed on integers so every machine gives the same figure.
#include <algorithm>
#include <cstdint>

namespace varno {

// 100 * part / whole; 0 when whole is 0 or below (an empty set scores 0 %).
inline int percentof(std::int64_t part, std::int64_t whole) {
    if (whole <= 0) return 0;
    const bool negative = part < 0;
    const std::int64_t scaled = 100 * (negative ? -part : part);
    std::int64_t quotient = scaled / whole;
    const std::int64_t twice = 2 * (scaled % whole);
    if (twice > whole || (twice == whole && quotient % 2 == 1)) ++quotient;
    return static_cast<int>(negative ? -quotient : quotient);
}

// A progress bar's position: percentof kept within 0..100, so more placed
// instances than the data size (a training file larger than the test file
// that set the data size) fill the bar and never overrun it.
inline int progresspercent(std::int64_t part, std::int64_t whole) {
    return std::clamp(percentof(part, whole), 0, 100);
}

}  // namespace varno
