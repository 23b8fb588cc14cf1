#include "core/tree/treeview.h"

#include <utility>
#include <vector>

namespace varno {

Treeitem filltreeview(const Tnode& node, Treeitem parent, Treeview& view) {
    const Treeitem top = view.additem(parent, node.label, &node);
    // Each entry: a node whose item exists and the next of its children to add.
    std::vector<std::pair<const Tnode*, std::size_t>> path{{&node, 0}};
    std::vector<Treeitem> items{top};
    while (!path.empty()) {
        auto& [current, next] = path.back();
        if (next == current->children.size()) {
            path.pop_back();
            items.pop_back();
            continue;
        }
        const Tnode* child = current->children[next++].get();
        if (!child) continue;
        items.push_back(view.additem(items.back(), child->label, child));
        path.emplace_back(child, 0);
    }
    return top;
}

}  // namespace varno
