#include "core/tree/childtests.h"

#include "core/tree/treemeasures.h"
#include "platform/numbertext.h"

namespace varno {

namespace {

// A few children are quicker to compare than to hash.
constexpr std::size_t kFewchildren = 8;

}  // namespace

Tchildtests::Tchildtests(const Tnode& node, bool multivariate, int n) : multivariate_(multivariate), n_(n) {
    byvalue_ = node.children.size() > kFewchildren;
    feature_ = node.children.empty() ? 0 : node.children.front()->feature;
    for (const Pnode& child : node.children) {
        Tbranch branch;
        branch.child = child.get();
        branch.general = multivariate || child->op == 'L' || child->op == 'N';
        if (child->op == '<' || child->op == '>' || child->op == '!') branch.low = parsereal(child->value);
        if (child->op == '!') branch.high = parsereal(child->value2);
        branches_.push_back(branch);
        if (branch.general || child->op != '=' || child->feature != feature_) byvalue_ = false;
    }
    if (byvalue_ && feature_ >= 1)
        for (const Pnode& child : node.children) childofvalue_.try_emplace(child->value, child.get());
}

bool Tchildtests::admitted(const Tbranch& branch, const Telement& instance) const {
    const Tnode& child = *branch.child;
    if (branch.general) return admits(child, instance, multivariate_, n_);
    // testnode's univariate tests, with the value texts read beforehand.
    if (child.op == '=') {
        const auto k = static_cast<std::size_t>(child.feature);
        return child.feature >= 1 && k < instance.features.size() && instance.features[k].text == child.value;
    }
    if (child.op != '<' && child.op != '>' && child.op != '!') return true;
    const std::optional<double> x = featurenumber(instance, child.feature);
    if (!x || !branch.low) return false;
    if (child.op == '!') return branch.high && *branch.low < *x && *x <= *branch.high;
    return child.op == '<' ? *x <= *branch.low : *x > *branch.low;
}

const Tnode* Tchildtests::firstadmitting(const Telement& instance) const {
    if (byvalue_) {
        const auto k = static_cast<std::size_t>(feature_);
        if (feature_ < 1 || k >= instance.features.size()) return nullptr;
        const auto found = childofvalue_.find(instance.features[k].text);
        return found == childofvalue_.end() ? nullptr : found->second;
    }
    for (const Tbranch& branch : branches_)
        if (admitted(branch, instance)) return branch.child;
    return nullptr;
}

}  // namespace varno
