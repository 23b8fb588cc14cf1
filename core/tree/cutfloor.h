#pragma once
// Floors under the multi-cut search's merits on one feature at one node: no
// choice of at most m cuts scores below the floor of m, whichever way the
// search takes. A feature whose floor is not below the best merit already
// found at the node cannot win there (a later feature wins only with a lower
// merit), and a number of cuts whose floor is above a merit found with
// another cannot give the feature's choice; their searches can be left out
// without changing the tree.
#include <span>
#include <vector>

#include "core/tree/keyhistogram.h"

namespace varno {

// The floors of m = 1..most cuts (entry m - 1) for a node's keys, when every
// usable value of the feature's value list lies within kLowestbound and
// kHighestbound (the parts are then ranges of sorted keys between the cuts);
// none where no floor is proven (weights outside the range the rounding
// argument covers, too many classes or cuts, an unknown criterion).
std::vector<double> cutmeritfloors(const Tkeyhistogram& histogram, std::span<const double> classweights,
                                   int criterion, int most);

}  // namespace varno
