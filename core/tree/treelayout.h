#pragma once
// Where the boxes of a tree picture go: each level of the tree is a row of
// boxes 80 by 40 pixels with equal gaps, the gap before the first box and
// after the last being half the gap between two boxes; the rows are placed
// the same way from top to bottom. All arithmetic is on integers, divisions
// towards zero, so a crowded level gets negative gaps and overlapping boxes.
//
// A picture is laid out from the tree's outline, a copy of its labels and
// shape, so it can be laid out again at another size after the tree itself
// has been released or changed.
#include <string>
#include <vector>

#include "core/data/nodes.h"

namespace varno {

inline constexpr int kBoxwidth = 80;
inline constexpr int kBoxheight = 40;

// The nodes of a tree level by level, each level left to right by the order
// of children.
struct Treeoutline {
    struct Node {
        std::string label;
        int parent = -1;     // position of the parent in nodes; -1 at the root
        int level = 1;       // from 1
        int position = 1;    // from 1, left to right within the level
    };
    std::vector<Node> nodes;
    std::vector<int> levelcounts;   // nodes of level i at index i - 1

    int depth() const { return static_cast<int>(levelcounts.size()); }
    bool empty() const { return nodes.empty(); }
};

// The outline of the tree below root. Trees of any depth are walked without
// recursion.
Treeoutline outlinetree(const Tnode& root);

// The top left corner of a box.
struct Boxplace {
    int x = 0;
    int y = 0;
    int centrex() const { return x + kBoxwidth / 2; }
    int centrey() const { return y + kBoxheight / 2; }
    bool operator==(const Boxplace&) const = default;
};

// The place of every node of the outline, in the order of its nodes, on a
// picture width by height pixels.
std::vector<Boxplace> layouttree(const Treeoutline& outline, int width, int height);

}  // namespace varno
