#include "core/tree/meritestimate.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/tree/impurity.h"

namespace varno {

Tmeritestimate::Tmeritestimate(std::size_t instances, int classes, std::span<const double> classweights,
                               int criterion)
    : classes_(classes) {
    if (criterion != InformationGain || classes < 1 || classes > kEstimatedclasses || instances > kEstimatedinstances) return;
    for (int c = 1; c <= classes; ++c)
        if (classweight(classweights, c) != 1.0) return;
    usable_ = true;
    thread_local std::vector<double> table{0.0};
    if (table.size() <= instances) {
        const std::size_t from = table.size();
        table.resize(std::max(instances + 1, 2 * from));
        for (std::size_t k = from; k < table.size(); ++k) {
            const auto x = static_cast<double>(k);
            table[k] = x * std::log2(x);
        }
    }
    xlog2x_ = table;
}

}  // namespace varno
