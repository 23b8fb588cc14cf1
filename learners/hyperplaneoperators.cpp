/*
 * Fills and varies a population of hyperplanes, each a row of entries from index 1: n
 * coefficients, then the threshold at n + 1. The operators copy parents from the front half into
 * slots behind it, and a copy carries its parent's merit, so merits must be set again before the
 * next sort. The count of non-zero coefficients is adjusted step by step, except in crossover,
 * which counts afresh.
 */
#include "learners/hyperplaneoperators.h"

#include <algorithm>
#include <cstddef>
#include <utility>

#include "core/tree/treefile.h"

namespace varno {
namespace {

constexpr double kStep = 0.01;

std::size_t at(int i) { return static_cast<std::size_t>(i); }

// Room for the coefficients, the threshold and the merit, and at least the
// tree record's entries.
std::size_t hyperplanesize(int n) { return std::max(kRecordentries + 1, at(n) + 3); }

// a's entries 1..cut followed by b's cut+1..n+1.
Tweightchromosome crossed(const Tweightchromosome& a, const Tweightchromosome& b, int cut, int n) {
    Tweightchromosome child = a;
    // With n = 3 and cut 2 the child is a1, a2, b3 and b's threshold; with cut n + 1 the loop does
    // not run and the child keeps all of a's entries.
    for (int j = cut + 1; j <= n + 1; ++j) child.coefficients[at(j)] = b.coefficients[at(j)];
    child.nonzerocount = countnonzero(child.coefficients, n);
    return child;
}

}  // namespace

void newpopulation(Tweightpopulation& population, int n, const Tdraw& draw) {
    for (int p = 1; p <= population.size(); ++p) {
        Tweightchromosome& individual = population[p];
        individual.coefficients.assign(hyperplanesize(n), 0.0);
        for (int j = 1; j <= n + 1; ++j)
            individual.coefficients[at(j)] = 2 * (500 - draw(1000)) / 1000.0;
        individual.merit = 0.0;
        individual.nonzerocount = n;
    }
}

void crossover(Tweightpopulation& population, int n, const Tdraw& draw) {
    const int size = population.size();
    const int q = population.parents();
    for (int p = 1; p <= population.pairs(); ++p) {
        const int cut = draw(n) + 2;
        const Tweightchromosome a = population[p];
        const Tweightchromosome b = population[q - p + 1];
        population[q + p] = crossed(a, b, cut, n);
        population[size - p + 1] = crossed(b, a, cut, n);
    }
}

void perturbcoefficient(Tweightpopulation& population, int n, const Tdraw& draw) {
    const int size = population.size();
    for (int p = 1; p <= population.parents(); ++p) {
        const int k = draw(n) + 2;
        const Tweightchromosome& parent = population[p];
        Tweightchromosome child = parent;
        const double entry = parent.coefficients[at(k)];
        if (entry == 0.0) ++child.nonzerocount;
        child.coefficients[at(k)] = draw(2) == 0 ? entry - kStep : entry + kStep;
        // Children fill the population from its end: with P = 9 and Q = 4 they take slots 9 down
        // to 6, and slot 5 keeps its individual.
        population[size - p + 1] = std::move(child);
    }
}

void dropcoefficient(Tweightpopulation& population, int n, const Tdraw& draw) {
    const int size = population.size();
    for (int p = 1; p <= population.parents(); ++p) {
        // k goes no higher than n, so the threshold is never dropped.
        const int k = draw(n) + 1;
        const Tweightchromosome& parent = population[p];
        if (parent.nonzerocount <= 1 || parent.coefficients[at(k)] == 0.0) continue;
        Tweightchromosome child = parent;
        child.coefficients[at(k)] = 0.0;
        --child.nonzerocount;
        population[size - p + 1] = std::move(child);
    }
}

}  // namespace varno
