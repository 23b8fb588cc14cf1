#pragma once
// How well hyperplanes split one node: the merit of a hyperplane at a given
// threshold, and at the best threshold along its projections. The node's
// inputs and classes are read once, so a search that weighs many
// hyperplanes on one node reads its instances' features once.
#include <span>
#include <vector>

#include "core/data/nodes.h"
#include "core/tree/projection.h"
#include "core/tree/thresholdsearch.h"

namespace varno {

class Thyperplanescore {
public:
    // The node's instances as they are now, over n inputs; classes[i] is the
    // class index of instance i (-1 for none); the merits weigh the classes
    // by classweights (entry 0 unused) under criterion.
    Thyperplanescore(const Tnode& node, int n, std::vector<int> classes, std::span<const double> classweights,
                     int classcount, int criterion);

    int inputs() const { return table_.inputs(); }
    std::size_t size() const { return classes_.size(); }
    const Tinputtable& table() const { return table_; }
    const std::vector<int>& classes() const { return classes_; }

    // The merit of sending the instances whose projection on h is at most t
    // (rounded to a double) to one side and the others to the other: each
    // side's class-weighted impurity weighted by its plain instance count,
    // in extended precision. 10000.0 when a side is empty.
    double merit(const Thyperplane& h, double t) const;
    // The best two-part split along the projections on h (core/tree/thresholdsearch.h).
    Tthresholdchoice best(const Thyperplane& h) const;
    // The best two-part split along the given keys, one per instance.
    Tthresholdchoice best(std::span<const long double> keys) const;
    // The best two-part split along keys with their own class indexes.
    Tthresholdchoice best(std::span<const long double> keys, std::span<const int> classes) const;

private:
    Tinputtable table_;
    std::vector<int> classes_;
    std::vector<double> classweights_;
    int classcount_;
    int criterion_;
};

}  // namespace varno
