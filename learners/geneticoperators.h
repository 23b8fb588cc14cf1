#pragma once
// The five operators of the genetic search over ID3 trees: insert, delete
// and change a gene, crossover and concatenation. Each reads its parents
// from individuals 1..Q as the last sort left them and writes whole
// individuals into the children's slots Q+1..P (Q = P div 2, R = P div 4
// pairs for crossover and concatenation). A slot an operator makes no child
// for keeps the individual it held. For each parent the numbers are drawn in
// the order given below; the search is reproducible only with that order.
#include <cstdint>

#include "learners/draw.h"
#include "learners/population.h"

namespace varno {

// The features genes may name: 1 to featurecount but the class feature;
// featurecount + 1 is the stop gene.
struct Tgenes {
    int featurecount = 0;
    int classfeature = 0;
    Tdraw draw;

    // Whether some feature other than the class can be drawn.
    bool drawable() const;
    // A feature draw: draw(featurecount) + 1, drawn again while it is the
    // class feature. Call only when drawable().
    std::int32_t feature() const;
};

// For each parent p with L < 50 genes: pos := draw(L + 1) + 1, then a feature
// draw f; child Q+p is p with f inserted at pos.
void insertgene(Tpopulation& population, const Tgenes& genes);
// For each parent p with L > 1 genes: pos := draw(L) + 1; child Q+p is p
// without gene pos.
void deletegene(Tpopulation& population, const Tgenes& genes);
// For each parent p: pos := draw(L) + 1; f := draw(featurecount + 1) + 1,
// drawn again while it is the class feature or gene pos of p (so it may be
// the stop gene); child Q+p is p with gene pos := f. A parent without genes
// has gene 1 set while its gene count stays 0.
void changegene(Tpopulation& population, const Tgenes& genes);
// For each pair p = 1..R of parents A = p and B = Q - p + 1, skipped when
// either has at most one gene: cut1 := draw(LA) + 1, then cut2 := draw(LB) +
// 1, skipped when cut1 + cut2 > 50. Child Q+p is A's genes 1..cut1 followed
// by B's cut2+1..LB; child P-p+1 is B's 1..cut2 followed by A's cut1+1..LA.
// A child that would hold more than 50 genes is not made.
void crossover(Tpopulation& population, const Tgenes& genes);
// For each pair p = 1..R of A = p and B = Q - p (individual Q takes no part;
// A may be joined with itself), skipped when LA + LB > 50: child Q+p is A's
// genes followed by B's, child P-p+1 B's followed by A's. Nothing is drawn.
void concatenate(Tpopulation& population);

}  // namespace varno
