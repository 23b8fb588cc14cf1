/*
 * Builds the children for each step of a genetic search by copying, shifting and splicing gene
 * lists. Parents are read from the front half of the population and children go to slots behind
 * it, so no operator changes a parent it has still to read. A child that starts as a plain copy
 * carries its parent's fitness and node count, so it must be evaluated before the next sort.
 */
#include "learners/geneticoperators.h"

namespace varno {
namespace {

// The genes first..last of the individual, appended to the child's genes.
void append(Tchromosome& child, const Tchromosome& from, int first, int last) {
    for (int i = first; i <= last; ++i) child.gene(++child.genecount) = from.gene(i);
}

// A child of a and b: a's genes 1..cut followed by b's from..lb.
Tchromosome joined(const Tchromosome& a, int cut, const Tchromosome& b, int from) {
    Tchromosome child = a;
    child.clear();
    child.genecount = 0;
    append(child, a, 1, cut);
    append(child, b, from, b.genecount);
    return child;
}

}  // namespace

bool Tgenes::drawable() const {
    for (int k = 1; k <= featurecount; ++k)
        if (k != classfeature) return true;
    return false;
}

std::int32_t Tgenes::feature() const {
    std::int32_t f = 0;
    do {
        f = draw(featurecount) + 1;
    } while (f == classfeature);
    return f;
}

void insertgene(Tpopulation& population, const Tgenes& genes) {
    const int q = population.parents();
    for (int p = 1; p <= q; ++p) {
        const Tchromosome& parent = population[p];
        const int length = parent.genecount;
        // A full parent is passed over before anything is drawn, so it uses up no random numbers.
        if (length >= kMostgenes) continue;
        const int pos = genes.draw(length + 1) + 1;
        const std::int32_t f = genes.feature();
        Tchromosome child = parent;
        // Shifts from the end down, so that no gene is overwritten before it has moved: genes 3, 5
        // with f = 7 at pos 2 become 3, 7, 5.
        for (int i = length; i >= pos; --i) child.gene(i + 1) = child.gene(i);
        child.gene(pos) = f;
        child.genecount = length + 1;
        population[q + p] = child;
    }
}

void deletegene(Tpopulation& population, const Tgenes& genes) {
    const int q = population.parents();
    for (int p = 1; p <= q; ++p) {
        const Tchromosome& parent = population[p];
        const int length = parent.genecount;
        if (length <= 1) continue;
        const int pos = genes.draw(length) + 1;
        Tchromosome child = parent;
        for (int i = pos; i < length; ++i) child.gene(i) = child.gene(i + 1);
        child.gene(length) = 0;
        child.genecount = length - 1;
        population[q + p] = child;
    }
}

void changegene(Tpopulation& population, const Tgenes& genes) {
    const int q = population.parents();
    for (int p = 1; p <= q; ++p) {
        const Tchromosome& parent = population[p];
        const int pos = genes.draw(parent.genecount) + 1;
        std::int32_t f = 0;
        // Ends as long as some feature is drawable: that feature and the stop gene can both come
        // up, and the present gene rules out at most one of them.
        do {
            f = genes.draw(genes.featurecount + 1) + 1;
        } while (f == genes.classfeature || f == parent.gene(pos));
        Tchromosome child = parent;
        child.gene(pos) = f;
        population[q + p] = child;
    }
}

void crossover(Tpopulation& population, const Tgenes& genes) {
    const int size = population.size();
    const int q = population.parents();
    for (int p = 1; p <= population.pairs(); ++p) {
        const Tchromosome a = population[p];
        const Tchromosome b = population[q - p + 1];
        if (a.genecount <= 1 || b.genecount <= 1) continue;
        const int cut1 = genes.draw(a.genecount) + 1;
        const int cut2 = genes.draw(b.genecount) + 1;
        if (cut1 + cut2 > kMostgenes) continue;
        // Each child has its own length test. With LA = 35, LB = 40 and cuts 30 and 15, the first
        // would hold 30 + 25 = 55 genes and is not made, while the second holds 15 + 5 = 20 and
        // is.
        if (cut1 + b.genecount - cut2 <= kMostgenes) population[q + p] = joined(a, cut1, b, cut2 + 1);
        if (cut2 + a.genecount - cut1 <= kMostgenes) population[size - p + 1] = joined(b, cut2, a, cut1 + 1);
    }
}

void concatenate(Tpopulation& population) {
    const int size = population.size();
    const int q = population.parents();
    for (int p = 1; p <= population.pairs(); ++p) {
        const Tchromosome a = population[p];
        // The index stays at 1 or above from 4 individuals on: there Q is 2 and the one pair joins
        // individual 1 with itself.
        const Tchromosome b = population[q - p];
        if (a.genecount + b.genecount > kMostgenes) continue;
        population[q + p] = joined(a, a.genecount, b, 1);
        population[size - p + 1] = joined(b, b.genecount, a, 1);
    }
}

}  // namespace varno
