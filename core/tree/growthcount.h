#pragma once
// The count of a set's instances that a growing tree classifies correctly,
// kept up to date split by split for the accuracy curves: each instance's
// leaf is remembered, and a split sends on only the instances of the node
// split. The counts are those that classifying the whole set through the
// tree as it stands would give, without walking the tree for every instance
// at every node; the set's instances and their marked flags are not touched.
#include <cstddef>
#include <unordered_map>
#include <vector>

#include "core/data/dataset.h"
#include "core/data/nodes.h"

namespace varno {

class Tgrowthcount {
public:
    // The set is placed in the tree of root as it stands. The tree, the set
    // and the definition must outlive the count, and the set stay unchanged.
    Tgrowthcount(const Tnode& root, const Tnode& set, const TData& data, bool multivariate);

    // The node, a leaf until now, has just been given its children: its
    // instances go on into them.
    void split(const Tnode& node);

    // The instances whose leaf predicts their class, by each leaf's majority
    // as it is now: one look per leaf, not per instance.
    int correct() const;
    // The instances of the set.
    int count() const { return static_cast<int>(classes_.size()); }

private:
    struct Tleaf {
        const Tnode* node = nullptr;
        std::vector<std::size_t> members;     // the instances that reach it
        std::vector<int> byclass;             // how many of them are of each class, from 1
    };

    void place(std::size_t i, const Tnode& from);
    // Into the leaf it reached, if it reached one.
    void place(std::size_t i, const Tnode* leaf);

    const TData& data_;
    const Tnode& set_;
    bool multivariate_;
    std::vector<int> classes_;                // each instance's class index
    // The leaves side by side, so the count at every node reads them in one
    // sweep; a split leaf's place is taken by the last.
    std::vector<Tleaf> leaves_;
    std::unordered_map<const Tnode*, std::size_t> placeof_;
};

}  // namespace varno
