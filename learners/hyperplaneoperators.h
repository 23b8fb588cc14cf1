#pragma once
// The operators of the genetic search of hyperplanes, n the run's input
// count. Each reads its parents from individuals 1..Q as the last sort left
// them (Q = P div 2) and writes whole individuals into the children's slots
// Q+1..P; a slot an operator makes no child for keeps the individual it
// held. The numbers are drawn in the order given below; the search is
// reproducible only with that order.
#include "learners/draw.h"
#include "learners/weightpopulation.h"

namespace varno {

// Every individual p = 1..P, entries j = 1..n+1 in turn (the threshold
// included): 2 x (500 - draw(1000)) / 1000, from -0.998 to 1.0 in steps of
// 0.002. Each counts n non-zero coefficients, one drawn as 0.0 included.
void newpopulation(Tweightpopulation& population, int n, const Tdraw& draw);
// For each pair p = 1..P div 4 of parents A = p and B = Q - p + 1:
// cut := draw(n) + 2; child Q+p is A's entries 1..cut followed by B's
// cut+1..n+1, child P-p+1 B's 1..cut followed by A's; each child counts its
// non-zero coefficients 1..n afresh.
void crossover(Tweightpopulation& population, int n, const Tdraw& draw);
// For each parent p = 1..Q: k := draw(n) + 2 (coefficient 1 never moves, the
// threshold may); child P-p+1 is p with entry k moved by 0.01, down when
// draw(2) is 0 and up when it is 1, counting one more non-zero coefficient
// when the entry was 0.0.
void perturbcoefficient(Tweightpopulation& population, int n, const Tdraw& draw);
// For each parent p = 1..Q: k := draw(n) + 1, drawn in every case; when p
// counts more than one non-zero coefficient and its entry k is not 0.0,
// child P-p+1 is p with entry k set to 0.0, counting one fewer.
void dropcoefficient(Tweightpopulation& population, int n, const Tdraw& draw);

}  // namespace varno
