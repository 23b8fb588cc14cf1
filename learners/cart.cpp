/*
 * Splits a node in two steps: choosesplit searches for a hyperplane and stores it in chosen_, and
 * applysplit then divides the node by it, so both must run in that order on the same node.
 */
#include "learners/cart.h"

#include <cstddef>

namespace varno {

TCart::TCart(const Runlinks& links, std::int32_t featureselection, double epsilon) : TMultivariate(links) {
    learnername = "Cart";
    forest = false;
    this->featureselection = featureselection;
    this->epsilon = epsilon;
}

Tsplitverdict TCart::choosesplit(Tnode& node) {
    // The merit lies behind coefficients 1 to n and the threshold at n + 1.
    const auto merit = [this](const Thyperplane& h) { return h[static_cast<std::size_t>(inputs()) + 2]; };
    Thyperplane h = startnode(node);
    if (merit(h) == kLeafmerit) return Tsplitverdict::unplacedleaf;
    chosen_ = cartlinear(node, h);
    if (merit(chosen_) == kLeafmerit) return Tsplitverdict::unplacedleaf;
    return Tsplitverdict::split;
}

void TCart::applysplit(Tnode& node) { hyperplanesplit(node, chosen_); }

}  // namespace varno
