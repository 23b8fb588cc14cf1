#pragma once
// The split of a node at the cuts of a multi-cut search: one child per part,
// each labelled and tested with the cut values' 5-digit texts, which the
// branch tests read later.
#include <span>
#include <string>

#include "core/data/dataset.h"
#include "core/data/nodes.h"

namespace varno {

// The text of a cut value as a branch carries it: 5 significant digits.
std::string cuttext(double value);

// Gives the node m + 1 children for the bounds in cuts (m + 2 of them: the
// lowest bound, the m cut values, the highest bound) and moves each of the
// node's own instances whose value v of feature k lies in
// cuts[i-1] < v <= cuts[i] to the end of child i; the others (beyond the
// bounds, or without a number) stay in the node in their order. Each child's
// majority is the class most of its instances hold, unless `majorities` is
// false (a caller that counts them another way). Without m + 2 bounds, or
// for m below 1, nothing changes and the result is false.
bool splitcontinuous(Tnode& node, int k, int m, std::span<const double> cuts, const TData& data,
                     bool majorities = true);

}  // namespace varno
