#include "core/tree/growthcount.h"

#include <utility>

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

void Tgrowthcount::place(std::size_t i, const Tnode& from) {
    const Tnode* leaf = reachleaf(from, set_.instances[i], data_, multivariate_);
    if (!leaf) return;
    Tleaf& at = leaves_[leaf];
    if (at.byclass.empty()) at.byclass.assign(data_.classes.size() + 1, 0);
    at.members.push_back(i);
    // An instance of no class (-1) is counted in no class.
    const int c = classes_[i];
    if (c >= 1 && static_cast<std::size_t>(c) < at.byclass.size()) ++at.byclass[static_cast<std::size_t>(c)];
}

void Tgrowthcount::split(const Tnode& node) {
    const auto found = leaves_.find(&node);
    if (found == leaves_.end()) return;
    const std::vector<std::size_t> moving = std::move(found->second.members);
    leaves_.erase(found);
    for (const std::size_t i : moving) place(i, node);
}

int Tgrowthcount::correct() const {
    int correct = 0;
    for (const auto& [leaf, at] : leaves_) {
        const int majority = leaf->majority;
        if (majority >= 1 && static_cast<std::size_t>(majority) < at.byclass.size())
            correct += at.byclass[static_cast<std::size_t>(majority)];
    }
    return correct;
}

}  // namespace varno
