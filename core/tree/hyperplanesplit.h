#pragma once
// The two-way splits of the multivariate trees: a node split on one real
// feature at a threshold, and a node split by a hyperplane, whose projection
// each instance keeps in the synthetic feature slot behind the dataset's last
// feature. The instances at most the threshold go to the first child, as the
// branch tests admit them, so every instance a split moved into a child is
// classified into that child.
#include <string>

#include "core/data/dataset.h"
#include "core/data/nodes.h"

namespace varno {

// The synthetic feature of the definition's layout: the slot after its last
// feature.
inline int syntheticfeature(const TData& data) { return data.featurecount + 1; }

// Gives the node two children, "Feature" k "<" t and "Feature" k ">=" t with
// t written with 5 significant digits (operators '<' and '>', value t's text,
// feature k), and moves each of the node's instances, in list order, to the
// first child when its value of feature k (Real, or Integer read as a real) is
// at most t, else to the second; the node's list ends empty. Each child's
// majority is the class most of its instances hold.
void thresholdsplit(Tnode& node, int k, double t, const TData& data);

// Splits the node by the hyperplane h (coefficients 1..n, threshold n + 1,
// merit n + 2, n the definition's input count): the node's impurity becomes
// the merit, each instance's synthetic feature its projection as a Real value,
// the node is split on that feature at the threshold, and both children keep
// the whole hyperplane for their branch tests. A hyperplane shorter than
// n + 2 entries reads its missing entries as 0.
void hyperplanesplit(Tnode& node, const Thyperplane& h, const TData& data);

}  // namespace varno
