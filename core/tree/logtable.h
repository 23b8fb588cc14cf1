#pragma once
// The numbers i log2 i of whole counts, which the split searches' costs read
// at every step, made once per thread and shared by its searches.
#include <cstddef>
#include <memory>
#include <vector>

namespace varno {

// i log2 i for i = 0 (as 0), 1, 2, ... and at least up to count, each as
// static_cast<double>(i) * std::log2(static_cast<double>(i)). A table once
// given never changes; a longer one replaces it for the later callers.
std::shared_ptr<const std::vector<double>> countlogtable(std::size_t count);

}  // namespace varno
