#pragma once
// The population of the genetic search over ID3 trees: exactly Population
// Size individuals, numbered from 1. After each sort the first half are the
// parents the operators read; the other half are the slots their children
// are written into.
#include <vector>

#include "learners/chromosome.h"

namespace varno {

class Tpopulation {
public:
    // The smallest population the search runs with.
    static constexpr int kFewest = 4;

    // size empty individuals; invalid_argument below kFewest.
    explicit Tpopulation(int size);

    int size() const { return static_cast<int>(individuals_.size()); }   // P
    int parents() const { return size() / 2; }                           // Q: individuals 1..Q
    int pairs() const { return size() / 4; }                             // R: of crossover and concatenation

    // Individual i, 1..P; out_of_range otherwise.
    Tchromosome& operator[](int i);
    const Tchromosome& operator[](int i) const;
    // Individual i, or an empty one for i past the population.
    Tchromosome individual(int i) const;

private:
    std::vector<Tchromosome> individuals_;   // individual i at i - 1
};

// Orders the population by fitness from high to low, equal fitness by node
// count from low to high, with the exchange sort whose order of equal
// individuals the search depends on; then every individual with the same
// genes as one before it goes, those behind it move up one place and an
// empty individual takes the last slot.
void sortpopulation(Tpopulation& population);

}  // namespace varno
