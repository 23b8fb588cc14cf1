/*
 * Decides whether merits can be estimated and, if so, takes the thread's table; after an early
 * return the span stays empty, so usable() must be asked before any estimate.
 */
#include "core/tree/meritestimate.h"

#include "core/tree/impurity.h"
#include "core/tree/logtable.h"

namespace varno {

Tmeritestimate::Tmeritestimate(std::size_t instances, int classes, std::span<const double> classweights,
                               int criterion)
    : classes_(classes) {
    if (criterion != InformationGain || classes < 1 || classes > kEstimatedclasses || instances > kEstimatedinstances) return;
    for (int c = 1; c <= classes; ++c)
        if (classweight(classweights, c) != 1.0) return;
    usable_ = true;
    table_ = countlogtable(instances);
    // The span points into the vector that table_ keeps alive.
    xlog2x_ = *table_;
}

}  // namespace varno
