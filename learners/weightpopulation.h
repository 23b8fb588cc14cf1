#pragma once
// The population of the genetic search of hyperplanes: each individual a
// hyperplane's coefficients and threshold, its merit at that threshold and
// the count of its non-zero coefficients, which breaks ties of merit.
#include <cstdint>

#include "core/data/nodes.h"
#include "learners/population.h"

namespace varno {

struct Tweightchromosome {
    // With n the run's input count: coefficients at 1..n, the threshold at
    // n + 1; every entry up to the tree record's 120 exists and those past
    // n + 1 stay 0.0, so a best individual is a whole hyperplane.
    Thyperplane coefficients;
    double merit = 0.0;              // lower is better; valid once evaluated
    // As the operators keep it, not as the coefficients would count: a new
    // individual counts all n coefficients, a step away from 0.0 adds one
    // and a removal takes one away.
    std::int32_t nonzerocount = 0;
};

using Tweightpopulation = Tpopulationof<Tweightchromosome>;

// The coefficients 1..n of the hyperplane that are not 0.0.
int countnonzero(const Thyperplane& h, int n);

// The exchange sort by merit from low to high, equal merits by fewer
// non-zero coefficients first.
void sortpopulation(Tweightpopulation& population);

}  // namespace varno
