/*
 * Splits a node in two and moves its instances into the new children. A hyperplane split is
 * reduced to a threshold split: each instance's projection is stored as one more feature, and the
 * node is then split on that feature.
 */
#include "core/tree/hyperplanesplit.h"

#include <utility>

#include "core/tree/continuoussplit.h"
#include "core/tree/featurekeys.h"
#include "core/tree/projection.h"
#include "platform/numbertext.h"

namespace varno {
void thresholdsplit(Tnode& node, int k, double t, const TData& data) {
    const std::string text = cuttext(t);
    const std::string feature = "Feature" + formatint(k);
    Pnode first = newnode(feature + "<" + text, text, '<', &node, {}, k);
    Pnode second = newnode(feature + ">=" + text, text, '>', &node, {}, k);
    for (Telement& e : node.instances) {
        // A value without a number is not at most t: the second child's test
        // is the only one it can meet.
        Tnode& into = featurevalue(e, k) <= t ? *first : *second;
        into.instances.push_back(std::move(e));
    }
    // The elements left here have been moved from, so the list is dropped.
    node.instances.clear();
    // Set while first and second still own the children; the moves below leave both pointers null.
    first->majority = data.majorityclass(*first) / 10;
    second->majority = data.majorityclass(*second) / 10;
    node.children.push_back(std::move(first));
    node.children.push_back(std::move(second));
}

void hyperplanesplit(Tnode& node, const Thyperplane& h, const TData& data) {
    const int n = data.inputcount;
    const int k = syntheticfeature(data);
    node.impurity = hyperplaneentry(h, n + 2);
    const Tinputtable inputs(node, n);
    for (std::size_t i = 0; i < node.instances.size(); ++i) {
        Telement& e = node.instances[i];
        // Slot k needs k + 1 entries: with 4 features k is 5, and a shorter list grows to 6.
        if (e.features.size() <= static_cast<std::size_t>(k)) e.features.resize(static_cast<std::size_t>(k) + 1);
        Tfeature& slot = e.features[static_cast<std::size_t>(k)];
        slot.kind = Real;
        slot.realvalue = projectedvalue(projection(inputs, i, h));
    }
    thresholdsplit(node, k, hyperplaneentry(h, n + 1), data);
    // Runs after thresholdsplit, which creates the children.
    for (const Pnode& child : node.children) child->weights = h;
}

}  // namespace varno
