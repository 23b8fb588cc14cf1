#pragma once
// The linear discriminant between two groups of a node's instances, in a
// whitened principal-component space of their inputs: the pooled
// within-group covariance, its eigen-decomposition, the components kept,
// each scaled to unit variance, the Fisher direction in that space and the
// threshold that sends an instance to the first child when its projected
// discriminant is at most the threshold.
//
// A group is given by its input rows: row i (from 1) holds the inputs 1..n of
// its i-th instance, in the node's list order. The groups are only read; the
// projected groups live in matrices of their own, so the node's instances
// keep their inputs and their class.
#include <optional>
#include <vector>

#include "platform/matrix.h"

namespace varno {

// What a training leaves for the split: the n x k transform (eigenvectors
// scaled to unit variance), k, the k x 1 discriminant W and the threshold as
// the tree file holds it (read back from its 15-digit text, so a training
// side test and a classified instance see the same number).
struct Tldatraining {
    TMatrix transform;
    int components = 0;
    TMatrix W;
    double threshold = 0.0;
};

// The mean row (1 x n) of the rows of x, each column summed in row order and
// divided by the row count; no matrix when x has no rows.
TMatrix meanrow(const TMatrix& x);

// The pooled within-group covariance (c1*S1 + c2*S2) / (c1 + c2) of two
// groups of rows over their n columns, S_g the sum in row order of the outer
// products of the rows' differences from the group's mean, divided by
// c_g - 1 when that is above 0 (a group of one row or none adds a zero
// matrix). No matrix when both groups are empty or their widths differ.
TMatrix pooledcovariance(const TMatrix& x1, const TMatrix& x2);

// The number of leading eigenvalues kept from d[1..n] (descending): all n,
// unless pcaalways, the product d[1]*...*d[n] lies strictly between -1e-15 and
// 1e-15, or some eigenvalue is at or below 0, in which case the fewest
// leading ones whose running sum reaches 0.9 of their total (0 for a total at
// or below 0).
int componentcount(const std::vector<double>& d, int n, bool pcaalways);

// S := the inverse of the k x k covariance S, W := S times (m1 - m2) for the
// k x 1 means; the result is (m1 + m2) transposed times W. Nothing, with S
// and W as they were, when S is singular or a figure is not finite.
std::optional<double> fisherdirection(TMatrix& S, TMatrix& W, const TMatrix& m1, const TMatrix& m2);

// The discriminant of the groups x1 and x2 at a node whose centre has the
// inputs centre (1 x n). Nothing when the grouping gives no split: a group is
// empty, no component is kept, the projected covariance is singular, or the
// discriminant or threshold is not finite.
std::optional<Tldatraining> trainlda(const TMatrix& x1, const TMatrix& x2, const TMatrix& centre, bool pcaalways);
// The same from a decomposition already made: d[1..n] the eigenvalues in
// descending order, column j of v a unit eigenvector of d[j].
std::optional<Tldatraining> trainfromeigen(const TMatrix& x1, const TMatrix& x2, const TMatrix& centre,
                                           const std::vector<double>& d, const TMatrix& v, bool pcaalways);

// The projected discriminant ((x - centre) times the transform) times W of the
// input row x (1 x n), computed as the branch test of a classified instance
// computes it; nothing when a shape does not fit.
std::optional<double> projecteddiscriminant(const TMatrix& x, const TMatrix& centre, const Tldatraining& t);
// True when the input row goes to the first child: its projected
// discriminant is at most the threshold. A row that cannot be projected goes
// to the second child.
bool ldaside(const TMatrix& x, const TMatrix& centre, const Tldatraining& t);

}  // namespace varno
