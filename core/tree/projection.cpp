/*
 * Computes weighted sums of an instance's inputs in extended precision. The overloads for an
 * instance and for a table row both end in the one that takes a span of inputs, so they add the
 * same products in the same order; they differ only in where the inputs come from, and give NaN
 * when the inputs are missing.
 */
#include "core/tree/projection.h"

#include <algorithm>
#include <limits>

#include "core/tree/branchtests.h"

namespace varno {
namespace {

constexpr long double kNoprojection = std::numeric_limits<long double>::quiet_NaN();

// One entry for each input plus the unused entry 0; a negative n counts as 0.
std::size_t width(int n) { return static_cast<std::size_t>(n < 0 ? 0 : n) + 1; }

}  // namespace

Tinputtable::Tinputtable(const Tnode& set, int n) : n_(n < 0 ? 0 : n) {
    const std::size_t w = width(n_);
    values_.assign(set.instances.size() * w, 0.0);
    present_.reserve(set.instances.size());
    for (std::size_t i = 0; i < set.instances.size(); ++i)
        present_.push_back(readinputs(set.instances[i], n_, std::span<double>(values_).subspan(i * w, w)));
}

std::span<const double> Tinputtable::row(std::size_t row) const {
    const std::size_t w = width(n_);
    return std::span<const double>(values_).subspan(row * w, w);
}

long double projection(std::span<const double> inputs, const Thyperplane& weights, int n) {
    long double sum = 0.0L;
    if (inputs.empty() || weights.empty()) return sum;
    // The shortest of the three ends the sum: n = 5 with 6 inputs and 4 weights gives min(5, 5, 3)
    // = 3. The check for empty spans above keeps size() - 1 from wrapping.
    const std::size_t last = std::min({width(n) - 1, inputs.size() - 1, weights.size() - 1});
    for (std::size_t i = 1; i <= last; ++i)
        sum += static_cast<long double>(inputs[i]) * static_cast<long double>(weights[i]);
    return sum;
}

long double projection(const Telement& instance, const Thyperplane& weights, int n) {
    // Reused by the thread's branch tests, so testing allocates nothing once
    // the buffer has grown.
    thread_local std::vector<double> inputs;
    inputs.resize(width(n));
    // resize keeps old entries, so after a failed read the buffer may still hold another
    // instance's inputs and must not be summed.
    if (!readinputs(instance, n < 0 ? 0 : n, inputs)) return kNoprojection;
    return projection(inputs, weights, n);
}

long double projection(const Tinputtable& table, std::size_t i, const Thyperplane& weights) {
    if (!table.present(i)) return kNoprojection;
    return projection(table.row(i), weights, table.inputs());
}

std::vector<long double> projections(const Tinputtable& table, const Thyperplane& weights) {
    std::vector<long double> out;
    out.reserve(table.rows());
    for (std::size_t i = 0; i < table.rows(); ++i) out.push_back(projection(table, i, weights));
    return out;
}

}  // namespace varno
