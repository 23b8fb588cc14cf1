#pragma once
// The value lists of a growing tree's nodes as numbers, without writing a
// text per value at every node.
//
// A value list holds the distinct value texts of a numeric feature in the
// order the node's instances first show them (15 significant digits for a
// Real value, the integer for an Integer one), and the search reads each text
// back as the number it holds. Two values have the same text exactly when
// they read back as the same number, and that number depends on the value
// alone. So the numbers are worked out once per instance when the growth
// starts: for each feature, the instances' values sorted, each distinct value
// read back once, and every instance given the index of its number. A node's
// list is then its instances' numbers in first-seen order, one pass.
//
// The instances carry their index in their feature 0, which is never read,
// and the memo knows each instance by its feature array, which moves with
// it from node to node; a set whose instances it does not know is left to
// the texts.
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "core/data/dataset.h"
#include "core/data/nodes.h"

namespace varno {

class Tvaluememo {
public:
    // Learns the instances of the set, which is about to be grown, and the
    // numbers of their values. A feature whose values are not all finite, or
    // not all of one numeric kind, is left to the texts.
    void build(Tnode& set, const TData& data);
    void clear();

    // Prepares the set's instances for numbers(); false when the memo does
    // not know each of them.
    bool look(const Tnode& set);
    // The value list of numeric feature k over the set of the latest look()
    // that succeeded, as numbers; none when the feature is left to the texts.
    std::optional<std::span<const double>> numbers(int k);
    // The values of feature k of those instances, in list order (as
    // featurevalue gives them), read from one array rather than from each
    // instance; none when the feature is left to the texts.
    std::optional<std::span<const double>> keys(int k);

private:
    struct Tfeaturememo {
        bool known = false;
        std::vector<std::int32_t> number;   // by instance: its index into values
        std::vector<double> raw;            // by instance: its value
        std::vector<double> values;         // the distinct numbers, ascending
        std::vector<std::uint32_t> seen;    // by number: the pass that listed it last
    };

    std::vector<const Tfeature*> owners_;   // by instance: its feature array
    std::vector<Tfeaturememo> features_;    // by feature k, from 1
    std::vector<std::int32_t> looked_;      // the instances of the set looked at, in list order
    std::vector<double> list_;
    std::vector<double> keys_;
    std::uint32_t pass_ = 0;
};

}  // namespace varno
