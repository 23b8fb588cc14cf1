#pragma once
// The projection of an instance onto a hyperplane, the one number by which a
// hyperplane branch is searched, scored, made and tested. Every one of those
// steps takes it from here, so an instance that the threshold search counted
// on one side of a threshold is moved into that side's child and classified
// there: with splits chaotic near a boundary, rounding one way in one step and
// another way in the next would send boundary instances into the wrong child.
//
// The projection is the sum over inputs 1..n, in order, of input i times
// weight i: each product and the running sum in extended precision, from 0.
// The threshold search orders the instances by that extended sum; the split
// and the branch test compare it, rounded to the nearest double, with the
// threshold, and the instances at most the threshold take the first side.
#include <cstddef>
#include <span>
#include <vector>

#include "core/data/nodes.h"

namespace varno {

// The inputs of every instance of a set, read once, so that the searches of a
// node project its instances on many hyperplanes without reading their
// features again. Rows follow the set's list order; entry 0 of a row is
// unused. The inputs of an instance are those of the input coding
// (core/tree/branchtests.h); a row whose instance has fewer than n inputs is
// missing and projects to NaN.
class Tinputtable {
public:
    Tinputtable() = default;
    // Throws Tinputerror for a String input character that is no digit.
    Tinputtable(const Tnode& set, int n);

    int inputs() const { return n_; }
    std::size_t rows() const { return present_.size(); }
    bool present(std::size_t row) const { return present_[row]; }
    // Inputs 0..n of the row (0 unused).
    std::span<const double> row(std::size_t row) const;

private:
    int n_ = 0;
    std::vector<double> values_;   // rows of n + 1 entries
    std::vector<bool> present_;
};

// The sum over i = 1..n of inputs[i] times weights[i], in extended precision;
// a weight past the end of weights counts as 0. inputs holds entries 0..n.
// Entry i of a hyperplane (1..n the coefficients, n + 1 the threshold, n + 2
// the node's merit); 0 beyond the entries a node holds.
inline double hyperplaneentry(const Thyperplane& h, int i) {
    return i >= 0 && static_cast<std::size_t>(i) < h.size() ? h[static_cast<std::size_t>(i)] : 0.0;
}

long double projection(std::span<const double> inputs, const Thyperplane& weights, int n);
// The projection of the instance's inputs 1..n; NaN when it has fewer than n
// inputs. Throws Tinputerror as the input coding does.
long double projection(const Telement& instance, const Thyperplane& weights, int n);
// The projection of row i of the table; NaN for a missing row.
long double projection(const Tinputtable& table, std::size_t i, const Thyperplane& weights);
// The projections of every row of the table, in order.
std::vector<long double> projections(const Tinputtable& table, const Thyperplane& weights);

// The projection as a split stores it and a branch test compares it.
inline double projectedvalue(long double sum) { return static_cast<double>(sum); }
// The first side of a hyperplane at the threshold: the projection, rounded to
// a double, at most the threshold. A NaN projection is on neither side's
// test; a split moves it to the second side.
inline bool firstside(long double sum, double threshold) { return projectedvalue(sum) <= threshold; }

}  // namespace varno
