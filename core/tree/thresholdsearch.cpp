#include "core/tree/thresholdsearch.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/tree/impurity.h"

namespace varno {

Tthresholdchoice bestthreshold(std::span<const long double> keys, std::span<const int> classes,
                               std::span<const double> classweights, int classcount, int criterion) {
    const std::size_t n = std::min(keys.size(), classes.size());
    // With fewer than two instances there is no boundary, and nothing to sort.
    if (n < 2) return {};
    // Equal keys are never separated, so the order the sort leaves them in
    // changes no count at a boundary: an unstable sort serves. NaN keys go
    // last, unsorted.
    struct Tkeyed {
        long double key;
        int cls;
    };
    std::vector<Tkeyed> sorted;
    sorted.reserve(n);
    for (std::size_t i = 0; i < n; ++i) sorted.push_back({keys[i], classes[i]});
    const auto numbers = std::partition(sorted.begin(), sorted.end(), [](const Tkeyed& e) { return !std::isnan(e.key); });
    std::sort(sorted.begin(), numbers, [](const Tkeyed& x, const Tkeyed& y) { return x.key < y.key; });

    Tcounttable table(2, classcount);
    for (const Tkeyed& e : sorted) table.add(2, e.cls);
    const auto moveleft = [&](std::size_t i) {
        table.add(2, sorted[i].cls, -1.0);
        table.add(1, sorted[i].cls);
    };
    Tthresholdchoice result;
    result.merit = 100.0;
    moveleft(0);
    for (std::size_t i = 1; i < n; ++i) {
        // Sorted keys differ exactly where one is below the next; a NaN key,
        // sorted last, is below none and above none.
        const double last = static_cast<double>(sorted[i - 1].key);
        if (last < static_cast<double>(sorted[i].key)) {
            const double m = merit(table, classweights, criterion, 2);
            if (m < result.merit) {
                result.merit = m;
                result.threshold = last;
            }
        }
        moveleft(i);
    }
    return result;
}

}  // namespace varno
