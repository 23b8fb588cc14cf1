#pragma once
// The genetic search over ID3-style trees. An individual is an order of
// split features: its tree is grown in pre-order, each node that splits
// taking the next gene's feature whatever the merit (only the cut points of
// a continuous feature are chosen by merit). Its fitness is the accuracy of
// its tree on the training set. Run Size generations of the five operators
// (learners/geneticoperators.h), each followed by the evaluation of the new
// individuals and a sort, lead to the result: a root labelled "Trees"
// holding the tree of the best individual, or a voting forest of the best
// individuals' trees. Nothing is pruned; the pruning option only decides
// whether the size test applies.
//
// The curves of this learner run by generation: point g is the accuracy of
// the best individual's tree after generation g.
//
// A run is made with makerun<TGeneticID3>(links, runsize, populationsize,
// forestsize) and set up and started by the run driver like every run.
#include <cstdint>

#include "learners/geneticoperators.h"
#include "learners/population.h"
#include "learners/univariate.h"

namespace varno {

class TGeneticID3 : public TUnivariate {
public:
    // Run Size (generations, from 1), Population Size (from 4) and Forest
    // Size (0: the best tree and every tree tied with it in fitness and node
    // count; 1: the best tree alone; 2 to 10: that many best trees vote).
    // invalid_argument outside those ranges.
    TGeneticID3(const Runlinks& links, int runsize, int populationsize, int forestsize);

    const std::int32_t runsize;
    const std::int32_t populationsize;
    const std::int32_t forestsize;
    // From the start of evolve to the release of the run.
    Tpopulation population;

    // Grows the individual's tree below node by the growth walk, quietly
    // (nothing shown or counted, no stop poll): each node is a leaf once the
    // genes are used up, when it is small under pre-pruning, when it is pure,
    // or when its gene is the stop gene (a leaf uses up no gene); otherwise
    // it splits by its gene's feature whatever the merit, a discrete one into
    // one child per value, a continuous one at the best cuts up to Split No.
    // A gene that cannot split its node (no known value, no cut) leaves it a
    // leaf and is used up. Returns the number of genes used.
    int growtree(Tnode& node, const Tchromosome& individual);
    // Grows the trees of individuals 1..P (first) or Q+1..P on copies of
    // the training set, drops the genes each tree did not use, and sets each
    // one's fitness and node count.
    void evaluate(bool first);
    // The initial population of one drawn gene each, Run Size generations
    // (a stop request is seen before each), then the "Trees" result.
    void evolve();
    // The result from the population as it stands: the training set gives
    // way to a root labelled "Trees" holding the tree of individual 1, grown
    // on copies of the training set as loaded (prune instances included),
    // and with Forest Size 0 the trees of the individuals tied with it up to
    // the first that differs, with 2 or more those of individuals 2..F (an
    // individual past the population is empty: its tree is one leaf). Two
    // or more trees vote as a forest.
    void buildresult();

    // Refused (invalid_argument) for a dataset without a feature other than
    // the class: no gene could be drawn.
    void checksetup() const override;

protected:
    // An interactive run shows its progress, evolves and shows its results;
    // a batch run evolves.
    void Execute() override;
    // The walk's hooks: the node's gene, and the split by its feature.
    Tsplitverdict choosesplit(Tnode& node) override;
    void applysplit(Tnode& node) override;

private:
    // The individual whose tree grows, and the genes its growth used so far.
    struct Tgrowing {
        const Tchromosome* individual = nullptr;
        int used = 0;
        Tcutpick cuts;   // of the node's continuous feature
    };

    void runinteractive();
    // The features of the run's dataset, drawn from the run's generator.
    Tgenes genes();
    // A new "All" node holding copies of the set's instances, grown by the
    // individual; used is the number of genes the growth used.
    Pnode grown(const Tnode& set, const Tchromosome& individual, int* used = nullptr);
    // The memory in use on the page, and on the batch page for a batch run.
    void reportmemory();
    // Curve point g, the curves redrawn and the progress bar by generation.
    void reportgeneration(int g);

    Tgrowing growing_;
};

}  // namespace varno
