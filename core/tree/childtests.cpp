/*
 * Finds the first child of a node whose branch test admits an instance, doing the costly part of
 * the tests once per node. Construction parses the numeric bounds and, for a larger set of
 * equality branches on one feature, maps each value to its child. A lookup then uses that map or
 * else tries the children in order, handing network, discriminant and multivariate branches to the
 * general test. The branches point into the node's children, so these must outlive the object, and
 * bounds changed later are not noticed.
 */
#include "core/tree/childtests.h"

#include "core/tree/treemeasures.h"
#include "platform/numbertext.h"

namespace varno {

namespace {

// A few children are quicker to compare than to hash.
constexpr std::size_t kFewchildren = 8;

// featurenumber's number, read from the instance's features.
std::optional<double> rownumber(std::span<const Tfeature> row, int k) {
    if (k < 1 || static_cast<std::size_t>(k) >= row.size()) return std::nullopt;
    const Tfeature& f = row[static_cast<std::size_t>(k)];
    if (f.kind == Real) return f.realvalue;
    if (f.kind == Integer) return static_cast<double>(f.intvalue);
    return std::nullopt;
}

}  // namespace

Tchildtests::Tchildtests(const Tnode& node, bool multivariate, int n) : multivariate_(multivariate), n_(n) {
    // Size alone sets this at first: 9 children qualify, 8 do not. The loop below clears it at the
    // first child that is not an equality test on the front child's feature.
    byvalue_ = node.children.size() > kFewchildren;
    feature_ = node.children.empty() ? 0 : node.children.front()->feature;
    bool onefeature = !multivariate;
    for (const Pnode& child : node.children) {
        Tbranch branch;
        branch.child = child.get();
        branch.general = multivariate || child->op == 'L' || child->op == 'N';
        if (child->op == '<' || child->op == '>' || child->op == '!') branch.low = parsereal(child->value);
        if (child->op == '!') branch.high = parsereal(child->value2);
        branches_.push_back(branch);
        if (branch.general || child->op != '=' || child->feature != feature_) byvalue_ = false;
        if (branch.general || child->feature != feature_) onefeature = false;
    }
    if (byvalue_ && feature_ >= 1)
        for (std::size_t c = 0; c < node.children.size(); ++c)
            childofvalue_.try_emplace(node.children[c]->value, static_cast<int>(c));
    if (!onefeature) feature_ = 0;
}

bool Tchildtests::admitted(const Tbranch& branch, const Telement& instance, std::span<const Tfeature> row) const {
    const Tnode& child = *branch.child;
    if (branch.general) return admits(child, instance, multivariate_, n_);
    // testnode's univariate tests, with the value texts read beforehand.
    if (child.op == '=') {
        const auto k = static_cast<std::size_t>(child.feature);
        return child.feature >= 1 && k < row.size() && row[k].text == child.value;
    }
    if (child.op != '<' && child.op != '>' && child.op != '!') return true;
    const std::optional<double> x = rownumber(row, child.feature);
    if (!x || !branch.low) return false;
    // The lower bound is excluded and the upper included: between 2 and 5, the value 5 is admitted
    // and 2 is not. That fits the '<' test, which takes its own bound.
    if (child.op == '!') return branch.high && *branch.low < *x && *x <= *branch.high;
    return child.op == '<' ? *x <= *branch.low : *x > *branch.low;
}

int Tchildtests::firstadmitting(const Telement& instance, std::span<const Tfeature> row) const {
    if (byvalue_) {
        const auto k = static_cast<std::size_t>(feature_);
        if (feature_ < 1 || k >= row.size()) return -1;
        const auto found = childofvalue_.find(row[k].text);
        return found == childofvalue_.end() ? -1 : found->second;
    }
    for (std::size_t c = 0; c < branches_.size(); ++c)
        if (admitted(branches_[c], instance, row)) return static_cast<int>(c);
    return -1;
}

}  // namespace varno
