/*
 * Grows a tree whose hyperplanes come from a genetic search at the node being split. choosesplit
 * calls searchhyperplane, which breeds the shared population, has evaluate fill in the merits and
 * sorts after each operator; the winner waits in chosen_ until applysplit splits the node by it.
 * The constructor checks both sizes before the population is built.
 */
#include "learners/multigenetic.h"

#include <cstddef>
#include <stdexcept>
#include <string>
#include <utility>

#include "learners/hyperplaneoperators.h"

namespace varno {
namespace {

// Returns the value so that it can check inside an initialiser list; both bounds are accepted, so
// a Run Size of 500 passes and 501 throws.
int checked(int value, int low, int high, const char* what) {
    if (value < low || value > high)
        throw std::invalid_argument(std::string("the genetic search's ") + what + " is out of its range");
    return value;
}

std::size_t at(int i) { return static_cast<std::size_t>(i); }

// The multivariate growth, with the memory in use reported at every node
// rather than after each split.
Tgrowthpolicy growthpolicy() {
    Tgrowthpolicy policy = Tgrowthpolicy::multivariate();
    policy.memory = Tgrowthpolicy::Tmemory::atnode;
    return policy;
}

}  // namespace

TMultigenetic::TMultigenetic(const Runlinks& links, int runsize, int populationsize)
    : TMultivariate(links),
      runsize(checked(runsize, 1, 500, "Run Size")),
      populationsize(checked(populationsize, Tweightpopulation::kFewest, 120, "Population Size")),
      population(populationsize) {
    learnername = "Multigenetic";
    forest = false;
}

void TMultigenetic::buildtree(Tnode& node) { grow(*trainset, node, growthpolicy()); }

void TMultigenetic::evaluate(const Thyperplanescore& score, bool first) {
    const int n = inputs();
    // Parents keep the merits they have: with 20 individuals and 10 parents, a call with first
    // false scores 11 to 20.
    for (int i = first ? 1 : population.parents() + 1; i <= population.size(); ++i) {
        Tweightchromosome& individual = population[i];
        individual.merit = score.merit(individual.coefficients, individual.coefficients[at(n) + 1]);
    }
}

std::optional<Thyperplane> TMultigenetic::searchhyperplane(const Tnode& node) {
    const int n = inputs();
    const Tdraw draw = draws();
    // The node's inputs and classes are read once for every merit of its
    // search.
    const Thyperplanescore score(node, n, classesof(node), classweights, static_cast<int>(data.classes.size()),
                                 partitionmerit);
    newpopulation(population, n, draw);
    for (int g = 1; g <= runsize; ++g) {
        if (Terminated()) return std::nullopt;
        crossover(population, n, draw);
        // Generation 1 scores the parents too, as evaluate has not yet seen this population. With
        // 20 individuals and 10 parents it costs 20 + 10 + 10 = 40 merits, a later generation 30.
        evaluate(score, g == 1);
        // The next evaluate skips positions up to parents(), so the merits must be filled in
        // before this sort decides who stands there.
        sortpopulation(population);
        perturbcoefficient(population, n, draw);
        evaluate(score, false);
        sortpopulation(population);
        dropcoefficient(population, n, draw);
        evaluate(score, false);
        sortpopulation(population);
    }
    Thyperplane h = population[1].coefficients;
    h[at(n) + 2] = population[1].merit;
    return h;
}

Tsplitverdict TMultigenetic::choosesplit(Tnode& node) {
    const int n = inputs();
    startnode(node);
    std::optional<Thyperplane> found = searchhyperplane(node);
    if (!found) {
        // startnode marked the inputs used; a node left a leaf by a stop uses none.
        node.used.assign(node.used.size(), false);
        return Tsplitverdict::unplacedleaf;
    }
    chosen_ = std::move(*found);
    for (int k = 1; k <= n && at(k) < node.used.size(); ++k) node.used[at(k)] = chosen_[at(k)] != 0.0;
    return Tsplitverdict::split;
}

void TMultigenetic::applysplit(Tnode& node) { hyperplanesplit(node, chosen_); }

}  // namespace varno
