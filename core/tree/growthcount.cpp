#include "core/tree/growthcount.h"

#include <utility>

#include "core/tree/childtests.h"
#include "core/tree/classify.h"

namespace varno {

Tgrowthcount::Tgrowthcount(const Tnode& root, const Tnode& set, const TData& data, bool multivariate)
    : data_(data), set_(set), multivariate_(multivariate) {
    classes_.reserve(set.instances.size());
    for (std::size_t i = 0; i < set.instances.size(); ++i) {
        classes_.push_back(instanceclass(set.instances[i], data));
        place(i, root);
    }
}

void Tgrowthcount::place(std::size_t i, const Tnode& from) { place(i, reachleaf(from, set_.instances[i], data_, multivariate_)); }

void Tgrowthcount::place(std::size_t i, const Tnode* leaf) {
    if (!leaf) return;
    const auto [found, isnew] = placeof_.try_emplace(leaf, leaves_.size());
    if (isnew) leaves_.push_back({leaf, {}, std::vector<int>(data_.classes.size() + 1, 0)});
    Tleaf& at = leaves_[found->second];
    at.members.push_back(i);
    // An instance of no class (-1) is counted in no class.
    const int c = classes_[i];
    if (c >= 1 && static_cast<std::size_t>(c) < at.byclass.size()) ++at.byclass[static_cast<std::size_t>(c)];
}

void Tgrowthcount::split(const Tnode& node) {
    const auto found = placeof_.find(&node);
    if (found == placeof_.end()) return;
    const std::size_t slot = found->second;
    placeof_.erase(found);
    const std::vector<std::size_t> moving = std::move(leaves_[slot].members);
    if (slot + 1 != leaves_.size()) {
        leaves_[slot] = std::move(leaves_.back());
        placeof_[leaves_[slot].node] = slot;
    }
    leaves_.pop_back();
    // Every instance meets the same children's tests, made ready once.
    const Tchildtests tests(node, multivariate_, data_.inputcount);
    for (const std::size_t i : moving) {
        const Tnode* child = tests.firstadmitting(set_.instances[i]);
        if (child) place(i, child->isleaf() ? child : reachleaf(*child, set_.instances[i], data_, multivariate_));
    }
}

int Tgrowthcount::correct() const {
    int correct = 0;
    for (const Tleaf& at : leaves_) {
        const int majority = at.node->majority;
        if (majority >= 1 && static_cast<std::size_t>(majority) < at.byclass.size())
            correct += at.byclass[static_cast<std::size_t>(majority)];
    }
    return correct;
}

}  // namespace varno
