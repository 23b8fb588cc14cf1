#include "learners/population.h"

namespace varno {
namespace {

// Whether the exchange sort swaps individual a, placed before b, with b.
bool comesafter(const Tchromosome& a, const Tchromosome& b) {
    return a.fitness < b.fitness || (a.fitness == b.fitness && a.nodecount > b.nodecount);
}

}  // namespace

void sortpopulation(Tpopulation& population) {
    exchangesort(population, comesafter);
    const int p = population.size();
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
