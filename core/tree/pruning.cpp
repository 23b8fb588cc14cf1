#include "core/tree/pruning.h"

#include <utility>
#include <vector>

#include "core/tree/classify.h"

namespace varno {
namespace {

// Makes the node a leaf while it lives, and gives it its children back when
// it ends, also when a count throws.
class Tleafforamoment {
public:
    explicit Tleafforamoment(Tnode& node) : node_(node), children_(std::move(node.children)) {
        node_.children.clear();
    }
    ~Tleafforamoment() { node_.children = std::move(children_); }
    Tleafforamoment(const Tleafforamoment&) = delete;
    Tleafforamoment& operator=(const Tleafforamoment&) = delete;

private:
    Tnode& node_;
    std::vector<Pnode> children_;
};

}  // namespace

Tprunescore prunecount(const Tnode& root, Tnode& pruneset, const TData& data, bool forest, bool multivariate) {
    return [&root, &pruneset, &data, forest, multivariate] {
        return countcorrect(root, pruneset, data, forest, multivariate);
    };
}

void collectinstances(Tnode& node) {
    // Pre-order without recursion: children are pushed last first so the
    // first child is taken next.
    std::vector<const Tnode*> pending;
    for (auto child = node.children.rbegin(); child != node.children.rend(); ++child)
        pending.push_back(child->get());
    while (!pending.empty()) {
        const Tnode* at = pending.back();
        pending.pop_back();
        for (const Telement& e : at->instances) addinstance(node, e);
        for (auto child = at->children.rbegin(); child != at->children.rend(); ++child)
            pending.push_back(child->get());
    }
}

bool prunable(Tnode& node, const Tprunescore& score) {
    if (node.isleaf()) return false;
    const int asgrown = score();
    int asleaf = 0;
    {
        const Tleafforamoment leaf(node);
        asleaf = score();
    }
    return asgrown <= asleaf;
}

void postprune(Tnode& node, const Tprunescore& score) {
    // Post-order without recursion, so a degenerate tree of any depth cannot
    // exhaust the stack: a node is decided once all of its children are.
    struct Tvisit {
        Tnode* node;
        std::size_t next;   // the child to prune next
    };
    std::vector<Tvisit> pending{{&node, 0}};
    while (!pending.empty()) {
        Tvisit& top = pending.back();
        if (top.next < top.node->children.size()) {
            Tnode* child = top.node->children[top.next++].get();
            pending.push_back({child, 0});
            continue;
        }
        Tnode& decided = *top.node;
        pending.pop_back();
        if (prunable(decided, score)) {
            collectinstances(decided);
            decided.children.clear();
        }
    }
}

}  // namespace varno
