/*
 * Builds the category tree by testing the datasets against one rule per category node. category
 * makes a single node with its dataset children; categorytree writes out the feature branch by
 * hand and makes the other four roots through axis. The nodes are first put together in code
 * order, and one recursive sort at the end gives each level its shown order.
 */
#include "workbench/engine/categorytree.h"

#include <algorithm>
#include <functional>

#include "workbench/engine/datasetlist.h"

namespace varno {
namespace {

using Rule = std::function<bool(const TData&)>;

char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

bool textbefore(const std::string& a, const std::string& b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                        [](char x, char y) { return upper(x) < upper(y); });
}

// The category node with a child for each dataset its rule takes, in list
// order; the spare definition behind the datasets is no dataset.
Tcategorynode category(const std::string& text, const Tdatasetlist& datasets, const Rule& holds) {
    // A category that takes no dataset still gets its node, with no children.
    Tcategorynode node{text, {}};
    for (std::int32_t i = 0; i < datasets.count(); ++i)
        if (holds(datasets[static_cast<std::size_t>(i)])) node.children.push_back({datasets.name(i), {}});
    return node;
}

// A stable sort keeps datasets of equal texts in list order.
void sortlevels(std::vector<Tcategorynode>& nodes) {
    // Siblings are ordered before the descent, and each node moves together with its subtree.
    std::stable_sort(nodes.begin(), nodes.end(),
                     [](const Tcategorynode& a, const Tcategorynode& b) { return textbefore(a.text, b.text); });
    for (Tcategorynode& node : nodes) sortlevels(node.children);
}

}  // namespace

std::vector<Tcategorynode> categorytree(const Tdatasetlist& datasets, const Tcategorylimits& limits) {
    const auto kind = [](int code) { return [code](const TData& d) { return d.featurekind() == code; }; };
    Tcategorynode features{"Features", {}};
    features.children.push_back(category("Discrete", datasets, kind(10)));
    Tcategorynode continuous{"Continuous", {}};
    continuous.children.push_back(category("Integer", datasets, kind(21)));
    continuous.children.push_back(category("Real", datasets, kind(22)));
    // Integer division groups the codes by their tens: 21 / 10 and 22 / 10 both give 2, so integer
    // and real datasets are taken here as well as under their own node.
    continuous.children.push_back(
        category("All", datasets, [](const TData& d) { return d.featurekind() / 10 == 2; }));
    features.children.push_back(std::move(continuous));
    features.children.push_back(category("Mixed", datasets, kind(30)));

    // The other roots: one category node per code, 1 first.
    const auto axis = [&](const std::string& root, const std::vector<std::string>& names,
                          const std::function<int(const TData&)>& code) {
        Tcategorynode node{root, {}};
        for (std::size_t c = 0; c < names.size(); ++c)
            node.children.push_back(category(names[c], datasets, [&code, c](const TData& d) {
                // The names count from 0 and the codes from 1, so code 2 of "Instance Size" lands
                // under "Medium". A code outside 1 to the number of names puts the dataset under
                // no node of this root. category has finished with the rule when it returns, so
                // holding code by reference is enough.
                return code(d) == static_cast<int>(c) + 1;
            }));
        return node;
    };
    std::vector<Tcategorynode> roots;
    roots.push_back(std::move(features));
    roots.push_back(axis("Instance Size", {"Small", "Medium", "Large"},
                         [&](const TData& d) { return d.instancesize(limits.instancea, limits.instanceb); }));
    roots.push_back(axis("Feature Size", {"Small", "Medium", "Large"},
                         [&](const TData& d) { return d.featuresize(limits.featurea, limits.featureb); }));
    roots.push_back(axis("Class No", {"2", "2-Medium", "Medium-Large"},
                         [&](const TData& d) { return d.classsize(limits.classa); }));
    roots.push_back(axis("Dominance", {"No Dominance", "Dominant"},
                         [&](const TData& d) { return d.dominance(limits.dominance); }));
    // This replaces the order of the pushes above: "Small", "Medium", "Large" becomes "Large",
    // "Medium", "Small", and "Class No" comes first among the roots.
    sortlevels(roots);
    return roots;
}

}  // namespace varno
