#pragma once
// Reduced-error post-pruning of a grown tree on the run's prune set: working
// up from the leaves, a node loses its children when the whole tree
// classifies the prune set at least as well with the node as a leaf (ties
// prune). A pruned node keeps its majority and takes copies of the instances
// of its former subtree.
#include <functional>

#include "core/data/dataset.h"
#include "core/data/nodes.h"

namespace varno {

// What a pruning decision compares: the score of the whole tree as it stands
// when called.
using Tprunescore = std::function<int()>;

// The number of the prune set's instances that the tree of root (the run's
// training set root) classifies correctly, counted afresh at each call; the
// prune set's marked flags are those of the last count.
Tprunescore prunecount(const Tnode& root, Tnode& pruneset, const TData& data, bool forest, bool multivariate);

// Appends to the node's list copies of the instances of its whole subtree in
// pre-order: child by child, each child's own instances before those of its
// descendants. The descendants keep their lists as they are.
void collectinstances(Tnode& node);

// Whether the node may lose its children: false for a leaf; otherwise the
// tree is scored as it is and with the node made a leaf for a moment, and
// pruning wins when the second score is not below the first. The node gets
// its children back whatever happens while it tries.
bool prunable(Tnode& node, const Tprunescore& score);

// Prunes the subtree of node, children first (in order), then the node.
void postprune(Tnode& node, const Tprunescore& score);

}  // namespace varno
