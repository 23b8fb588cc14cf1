/*
 * Reads one feature of a node's own instances into two parallel lists, so that entry i of both
 * belongs to instance i.
 */
#include "core/tree/featurekeys.h"

#include <limits>

#include "core/tree/classify.h"

namespace varno {

double featurevalue(const Telement& instance, int k) {
    // Features count from 1: with 5 entries k may be 1 to 4, and 0 gives NaN although entry 0
    // exists.
    if (k < 1 || static_cast<std::size_t>(k) >= instance.features.size()) return std::numeric_limits<double>::quiet_NaN();
    const Tfeature& f = instance.features[static_cast<std::size_t>(k)];
    if (f.kind == Real) return f.realvalue;
    if (f.kind == Integer) return static_cast<double>(f.intvalue);
    return std::numeric_limits<double>::quiet_NaN();
}

Tfeaturekeys featurekeys(const Tnode& set, int k, const TData& data) {
    Tfeaturekeys out;
    out.keys.reserve(set.instances.size());
    out.classes.reserve(set.instances.size());
    for (const Telement& e : set.instances) {
        out.keys.push_back(featurevalue(e, k));
        out.classes.push_back(instanceclass(e, data));
    }
    return out;
}

}  // namespace varno
