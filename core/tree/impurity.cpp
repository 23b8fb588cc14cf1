/*
 * Keeps class counts per part in one flat table and turns them into a weighted impurity. The merit
 * takes two passes over the parts: the first sums the total weight, the second adds each part's
 * term by its share of that total. A single node's impurity is the same calculation on a table of
 * one part.
 */
#include "core/tree/impurity.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace varno {

// Negative sizes become 0. The count of cells relies on parts_ and classes_ being declared, and so
// initialized, before counts_.
Tcounttable::Tcounttable(int parts, int classes)
    : parts_(std::max(parts, 0)),
      classes_(std::max(classes, 0)),
      counts_(static_cast<std::size_t>(parts_) * static_cast<std::size_t>(classes_), 0.0) {}

void Tcounttable::add(int part, int c, double n) {
    if (part < 1 || part > parts_ || c < 1 || c > classes_) return;
    // Parts lie one after another: with 3 classes, class 1 of part 2 is at index 3.
    counts_[static_cast<std::size_t>(part - 1) * static_cast<std::size_t>(classes_) + static_cast<std::size_t>(c - 1)] += n;
}

double Tcounttable::at(int part, int c) const {
    if (part < 1 || part > parts_ || c < 1 || c > classes_) return 0.0;
    return counts_[static_cast<std::size_t>(part - 1) * static_cast<std::size_t>(classes_) + static_cast<std::size_t>(c - 1)];
}

// The span views the table's own storage, so it must not outlive the table.
std::span<const double> Tcounttable::row(int part) const {
    if (part < 1 || part > parts_) return {};
    return std::span<const double>(counts_).subspan(static_cast<std::size_t>(part - 1) * static_cast<std::size_t>(classes_),
                                                    static_cast<std::size_t>(classes_));
}

void Tcounttable::clear() { std::fill(counts_.begin(), counts_.end(), 0.0); }

double merit(const Tcounttable& counts, std::span<const double> classweights, int criterion, int parts) {
    const int used = std::min(parts, counts.parts());
    double total = 0.0;
    for (int p = 1; p <= used; ++p) total += partweight(counts.row(p), classweights);
    // Nothing counted: no share can be formed, and nothing is impure.
    if (!(total > 0.0)) return 0.0;
    double result = 0.0;
    for (int p = 1; p <= used; ++p) {
        const std::span<const double> row = counts.row(p);
        const double weight = partweight(row, classweights);
        // An empty part adds 0.0 under every criterion.
        if (weight == 0.0) continue;
        // With unit weights under GiniIndex, parts (3, 1) and (0, 4) give 0.5 * (1 - 0.625) + 0.5
        // * (1 - 1) = 0.1875.
        result += partterm(weight / total, partspread(row, classweights, weight, criterion), criterion);
    }
    return result;
}

std::vector<std::int32_t> classcounts(std::span<const int> classindexes, int classcount) {
    // One entry more than the classes lets class c sit at index c: indexes 1, 2, 2, -1 with 2
    // classes give 0, 1, 2.
    std::vector<std::int32_t> counts(static_cast<std::size_t>(std::max(classcount, 0)) + 1, 0);
    for (const int c : classindexes)
        if (c >= 1 && c <= classcount) ++counts[static_cast<std::size_t>(c)];
    return counts;
}

double nodeimpurity(std::span<const int> classindexes, int classcount, std::span<const double> classweights,
                    int criterion) {
    if (classindexes.empty()) return 0.0;
    Tcounttable table(1, classcount);
    for (const int c : classindexes) table.add(1, c);
    return merit(table, classweights, criterion, 1);
}

}  // namespace varno
