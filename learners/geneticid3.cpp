/*
 * Evolves orders of split features and turns the best of them into decision trees. After each of a
 * generation's five operators the children's trees are grown on the training set to set their
 * fitness, and the population is sorted, since the next operator takes its parents from the front
 * half. The growth walk calls back here: choosesplit takes the next gene and applysplit carries
 * out that choice. Both work on growing_, which growtree resets for each tree. The final trees are
 * grown from traincopy, after the training set has been freed.
 */
#include "learners/geneticid3.h"

#include <stdexcept>
#include <string>

#include "core/tree/treemeasures.h"
#include "platform/heapstatus.h"
#include "platform/numbertext.h"

namespace varno {
namespace {

int checked(int value, int low, int high, const char* what) {
    if (value < low || value > high)
        throw std::invalid_argument(std::string("the genetic search's ") + what + " is out of its range");
    return value;
}

}  // namespace

// Members are initialised in the order the class declares them, so all three sizes are checked
// before the population is built, and a bad one throws first.
TGeneticID3::TGeneticID3(const Runlinks& links, int runsize, int populationsize, int forestsize)
    : TUnivariate(links),
      runsize(checked(runsize, 1, 500, "Run Size")),
      populationsize(checked(populationsize, Tpopulation::kFewest, 120, "Population Size")),
      forestsize(checked(forestsize, 0, 10, "Forest Size")),
      population(populationsize) {
    learnername = "Geneticid3";
    forest = false;
}

void TGeneticID3::checksetup() const {
    // Without this check the first feature draw could loop for ever: when the only feature is the
    // class, draw(1) + 1 gives 1 each time and is rejected each time.
    if (!Tgenes{data.featurecount, data.classfeature, {}}.drawable())
        throw std::invalid_argument("the dataset " + data.name +
                                    " has no feature besides the class, so the genetic search has no gene to draw");
}

Tgenes TGeneticID3::genes() {
    return Tgenes{data.featurecount, data.classfeature, drawsof(random())};
}

void TGeneticID3::Execute() {
    if (batchmode)
        evolve();
    else
        runinteractive();
}

void TGeneticID3::runinteractive() {
    initrun();
    evolve();
    showresults();
}

int TGeneticID3::growtree(Tnode& node, const Tchromosome& individual) {
    growing_ = Tgrowing{&individual, 0, {}};
    grow(node, node, Tgrowthpolicy::quiet());
    return growing_.used;
}

Tsplitverdict TGeneticID3::choosesplit(Tnode& node) {
    const Tchromosome& individual = *growing_.individual;
    if (growing_.used >= individual.genecount) return Tsplitverdict::leaf;
    const int k = individual.gene(growing_.used + 1);
    if (k > data.featurecount) return Tsplitverdict::leaf;
    // The gene counts as used before it is known to split, so one that fails below is still spent,
    // and applysplit finds the node's gene at index used. A stop gene has returned earlier and
    // stays next in line, so each later node that asks becomes a leaf too.
    ++growing_.used;
    const auto at = static_cast<std::size_t>(k);
    // A gene outside the feature definitions is given ClassDef, which is neither numeric nor
    // String, so it ends as a leaf instead of indexing past the table.
    const Tfeaturekind kind = at < data.featuredefs.size() && k >= 1 ? data.featuredefs[at].kind : ClassDef;
    if (kind == Real || kind == Integer) {
        collectvalues(node, k);
        growing_.cuts = bestcutsupto(node, k, splitno);
        if (!growing_.cuts.found()) return Tsplitverdict::leaf;
    } else if (kind != String) {
        return Tsplitverdict::leaf;
    }
    return Tsplitverdict::split;
}

void TGeneticID3::applysplit(Tnode& node) {
    const int k = growing_.individual->gene(growing_.used);
    if (data.featuredefs[static_cast<std::size_t>(k)].kind == String) {
        discretesplit(node, k);
    } else {
        cuts = growing_.cuts.cuts;
        splitcontinuous(node, k, growing_.cuts.count);
    }
}

Pnode TGeneticID3::grown(const Tnode& set, const Tchromosome& individual, int* used) {
    Pnode root;
    copyset(set, root, true);
    const int genesused = growtree(*root, individual);
    if (used) *used = genesused;
    return root;
}

void TGeneticID3::evaluate(bool first) {
    const int size = population.size();
    const int trainsize = countinstances(*trainset);
    for (int i = first ? 1 : population.parents() + 1; i <= size; ++i) {
        Tchromosome& individual = population[i];
        int used = 0;
        const Pnode root = grown(*trainset, individual, &used);
        // Genes the growth did not use are cut off, so later operators do not work on them. With
        // genes 3, stop, 5 and a root that splits by 3, used is 1 and only gene 3 remains.
        if (individual.genecount > used) {
            for (int g = used + 1; g <= individual.genecount; ++g) individual.gene(g) = 0;
            individual.genecount = used;
        }
        individual.fitness =
            trainsize > 0 ? static_cast<double>(countcorrect(*root, *trainset)) / trainsize : 0.0;
        individual.nodecount = countnodes(*root, false);
    }
}

void TGeneticID3::evolve() {
    const Tgenes drawn = genes();
    for (int i = 1; i <= population.size(); ++i) {
        Tchromosome& individual = population[i];
        individual = Tchromosome{};
        individual.gene(1) = drawn.feature();
        individual.genecount = 1;
    }
    for (int g = 1; g <= runsize; ++g) {
        reportmemory();
        if (Terminated()) break;
        insertgene(population, drawn);
        // In the first generation the parents have no fitness yet, so the whole population is
        // evaluated; the later calls cover only the slots behind the parents.
        evaluate(g == 1);
        sortpopulation(population);
        deletegene(population, drawn);
        evaluate(false);
        sortpopulation(population);
        changegene(population, drawn);
        evaluate(false);
        sortpopulation(population);
        crossover(population, drawn);
        evaluate(false);
        sortpopulation(population);
        concatenate(population);
        evaluate(false);
        sortpopulation(population);
        reportgeneration(g);
    }
    buildresult();
}

void TGeneticID3::reportmemory() {
    const std::string memory = memorytext(allocatedkilobytes());
    showstatus(4, memory);
    if (batchmode) showbatchstatus(0, memory);
}

void TGeneticID3::reportgeneration(int g) {
    const Pnode best = grown(*trainset, population[1]);
    recordcurvepoint(g, *best);
    if (!batchmode) redrawcurves();
    showprogress(g, runsize);
}

void TGeneticID3::buildresult() {
    freetree(trainset, false);
    trainset = newnode("Trees", "", ' ', nullptr, {}, 0);
    const Tchromosome& best = population[1];
    auto plant = [this](const Tchromosome& individual) {
        Pnode tree = grown(*traincopy, individual);
        tree->parent = nullptr;
        trainset->children.push_back(std::move(tree));
    };
    plant(best);
    if (forestsize == 0) {
        // Every individual tied with the best one, up to the first that
        // differs; a search stopped before its first evaluation ties them all.
        for (int i = 2; i <= population.size(); ++i) {
            const Tchromosome& next = population[i];
            if (next.fitness != best.fitness || next.nodecount != best.nodecount) break;
            plant(next);
        }
    } else {
        // Forest Size may exceed the population, for example 10 trees from 4 individuals, so i can
        // run past the last one. With Forest Size 1 the loop does not run.
        for (int i = 2; i <= forestsize; ++i) plant(population.individual(i));
    }
    forest = trainset->children.size() >= 2;
}

}  // namespace varno
