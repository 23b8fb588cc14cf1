#pragma once
// Floors under the multi-cut search's merits on one feature at one node: no
// choice of at most m cuts scores below the floor of m, whichever way the
// search takes. A feature whose floor is not below the best merit already
// found at the node cannot win there (a later feature wins only with a lower
// merit), and a number of cuts whose floor is above a merit found with
// another cannot give the feature's choice; their searches can be left out
// without changing the tree.
#include <cstddef>
#include <span>
#include <vector>

#include "core/tree/keyhistogram.h"

namespace varno {

// The floors of m = 1..most cuts (entry m - 1) for a node's keys, when every
// usable value of the feature's value list lies within kLowestbound and
// kHighestbound (the parts are then ranges of sorted keys between the cuts);
// none where no floor is proven (weights outside the range the rounding
// argument covers, too many classes or cuts, an unknown criterion). The
// grid has at most `blocks` blocks: fewer cost less and lie lower. Where at
// most `exact` blocks (or `blocks`, the more) take in every position a
// cheapest partition may cut at, the grid takes them all, and the floors are
// the optima less the slack; `optimal`, when given, tells whether they are.
inline constexpr std::size_t kFloorblocks = 64;
inline constexpr int kMostclasses = 10000;
std::vector<double> cutmeritfloors(const Tkeyhistogram& histogram, std::span<const double> classweights,
                                   int criterion, int most, std::size_t blocks = kFloorblocks,
                                   std::size_t exact = 0, bool* optimal = nullptr);

// Whether cutmeritfloors gives floors of `most` cuts over a histogram of
// that many classes, the values within the bounds.
bool floorsgiven(std::span<const double> classweights, int classes, int criterion, int most);
// No floor cutmeritfloors gives is below this one: a bound that costs
// nothing, for ordering floors not yet made.
double lowestfloor(int classes, int criterion);
// Whether the floors may take the wider vector steps of the machine where it
// has them (they may by default): the floors are the same to the bit either
// way, which is what this is for telling.
void allowwidesteps(bool allowed);
// Whether the rounding argument covers the weights (entry 0 unused), the
// classes and the criterion.
bool floorscovered(std::span<const double> classweights, int classes, int criterion);
// The floor under every merit the search computes where the optimum of the
// parts' costs in the x log2 x forms (described in cutfloor.cpp), over at
// most 65 parts or a relaxation of them, comes to `optimum` as computed:
// less the slack of the rounding, and not below 0 where no merit is.
double meritfloor(double optimum, int classes, int criterion);

}  // namespace varno
