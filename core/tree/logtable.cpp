#include "core/tree/logtable.h"

#include <algorithm>
#include <cmath>

namespace varno {

std::shared_ptr<const std::vector<double>> countlogtable(std::size_t count) {
    thread_local std::shared_ptr<const std::vector<double>> table;
    if (table && count < table->size()) return table;
    // Grown to twice at least, so a growing tree makes it a few times only.
    auto grown = std::make_shared<std::vector<double>>(table ? *table : std::vector<double>{0.0});
    const std::size_t size = std::max(count + 1, 2 * grown->size());
    grown->reserve(size);
    for (std::size_t i = grown->size(); i < size; ++i)
        grown->push_back(static_cast<double>(i) * std::log2(static_cast<double>(i)));
    table = std::move(grown);
    return table;
}

}  // namespace varno
