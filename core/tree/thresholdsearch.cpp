#include "core/tree/thresholdsearch.h"

#include <algorithm>
#include <vector>

#include "core/tree/impurity.h"
#include "platform/numkit.h"

namespace varno {

Tthresholdchoice bestthreshold(std::span<const long double> keys, std::span<const int> classes,
                               std::span<const double> classweights, int classcount, int criterion) {
    const std::size_t n = std::min(keys.size(), classes.size());
    // With fewer than two instances there is no boundary, and nothing to sort.
    if (n < 2) return {};
    // Both buffers are used from 1.
    std::vector<long double> sortedkeys(1);
    std::vector<int> sortedclasses(1);
    sortedkeys.reserve(n + 1);
    sortedclasses.reserve(n + 1);
    for (std::size_t i = 0; i < n; ++i) {
        sortedkeys.push_back(keys[i]);
        sortedclasses.push_back(classes[i]);
    }
    sortbykey(sortedkeys, sortedclasses, 1, static_cast<int>(n));

    Tcounttable table(2, classcount);
    for (std::size_t i = 1; i <= n; ++i) table.add(2, sortedclasses[i]);
    const auto moveleft = [&](std::size_t i) {
        table.add(2, sortedclasses[i], -1.0);
        table.add(1, sortedclasses[i]);
    };
    Tthresholdchoice result;
    result.merit = 100.0;
    moveleft(1);
    for (std::size_t i = 2; i <= n; ++i) {
        // Sorted keys differ exactly where one is below the next; a NaN key,
        // sorted last, is below none and above none.
        if (sortedkeys[i - 1] < sortedkeys[i]) {
            const double m = merit(table, classweights, criterion, 2);
            if (m < result.merit) {
                result.merit = m;
                result.threshold = static_cast<double>(sortedkeys[i]);
            }
        }
        moveleft(i);
    }
    return result;
}

}  // namespace varno
