#include "core/data/categories.h"

#include <cstddef>

namespace varno {
namespace {

// 1 up to a, 2 up to b, 3 above.
int sizecode(std::int32_t count, std::int32_t a, std::int32_t b) {
    if (count <= a) return 1;
    if (count <= b) return 2;
    return 3;
}

}  // namespace

// The later tests override the earlier ones, so a definition without String
// and numeric features counts as integer.
int TData::featurekind() const {
    int code = 0;
    if (numericcount == 0) code = 10;
    if (numericcount > 0 && stringcount > 0) code = 30;
    if (stringcount == 0) code = realcount == 0 ? 21 : 22;
    return code;
}

int TData::instancesize(std::int32_t a, std::int32_t b) const { return sizecode(instancecount, a, b); }

int TData::featuresize(std::int32_t a, std::int32_t b) const { return sizecode(featurecount, a, b); }

int TData::classsize(std::int32_t a) const {
    if (classcount == 2) return 1;
    if (classcount <= a) return 2;
    return 3;
}

// A dataset without instances (its data.def unread or empty) has no class
// that holds a share of them, so none dominates.
int TData::dominance(std::int32_t p) const {
    if (instancecount <= 0) return 1;
    for (std::int32_t c = 1; c <= classcount && static_cast<std::size_t>(c) < classsizes.size(); ++c)
        if (100.0 * classsizes[static_cast<std::size_t>(c)] / instancecount > p) return 2;
    return 1;
}

bool incategory(const TData& dataset, Tcategoryaxis axis, int tag, const Tcategorylimits& limits) {
    switch (axis) {
        case Tcategoryaxis::featurekind: return dataset.featurekind() == 10 * tag;
        case Tcategoryaxis::continuouskind: return dataset.featurekind() % 10 == tag;
        case Tcategoryaxis::continuousall: return dataset.featurekind() / 10 == tag;
        case Tcategoryaxis::instancesize: return dataset.instancesize(limits.instancea, limits.instanceb) == tag;
        case Tcategoryaxis::featuresize: return dataset.featuresize(limits.featurea, limits.featureb) == tag;
        case Tcategoryaxis::classsize: return dataset.classsize(limits.classa) == tag;
        case Tcategoryaxis::dominance: return dataset.dominance(limits.dominance) == tag;
    }
    return false;
}

}  // namespace varno
