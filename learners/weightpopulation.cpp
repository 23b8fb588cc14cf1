#include "learners/weightpopulation.h"

#include <cstddef>

namespace varno {
namespace {

// Whether the exchange sort swaps individual a, placed before b, with b.
bool comesafter(const Tweightchromosome& a, const Tweightchromosome& b) {
    return a.merit > b.merit || (a.merit == b.merit && a.nonzerocount > b.nonzerocount);
}

}  // namespace

int countnonzero(const Thyperplane& h, int n) {
    int count = 0;
    for (int k = 1; k <= n && static_cast<std::size_t>(k) < h.size(); ++k)
        if (h[static_cast<std::size_t>(k)] != 0.0) ++count;
    return count;
}

void sortpopulation(Tweightpopulation& population) { exchangesort(population, comesafter); }

}  // namespace varno
