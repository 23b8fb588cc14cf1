#pragma once
// The populations of the genetic searches: exactly Population Size
// individuals, numbered from 1. After each sort the first half are the
// parents the operators read; the other half are the slots their children
// are written into.
#include <cstddef>
#include <stdexcept>
#include <utility>
#include <vector>

#include "learners/chromosome.h"

namespace varno {

template <class Tindividual>
class Tpopulationof {
public:
    // The smallest population a search runs with.
    static constexpr int kFewest = 4;

    // size individuals as Tindividual{} makes them; invalid_argument below
    // kFewest.
    explicit Tpopulationof(int size) {
        if (size < kFewest) throw std::invalid_argument("a population holds at least four individuals");
        individuals_.resize(static_cast<std::size_t>(size));
    }

    int size() const { return static_cast<int>(individuals_.size()); }   // P
    int parents() const { return size() / 2; }                           // Q: individuals 1..Q
    int pairs() const { return size() / 4; }                             // pairs of parents crossed

    // Individual i, 1..P; out_of_range otherwise.
    Tindividual& operator[](int i) { return individuals_.at(slot(i)); }
    const Tindividual& operator[](int i) const { return individuals_.at(slot(i)); }
    // Individual i, or an empty one for i past the population.
    Tindividual individual(int i) const { return i >= 1 && i <= size() ? (*this)[i] : Tindividual{}; }

private:
    std::size_t slot(int i) const {
        if (i < 1 || i > size()) throw std::out_of_range("no individual has this number");
        return static_cast<std::size_t>(i) - 1;
    }

    std::vector<Tindividual> individuals_;   // individual i at i - 1
};

// The exchange sort of the genetic searches: for i = 1..P and, inside,
// j = i+1..P, individuals i and j swap places when comesafter(i, j). It is
// not stable, and the searches depend on the order of equal individuals it
// leaves.
template <class Tindividual, class Comesafter>
void exchangesort(Tpopulationof<Tindividual>& population, Comesafter comesafter) {
    const int p = population.size();
    for (int i = 1; i <= p; ++i)
        for (int j = i + 1; j <= p; ++j)
            if (comesafter(population[i], population[j])) std::swap(population[i], population[j]);
}

// The search over ID3 trees.
using Tpopulation = Tpopulationof<Tchromosome>;

// Orders the population by fitness from high to low, equal fitness by node
// count from low to high, with the exchange sort whose order of equal
// individuals the search depends on; then every individual with the same
// genes as one before it goes, those behind it move up one place and an
// empty individual takes the last slot.
void sortpopulation(Tpopulation& population);

}  // namespace varno
