/*
 * Compares two gene orders; looking for a non-zero gene in a is enough, since equal slots carry it
 * to b.
 */
#include "learners/chromosome.h"

#include <algorithm>

namespace varno {

bool sameindividual(const Tchromosome& a, const Tchromosome& b) {
    const bool holdsgenes = std::any_of(a.genes.begin() + 1, a.genes.end(), [](std::int32_t g) { return g != 0; });
    return holdsgenes && std::equal(a.genes.begin() + 1, a.genes.end(), b.genes.begin() + 1);
}

}  // namespace varno
