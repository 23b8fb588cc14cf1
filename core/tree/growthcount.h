#pragma once
// The count of a set's instances that a growing tree classifies correctly,
// kept up to date split by split for the accuracy curves: each instance's
// leaf is remembered, and a split sends on only the instances of the node
// split. The counts are those that classifying the whole set through the
// tree as it stands would give, without walking the tree for every instance
// at every node; the set's instances and their marked flags are not touched.
#include <cstddef>
#include <span>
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

    // The node, a leaf until now, has just been given its children (with
    // their majorities): its instances go on into them.
    void split(const Tnode& node);
    // The node's majority may have changed since it was made a leaf: its
    // instances are counted by its majority as it is now.
    void settle(const Tnode& node);

    // The instances whose leaf predicts their class, by each leaf's majority
    // as it is now: one look per leaf, not per instance.
    int correct() const;
    // The same with each leaf's majority as it was when the leaf got its
    // first instance or was last settled, kept as the instances move: no
    // look at the leaves at all. It is correct() while every change of a
    // leaf's majority is settled, as the growth walk does.
    int settledcorrect() const { return correct_; }
    // The instances of the set.
    int count() const { return static_cast<int>(classes_.size()); }

private:
    struct Tleaf {
        const Tnode* node = nullptr;
        int majority = 0;                     // as counted
        std::vector<std::size_t> members;     // the instances that reach it
        std::vector<int> byclass;             // how many of them are of each class, from 1
    };

    void place(std::size_t i, const Tnode& from);
    // Into the leaf it reached, if it reached one.
    void place(std::size_t i, const Tnode* leaf);
    // The leaf's place in leaves_, made on its first instance.
    std::size_t slotof(const Tnode* leaf);
    void add(std::size_t i, std::size_t slot);
    // The instances of the leaf its majority counts correct.
    int correctof(const Tleaf& at) const;

    const TData& data_;
    const Tnode& set_;
    bool multivariate_;
    std::vector<int> classes_;                // each instance's class index
    std::vector<std::span<const Tfeature>> rows_;   // each instance's features, read once
    // The leaves side by side, so the count at every node reads them in one
    // sweep; a split leaf's place is taken by the last.
    std::vector<Tleaf> leaves_;
    std::unordered_map<const Tnode*, std::size_t> placeof_;
    int correct_ = 0;                         // settledcorrect()
};

}  // namespace varno
