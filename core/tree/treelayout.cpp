/*
 * Places a tree's boxes in two steps: a breadth-first walk copies the nodes into an outline, then
 * the level counts alone give each box its corner. Visiting order links the parts, as parent
 * numbers and returned places both index the outline's nodes.
 */
#include "core/tree/treelayout.h"

#include <cstddef>

namespace varno {
namespace {

// The nodes level by level, left to right: a breadth-first walk.
template <class Node, class Visit>
void walklevels(Node& root, Visit visit) {
    std::vector<Node*> queue{&root};
    std::vector<int> parents{-1};
    std::vector<int> levels{1};
    // Indexed because the body appends to queue, which may reallocate it; i is also what the
    // children record as their parent.
    for (std::size_t i = 0; i < queue.size(); ++i) {
        visit(*queue[i], parents[i], levels[i]);
        for (const Pnode& child : queue[i]->children) {
            queue.push_back(child.get());
            parents.push_back(static_cast<int>(i));
            levels.push_back(levels[i] + 1);
        }
    }
}

// The gap of one row: (room - boxes of size) div (2 boxes), towards zero.
int gap(int room, int size, int boxes) { return (room - size * boxes) / (2 * boxes); }

}  // namespace

Treeoutline outlinetree(const Tnode& root) {
    Treeoutline outline;
    walklevels(root, [&outline](const Tnode& node, int parent, int level) {
        // Levels arrive in ascending order without skips, so one new count is enough.
        if (static_cast<int>(outline.levelcounts.size()) < level) outline.levelcounts.push_back(0);
        const int position = ++outline.levelcounts[static_cast<std::size_t>(level - 1)];
        outline.nodes.push_back({node.label, parent, level, position});
    });
    return outline;
}

std::vector<Boxplace> layouttree(const Treeoutline& outline, int width, int height) {
    std::vector<Boxplace> places;
    // An empty outline has depth 0, by which gap would divide.
    if (outline.empty()) return places;
    const int vgap = gap(height, kBoxheight, outline.depth());
    places.reserve(outline.nodes.size());
    for (const Treeoutline::Node& node : outline.nodes) {
        const int hgap = gap(width, kBoxwidth, outline.levelcounts[static_cast<std::size_t>(node.level - 1)]);
        // At width 400, two boxes get hgap 60 and x 60 and 260.
        places.push_back({(2 * node.position - 1) * hgap + (node.position - 1) * kBoxwidth,
                          (2 * node.level - 1) * vgap + (node.level - 1) * kBoxheight});
    }
    return places;
}

}  // namespace varno
