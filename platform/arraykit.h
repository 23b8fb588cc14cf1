#pragma once
// Operations on whole arrays used from position 1: position 0 is allocated
// but never returned. Among equal extremes the first (lowest) position wins,
// as every search of the system keeps its first best candidate. An array with
// no position 1 gives position 0, which callers may index without leaving the
// array.
#include <cstdint>
#include <vector>

namespace varno {

int maxindex(const std::vector<std::int32_t>& values);
int maxindexreal(const std::vector<double>& values);
int minindexreal(const std::vector<double>& values);

// The number of elements at positions 1 and above that differ from the value.
int countdiffering(const std::vector<std::int32_t>& values, std::int32_t value);

// Positions 1 and above receive 1, 2, 3, ... in ascending order; position 0
// is left as it is.
void fillindexes(std::vector<std::int32_t>& values);

}  // namespace varno
