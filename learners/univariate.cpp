/*
 * Weighs and carries out splits on a discrete feature, with parts numbered from 1 and 0 meaning
 * that an instance belongs to none. Each task has a form that finds parts by looking up texts and
 * a form that takes them ready-made in places. The merits fill a table of parts by classes and
 * leave the figure to merit; the splits first append one child per part and then move the
 * instances. Since part p goes to children[p - 1], a node must come to either split without
 * children.
 */
#include "learners/univariate.h"

#include <algorithm>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/tree/impurity.h"
#include "platform/numbertext.h"

namespace varno {
namespace {

// Looked up by the instances' texts as they stand, without a copy of each.
struct Ttexthash {
    using is_transparent = void;
    // Stored strings and looked-up views both arrive here as string_view, so equal texts hash
    // alike; is_transparent lets find take the view directly.
    std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
};
using Tparts = std::unordered_map<std::string, int, Ttexthash, std::equal_to<>>;

// The part (from 1) of each listed value text; the list's texts are distinct.
Tparts partsof(const std::vector<std::string>& values) {
    Tparts parts;
    // Values "red", "blue" become parts 1 and 2, which leaves 0 free for a text that is not
    // listed.
    for (std::size_t i = 0; i < values.size(); ++i) parts.emplace(values[i], static_cast<int>(i) + 1);
    return parts;
}

// The part of the instance's text of feature k; 0 for none.
int partof(const Telement& e, int k, const Tparts& parts) {
    const auto at = static_cast<std::size_t>(k);
    if (at >= e.features.size()) return 0;
    // The match is exact, so with "red" listed, "Red" gives 0.
    const auto found = parts.find(e.features[at].text.view());
    return found == parts.end() ? 0 : found->second;
}

}  // namespace

std::optional<double> TUnivariate::discretemerit(const Tnode& node, int k, int classfeature, int criterion) const {
    const std::vector<std::string> values = distinctvalues(node, k);
    if (values.empty()) return std::nullopt;
    const auto parts = partsof(values);
    const int classes = static_cast<int>(data.classes.size());
    Tcounttable table(static_cast<int>(values.size()), classes);
    const auto classat = static_cast<std::size_t>(classfeature);
    for (const Telement& e : node.instances) {
        const int part = partof(e, k, parts);
        // An instance without a part or without a feature at classfeature adds nothing to the
        // table, so it has no weight in the merit.
        if (part == 0 || classat >= e.features.size()) continue;
        table.add(part, data.classindex(e.features[classat].text));
    }
    return merit(table, criterion, table.parts());
}

std::optional<double> TUnivariate::discretemerit(const Tnode& node, int k, std::span<const int> classes,
                                                int criterion) const {
    std::vector<std::int32_t> places;
    // Only the number of values is used here; the same call fills places, in the order of the
    // node's instances.
    const std::vector<std::string> values = distinctvalues(node, k, places);
    return discretemerit(places, static_cast<int>(values.size()), classes, criterion);
}

std::optional<double> TUnivariate::discretemerit(std::span<const std::int32_t> places, int parts,
                                                std::span<const int> classes, int criterion) const {
    if (parts == 0) return std::nullopt;
    Tcounttable table(parts, static_cast<int>(data.classes.size()));
    // Both spans are matched by position and the shorter one ends the count. Places {1, 2, 0, 1}
    // with classes {1, 1, 2, 2} give part 1 one instance of each class and part 2 one of class 1;
    // the third is skipped.
    for (std::size_t i = 0; i < places.size() && i < classes.size(); ++i)
        if (places[i] != 0) table.add(places[i], classes[i]);
    return merit(table, criterion, table.parts());
}

void TUnivariate::discretesplit(Tnode& node, int k) {
    const std::vector<std::string> values = distinctvalues(node, k);
    const auto parts = partsof(values);
    for (const std::string& v : values)
        node.children.push_back(newnode("Feature" + formatint(k) + "=" + v, v, '=', &node, {}, k));
    // One pass moves every instance to its value's child; moved instances
    // keep their order, and those of no value keep theirs in the node.
    std::vector<Telement> kept;
    // With children for "red" and "blue", the instances red, ?, blue, Red leave one in each child,
    // while ? and Red stay in the node.
    for (Telement& e : node.instances) {
        const int part = partof(e, k, parts);
        if (part == 0)
            kept.push_back(std::move(e));
        else
            addinstance(*node.children[static_cast<std::size_t>(part) - 1], std::move(e));
    }
    node.instances = std::move(kept);
    // Comes after the loop because a child has its instances only then.
    for (const Pnode& child : node.children) child->majority = data.majorityclass(*child) / 10;
}

void TUnivariate::discretesplit(Tnode& node, int k, std::span<const std::int32_t> places, int parts) {
    // A value is listed by the text of the first instance of its part.
    const auto count = static_cast<std::size_t>(std::max(parts, 0));
    const std::size_t n = std::min(node.instances.size(), places.size());
    std::vector<std::string> values(count);
    // A flag of its own marks a named part, since an empty string in values could also be a real
    // text.
    std::vector<bool> named(count, false);
    // Texts are read before the loop below moves the instances away. For places {2, 1, 2} the
    // first instance names part 2 and the second part 1.
    for (std::size_t i = 0; i < n; ++i) {
        const std::int32_t part = places[i];
        if (part < 1 || static_cast<std::size_t>(part) > count || named[static_cast<std::size_t>(part) - 1]) continue;
        named[static_cast<std::size_t>(part) - 1] = true;
        values[static_cast<std::size_t>(part) - 1] = std::as_const(node.instances[i]).features[static_cast<std::size_t>(k)].text;
    }
    // A part that no instance has still gets a child, with an empty value, so that the child's
    // position keeps matching the part number.
    for (const std::string& v : values)
        node.children.push_back(newnode("Feature" + formatint(k) + "=" + v, v, '=', &node, {}, k));
    std::vector<Telement> kept;
    for (std::size_t i = 0; i < node.instances.size(); ++i) {
        // Instances beyond the end of places count as having no part and stay in the node.
        const std::int32_t part = i < n ? places[i] : 0;
        if (part < 1 || static_cast<std::size_t>(part) > count)
            kept.push_back(std::move(node.instances[i]));
        else
            addinstance(*node.children[static_cast<std::size_t>(part) - 1], std::move(node.instances[i]));
    }
    node.instances = std::move(kept);
}

}  // namespace varno
