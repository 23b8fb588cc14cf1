#pragma once
// The categories the datasets are sorted into: the limits that divide the
// size axes and the dominance percentage, and which datasets a category of
// the dataset lists' select and deselect commands holds.
#include <cstdint>

#include "core/data/dataset.h"

namespace varno {

// "Data Set Classification Parameters".
struct Tcategorylimits {
    std::int32_t instancea = 199;   // most instances of a small dataset
    std::int32_t instanceb = 399;   // most instances of a medium one
    std::int32_t featurea = 1;      // most features of a small dataset
    std::int32_t featureb = 2;      // most features of a medium one
    std::int32_t classa = 1;        // most classes of a medium class count
    std::int32_t dominance = 1;     // percent of the instances above which a class dominates
};

// What a select or deselect command tests, with the command's tag.
enum class Tcategoryaxis {
    featurekind,      // featurekind = 10 x tag: 1 discrete, 3 mixed
    continuouskind,   // featurekind mod 10 = tag, among the continuous: 1 integer, 2 real
    continuousall,    // featurekind div 10 = tag: 2 every continuous dataset
    instancesize,
    featuresize,
    classsize,
    dominance,
};

bool incategory(const TData& dataset, Tcategoryaxis axis, int tag, const Tcategorylimits& limits);

}  // namespace varno
