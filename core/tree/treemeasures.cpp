#include "core/tree/treemeasures.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "core/tree/branchtests.h"
#include "core/tree/projection.h"
#include "platform/numbertext.h"

namespace varno {

std::string treesizetext(int nodes, int leaves) {
    return formatint(nodes) + " Nodes  " + formatint(leaves) + " Leaves";
}
namespace {

// The number a value text holds, read once per text and kept on the node.
std::optional<double> textnumber(const std::string& text, Tvaluenumber& cache) {
    if (!cache.read || cache.text != text) {
        cache.text = text;
        cache.number = parsereal(text);
        cache.read = true;
    }
    return cache.number;
}

// The number a hyperplane branch compares: the projection of the instance's
// inputs 1..n on the node's hyperplane, rounded to a double as the split
// stored it; nothing when the instance has fewer than n inputs.
std::optional<double> projectednumber(const Tnode& node, const Telement& instance, int n) {
    const long double sum = projection(instance, node.weights, n);
    if (std::isnan(sum)) return std::nullopt;
    return projectedvalue(sum);
}

// The child's side is its `feature`: 0 takes the instances at or below the threshold.
bool discriminantadmits(const Tnode& child, const Telement& instance, int n) {
    const auto threshold = textnumber(child.value, child.valuenumber);
    if (!threshold || (child.feature != 0 && child.feature != 1)) return false;
    const auto below = ldatest(instance, child, child.discriminant, *threshold, n);
    return below && *below == (child.feature == 0);
}

// The network code is the kind (1 no hidden layer, 2 one) times 10 plus the side.
bool networkadmits(const Tnode& child, const Telement& instance) {
    const int kind = child.network.netcode / 10;
    const int side = child.network.netcode % 10;
    if ((kind != 1 && kind != 2) || (side != 0 && side != 1)) return false;
    const int hiddenlayers = kind - 1;
    // The pass writes into its network; a scratch copy keeps the tree unchanged
    // and, reused, allocates nothing once its arrays have grown.
    thread_local TNetwork work;
    copynetwork(work, child.network, hiddenlayers);
    if (!setinputs(work, hiddenlayers, instance) || !forward(work, hiddenlayers)) return false;
    return side == 0 ? work.output <= 0.5 : work.output > 0.5;
}

}  // namespace

int countnodes(const Tnode& node, bool leavesonly) {
    if (node.isleaf()) return 1;
    int count = leavesonly ? 0 : 1;
    for (const auto& child : node.children) count += countnodes(*child, leavesonly);
    return count;
}

int treedepth(const Tnode& node) {
    int deepest = 0;
    for (const auto& child : node.children) deepest = std::max(deepest, treedepth(*child));
    return 1 + deepest;
}

int countatlevel(const Tnode& node, int level) {
    if (level == 1) return 1;
    if (level < 1) return 0;
    int count = 0;
    for (const auto& child : node.children) count += countatlevel(*child, level - 1);
    return count;
}

const Tnode* nodeatlevel(const Tnode& node, int level, int k) {
    if (level == 1) return k == 1 ? &node : nullptr;
    if (level < 1 || k < 1) return nullptr;
    int before = 0;
    for (const auto& child : node.children) {
        const int here = countatlevel(*child, level - 1);
        if (k <= before + here) return nodeatlevel(*child, level - 1, k - before);
        before += here;
    }
    return nullptr;
}

Tnode* nodeatlevel(Tnode& node, int level, int k) {
    return const_cast<Tnode*>(nodeatlevel(static_cast<const Tnode&>(node), level, k));
}

int countsplitkind(const Tnode& node, bool hidden) {
    if (node.isleaf()) return 0;
    const int kind = node.children.front()->network.netcode / 10;
    int count = kind == (hidden ? 2 : 1) ? 1 : 0;
    const std::size_t followed = std::min<std::size_t>(node.children.size(), 2);
    for (std::size_t c = 0; c < followed; ++c) count += countsplitkind(*node.children[c], hidden);
    return count;
}

bool testnode(const Tnode& node, const Telement& instance, bool multivariate, int n) {
    if (node.op == '=') {
        const auto k = static_cast<std::size_t>(node.feature);
        return node.feature >= 1 && k < instance.features.size() && instance.features[k].text == node.value;
    }
    if (node.op != '<' && node.op != '>' && node.op != '!') return true;

    std::optional<double> x;
    if (multivariate)
        x = projectednumber(node, instance, n);
    else
        x = featurenumber(instance, node.feature);
    if (!x) return false;

    if (node.op == '!') {
        const auto low = textnumber(node.value, node.valuenumber);
        const auto high = textnumber(node.value2, node.value2number);
        return low && high && *low < *x && *x <= *high;
    }
    const auto t = multivariate ? std::optional<double>(hyperplaneentry(node.weights, n + 1))
                                : textnumber(node.value, node.valuenumber);
    if (!t) return false;
    return node.op == '<' ? *x <= *t : *x > *t;
}

bool admits(const Tnode& child, const Telement& instance, bool multivariate, int n) {
    if (child.op == 'L') return discriminantadmits(child, instance, n);
    if (child.op == 'N') return networkadmits(child, instance);
    return testnode(child, instance, multivariate, n);
}

bool testpath(const Tnode& node, const Telement& instance, bool multivariate, int n) {
    // Walked upwards without recursion; every node but the root must admit.
    for (const Tnode* at = &node; at->parent; at = at->parent)
        if (!testnode(*at, instance, multivariate, n)) return false;
    return true;
}

double minvalue(const Tnode& node, int k, bool recurse, double start) {
    double least = start;
    for (const auto& e : node.instances)
        if (const auto v = featurenumber(e, k); v && *v < least) least = *v;
    if (recurse)
        for (const auto& child : node.children) least = minvalue(*child, k, true, least);
    return least;
}

double maxvalue(const Tnode& node, int k, bool recurse, double start) {
    double most = start;
    for (const auto& e : node.instances)
        if (const auto v = featurenumber(e, k); v && *v > most) most = *v;
    if (recurse)
        for (const auto& child : node.children) most = maxvalue(*child, k, true, most);
    return most;
}

}  // namespace varno
