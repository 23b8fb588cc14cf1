/*
 * Builds the histogram from unsorted keys by filtering, sorting and feeding them to addsorted, and
 * finds positions among the distinct keys by binary search.
 */
#include "core/tree/keyhistogram.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace varno {

Tkeyhistogram::Tkeyhistogram(std::span<const double> keys, std::span<const int> classes, int classcount) {
    restart(classcount);
    std::vector<std::pair<double, int>> counted;
    const std::size_t n = std::min(keys.size(), classes.size());
    counted.reserve(n);
    // NaN is dropped before the sort, as it would break the ordering std::sort requires.
    for (std::size_t i = 0; i < n; ++i)
        if (!std::isnan(keys[i]) && classes[i] >= 1 && classes[i] <= classes_) counted.emplace_back(keys[i], classes[i]);
    std::sort(counted.begin(), counted.end(),
              [](const std::pair<double, int>& a, const std::pair<double, int>& b) { return a.first < b.first; });
    for (const auto& [key, c] : counted) addsorted(key, c);
}

void Tkeyhistogram::restart(int classcount) {
    classes_ = std::max(classcount, 0);
    keys_.clear();
    only_.clear();
    // The zero row for no keys, which addsorted copies for the first key.
    prefix_.assign(static_cast<std::size_t>(classes_), 0);
}

std::size_t Tkeyhistogram::below(double x) const {
    return static_cast<std::size_t>(std::lower_bound(keys_.begin(), keys_.end(), x) - keys_.begin());
}

// For distinct keys 1, 2, 5, below(2) is 1 and atmost(2) is 2.
std::size_t Tkeyhistogram::atmost(double x) const {
    return static_cast<std::size_t>(std::upper_bound(keys_.begin(), keys_.end(), x) - keys_.begin());
}

}  // namespace varno
