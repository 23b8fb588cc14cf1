/*
 * Splits a node on a numeric feature in three steps: the bounds become texts for the branches, the
 * instances move into the part holding their value, and the finished children are attached.
 * Placement compares the unrounded bounds, while labels and tests carry the rounded texts.
 */
#include "core/tree/continuoussplit.h"

#include <utility>
#include <vector>

#include "core/tree/featurekeys.h"
#include "platform/numbertext.h"

namespace varno {

std::string cuttext(double value) { return formatgeneral(value, 5); }

bool splitcontinuous(Tnode& node, int k, int m, std::span<const double> cuts, const TData& data, bool majorities) {
    if (m < 1 || cuts.size() < static_cast<std::size_t>(m) + 2) return false;
    const auto parts = static_cast<std::size_t>(m) + 1;
    std::vector<std::string> t;
    for (std::size_t j = 0; j <= parts; ++j) t.push_back(cuttext(cuts[j]));
    const std::string feature = "Feature" + formatint(k);

    std::vector<Pnode> children;
    for (std::size_t i = 1; i <= parts; ++i) {
        std::string label;
        char op = '!';
        std::string value;
        if (i == 1) {
            label = feature + "<" + t[1];
            // A single cut gives one-sided tests, '<' and '>' on t[1]. With m = 2 all three
            // children are '!' ranges: t[0] to t[1], t[1] to t[2], t[2] to t[3].
            op = m == 1 ? '<' : '!';
            value = m == 1 ? t[1] : t[0];
        } else if (i == parts) {
            label = feature + ">" + t[i - 1];
            op = m == 1 ? '>' : '!';
            value = t[i - 1];
        } else {
            label = t[i - 1] + "<" + feature + "<" + t[i];
            value = t[i - 1];
        }
        Pnode child = newnode(std::move(label), std::move(value), op, &node, {}, k);
        child->value2 = t[i];
        children.push_back(std::move(child));
    }

    std::vector<Telement> kept;
    for (Telement& e : node.instances) {
        const double v = featurevalue(e, k);
        std::size_t into = 0;
        // A value equal to a cut belongs to the lower part: with bounds 0, 2.5, 9, the value 2.5
        // goes into part 1.
        for (std::size_t i = 1; i <= parts && into == 0; ++i)
            if (cuts[i - 1] < v && v <= cuts[i]) into = i;
        if (into == 0)
            kept.push_back(std::move(e));
        else
            children[into - 1]->instances.push_back(std::move(e));
    }
    node.instances = std::move(kept);
    for (Pnode& child : children) {
        // Majorities can be taken only now that the instances have been moved in.
        if (majorities) child->majority = data.majorityclass(*child) / 10;
        node.children.push_back(std::move(child));
    }
    return true;
}

}  // namespace varno
