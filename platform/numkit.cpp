#include "platform/numkit.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace varno {

std::vector<int> keyorder(const std::vector<long double>& keys, int first, int count) {
    if (count < 1 || first < 1 || static_cast<std::size_t>(first) + static_cast<std::size_t>(count) > keys.size())
        return {};
    std::vector<int> order(static_cast<std::size_t>(count));
    std::iota(order.begin(), order.end(), first);
    std::stable_sort(order.begin(), order.end(), [&keys](int x, int y) {
        const long double kx = keys[static_cast<std::size_t>(x)], ky = keys[static_cast<std::size_t>(y)];
        if (std::isnan(kx)) return false;
        if (std::isnan(ky)) return true;
        return kx < ky;
    });
    return order;
}

double sigmoid(double x) { return 1.0 / (1.0 + std::exp(-x)); }

}  // namespace varno
