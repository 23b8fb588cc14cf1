#include "learners/population.h"

#include <stdexcept>
#include <utility>

namespace varno {
namespace {

// Whether the exchange sort swaps individual a, placed before b, with b.
bool comesafter(const Tchromosome& a, const Tchromosome& b) {
    return a.fitness < b.fitness || (a.fitness == b.fitness && a.nodecount > b.nodecount);
}

}  // namespace

Tpopulation::Tpopulation(int size) {
    if (size < kFewest) throw std::invalid_argument("a population holds at least four individuals");
    individuals_.resize(static_cast<std::size_t>(size));
}

Tchromosome& Tpopulation::operator[](int i) {
    if (i < 1 || i > size()) throw std::out_of_range("no individual has this number");
    return individuals_[static_cast<std::size_t>(i) - 1];
}

const Tchromosome& Tpopulation::operator[](int i) const {
    if (i < 1 || i > size()) throw std::out_of_range("no individual has this number");
    return individuals_[static_cast<std::size_t>(i) - 1];
}

Tchromosome Tpopulation::individual(int i) const { return i >= 1 && i <= size() ? (*this)[i] : Tchromosome{}; }

void sortpopulation(Tpopulation& population) {
    const int p = population.size();
    for (int i = 1; i <= p; ++i)
        for (int j = i + 1; j <= p; ++j)
            if (comesafter(population[i], population[j])) std::swap(population[i], population[j]);

    for (int i = 1; i <= p; ++i) {
        int j = i + 1;
        while (j <= p) {
            if (sameindividual(population[i], population[j])) {
                for (int k = j; k < p; ++k) population[k] = population[k + 1];
                population[p] = Tchromosome{};
            } else {
                ++j;
            }
        }
    }
}

}  // namespace varno
