#pragma once
// Measures of a tree (nodes, leaves, depth, the nodes of a level, network
// branches by kind, the range of a feature below a node) and the branch
// condition that decides whether an instance may go down to a node. They read
// the tree and never change it; a tree is read by one thread at a time.
#include <optional>
#include <string>

#include "core/data/nodes.h"

namespace varno {

// All nodes of the subtree, or only its leaves.
int countnodes(const Tnode& node, bool leavesonly);
// nodes + " Nodes  " + leaves + " Leaves", the size of a tree on its page.
std::string treesizetext(int nodes, int leaves);
// 1 for a leaf, else 1 plus the largest depth among the children.
int treedepth(const Tnode& node);
// The number of nodes of the given level; level 1 is the node itself.
int countatlevel(const Tnode& node, int level);
// The k-th node (from 1, left to right) of the given level, or nullptr when
// the level holds fewer than k nodes.
const Tnode* nodeatlevel(const Tnode& node, int level, int k);
Tnode* nodeatlevel(Tnode& node, int level, int k);
// The internal nodes of the subtree whose first child is a network branch of
// kind 2 (with a hidden layer) when hidden, else of kind 1. Network trees have
// two children per internal node; the first two children are followed.
int countsplitkind(const Tnode& node, bool hidden);

// The number a univariate numeric test reads from feature k of the instance:
// a Real or Integer value; none for a feature it lacks or a String value.
inline std::optional<double> featurenumber(const Telement& instance, int k) {
    if (k < 1 || static_cast<std::size_t>(k) >= instance.features.size()) return std::nullopt;
    const Tfeature& f = instance.features[static_cast<std::size_t>(k)];
    if (f.kind == Real) return f.realvalue;
    if (f.kind == Integer) return static_cast<double>(f.intvalue);
    return std::nullopt;
}

// The node's own branch condition for the instance. multivariate: the tested
// number is the projection of the instance's n inputs on the node's
// hyperplane, else the value of feature `feature`. Operators '=', '<', '>'
// and '!' are tested; any other operator admits every instance. A feature the
// instance lacks, a value that is not numeric for a numeric test, an instance
// with fewer than n inputs, or a value text that holds no number is not
// admitted. Hyperplane entries past the end of `weights` count as zero.
// Value texts are read into numbers once per text, kept on the node.
bool testnode(const Tnode& node, const Telement& instance, bool multivariate, int n);
// Whether classification sends the instance into the child: a discriminant
// ('L') branch by its discriminant test against the threshold its value text
// holds, a network ('N') branch by the output of its network, side 0 taking
// what is at or below the threshold (0.5 for a network), side 1 the rest;
// every other branch by testnode. A discriminant branch without its matrices,
// parent centre or a threshold, a network branch without its network, and a
// side other than 0 or 1 admit nobody. A String input character that is no
// digit throws Tinputerror (core/branchtests.h).
bool admits(const Tnode& child, const Telement& instance, bool multivariate, int n);
// True at a root; else testnode of the node and testpath of its parent.
bool testpath(const Tnode& node, const Telement& instance, bool multivariate, int n);

// The smallest (largest) Real or Integer value of feature k among the node's
// instances, from start; with recurse, the children's subtrees too.
double minvalue(const Tnode& node, int k, bool recurse, double start);
double maxvalue(const Tnode& node, int k, bool recurse, double start);

}  // namespace varno
