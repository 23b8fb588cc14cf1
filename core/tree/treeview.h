#pragma once
// Showing a tree in a tree view: one item per node, captioned with the node's
// label, each child under its parent's item, in pre-order, so item numbers
// follow the order of a tree file's records.
#include "core/data/nodes.h"
#include "core/run/runview.h"

namespace varno {

// Adds the items of node's subtree under parent (kNoitem: the node's item is
// a top-level item) and returns the node's item. Trees of any depth are
// walked without recursion.
Treeitem filltreeview(const Tnode& node, Treeitem parent, Treeview& view);

}  // namespace varno
