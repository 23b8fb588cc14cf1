#pragma once
// The split criteria. Every one is the class-weighted impurity of a partition
// of instances into parts, computed from a table of class counts; lower is
// better everywhere, and no gain is ever formed.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace varno {

// The run's partition-merit criterion; any other code scores every table 0.0.
enum Tcriterion : std::int32_t { InformationGain = 0, GiniIndex = 1, SquareRoot = 2 };

// Whole-number class counts of a partition, parts and classes numbered from 1.
class Tcounttable {
public:
    Tcounttable() = default;
    Tcounttable(int parts, int classes);

    int parts() const { return parts_; }
    int classes() const { return classes_; }
    // Adds n to the count of class c in part p. A class outside 1..classes
    // (an unknown class text has index -1) or a part outside 1..parts is
    // counted nowhere.
    void add(int part, int c, double n = 1.0);
    double at(int part, int c) const;
    // The counts of one part, class 1 first.
    std::span<const double> row(int part) const;
    void clear();

private:
    int parts_ = 0;
    int classes_ = 0;
    std::vector<double> counts_;
};

// The weight of class c: classweights[c] (entry 0 unused); a class beyond the
// list weighs 1.0.
inline double classweight(std::span<const double> classweights, int c) {
    return c >= 0 && static_cast<std::size_t>(c) < classweights.size() ? classweights[static_cast<std::size_t>(c)] : 1.0;
}

// The pieces of merit for one part, so that a search scoring parts one by one
// reproduces merit to the last bit. row holds the part's counts, class 1 first.
//
// The part's weight: the sum over its classes, in order, of weight times count.
inline double partweight(std::span<const double> row, std::span<const double> classweights) {
    double weight = 0.0;
    for (std::size_t i = 0; i < row.size(); ++i) weight += classweight(classweights, static_cast<int>(i) + 1) * row[i];
    return weight;
}
// The sum over the classes with a count that is not 0 of the criterion's
// term of q, the class's weighted share of the part: -q log2 q, q squared, or
// the square root of (1 - q) q.
inline double partspread(std::span<const double> row, std::span<const double> classweights, double weight,
                         int criterion) {
    double spread = 0.0;
    for (std::size_t i = 0; i < row.size(); ++i) {
        // The test is on the raw count, as the share of an uncounted class is never formed.
        if (row[i] == 0.0) continue;
        const double q = classweight(classweights, static_cast<int>(i) + 1) * row[i] / weight;
        switch (criterion) {
            case InformationGain: spread += -q * std::log2(q); break;
            case GiniIndex: spread += q * q; break;
            case SquareRoot: spread += std::sqrt((1.0 - q) * q); break;
            default: break;
        }
    }
    return spread;
}
// What the part adds to the merit, given its share of the total weight.
inline double partterm(double share, double spread, int criterion) {
    switch (criterion) {
        case InformationGain:
        case SquareRoot: return share * spread;
        case GiniIndex: return (1.0 - spread) * share;
        default: return 0.0;
    }
}

// The weighted impurity of parts 1..parts: each part's share of the total
// weight times its impurity, summed over the parts in order. A table in which
// nothing is counted scores 0.0, as does parts below 1.
double merit(const Tcounttable& counts, std::span<const double> classweights, int criterion, int parts);

// The counts of class 1..classcount among the class indexes, from 1 (entry 0
// unused); an index outside 1..classcount is counted in no class.
std::vector<std::int32_t> classcounts(std::span<const int> classindexes, int classcount);

// The impurity of the instances with these class indexes taken as one part;
// 0.0 for none.
double nodeimpurity(std::span<const int> classindexes, int classcount, std::span<const double> classweights,
                    int criterion);

}  // namespace varno
