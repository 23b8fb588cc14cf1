/*
 * Keeps a tally for each leaf the set's instances reach: its members and their number by class.
 * The constructor walks every instance down from the root; later split() moves on only the members
 * of the node that got children, and settle() takes up a leaf's changed majority. Both take the
 * leaf's share off correct_ before they change it. The map from node to slot has to match the
 * leaves' places throughout.
 */
#include "core/tree/growthcount.h"

#include <limits>
#include <utility>

#include "core/tree/childtests.h"
#include "core/tree/classify.h"

namespace varno {

namespace {

// How many instances ahead a split asks for the tested value: the instances'
// rows lie all over memory, and each would otherwise be waited for in turn.
constexpr std::size_t kAhead = 8;

}  // namespace

Tgrowthcount::Tgrowthcount(const Tnode& root, const Tnode& set, const TData& data, bool multivariate)
    : data_(data), set_(set), multivariate_(multivariate) {
    classes_.reserve(set.instances.size());
    rows_.reserve(set.instances.size());
    for (std::size_t i = 0; i < set.instances.size(); ++i) {
        const Tsharedrow<Tfeature>& row = set.instances[i].features;
        rows_.emplace_back(row.data(), row.size());
        classes_.push_back(instanceclass(set.instances[i], data));
        place(i, root);
    }
}

void Tgrowthcount::place(std::size_t i, const Tnode& from) { place(i, reachleaf(from, set_.instances[i], data_, multivariate_)); }

void Tgrowthcount::place(std::size_t i, const Tnode* leaf) {
    if (leaf) add(i, slotof(leaf));
}

std::size_t Tgrowthcount::slotof(const Tnode* leaf) {
    const auto [found, isnew] = placeof_.try_emplace(leaf, leaves_.size());
    // Classes count from 1, so 3 classes need 4 entries.
    if (isnew) leaves_.push_back({leaf, leaf->majority, {}, std::vector<int>(data_.classes.size() + 1, 0)});
    return found->second;
}

void Tgrowthcount::add(std::size_t i, std::size_t slot) {
    Tleaf& at = leaves_[slot];
    at.members.push_back(i);
    // An instance of no class (-1) is counted in no class.
    const int c = classes_[i];
    if (c >= 1 && static_cast<std::size_t>(c) < at.byclass.size()) {
        ++at.byclass[static_cast<std::size_t>(c)];
        // Compared with the majority kept in the slot, not the node's present one, so that
        // correctof later takes off exactly what was added here.
        if (c == at.majority) ++correct_;
    }
}

int Tgrowthcount::correctof(const Tleaf& at) const {
    return at.majority >= 1 && static_cast<std::size_t>(at.majority) < at.byclass.size()
               ? at.byclass[static_cast<std::size_t>(at.majority)]
               : 0;
}

void Tgrowthcount::settle(const Tnode& node) {
    const auto found = placeof_.find(&node);
    if (found == placeof_.end()) return;
    Tleaf& at = leaves_[found->second];
    // With 5 members of class 1 and 3 of class 2, a majority going from 1 to 2 takes off 5 and
    // adds 3.
    correct_ -= correctof(at);
    at.majority = node.majority;
    correct_ += correctof(at);
}

void Tgrowthcount::split(const Tnode& node) {
    // Without children the node is still the leaf its instances reach.
    if (node.children.empty()) return;
    const auto found = placeof_.find(&node);
    if (found == placeof_.end()) return;
    const std::size_t slot = found->second;
    placeof_.erase(found);
    correct_ -= correctof(leaves_[slot]);
    // Taken out first, since the slot is about to be overwritten or dropped.
    const std::vector<std::size_t> moving = std::move(leaves_[slot].members);
    // Of 5 leaves with slot 1 split, the leaf in slot 4 moves to 1 and its map entry follows. A
    // split leaf that is itself last must skip this, or its erased entry would come back.
    if (slot + 1 != leaves_.size()) {
        leaves_[slot] = std::move(leaves_.back());
        placeof_[leaves_[slot].node] = slot;
    }
    leaves_.pop_back();
    // Every instance meets the same children's tests, made ready once; a
    // child that is a leaf is looked up once, not for each instance.
    const Tchildtests tests(node, multivariate_, data_.inputcount);
    constexpr std::size_t kUnknown = std::numeric_limits<std::size_t>::max();
    std::vector<std::size_t> slotofchild(node.children.size(), kUnknown);
    const auto tested = static_cast<std::size_t>(tests.feature());
    for (std::size_t j = 0; j < moving.size(); ++j) {
        if (j + kAhead < moving.size() && tested >= 1) {
            const std::span<const Tfeature> ahead = rows_[moving[j + kAhead]];
            if (tested < ahead.size()) __builtin_prefetch(&ahead[tested]);
        }
        const std::size_t i = moving[j];
        const int c = tests.firstadmitting(set_.instances[i], rows_[i]);
        // An instance no child admits leaves the tally for good, though count() still includes it.
        if (c < 0) continue;
        const Tnode& child = *node.children[static_cast<std::size_t>(c)];
        if (!child.isleaf()) {
            place(i, reachleaf(child, set_.instances[i], data_, multivariate_));
            continue;
        }
        std::size_t& at = slotofchild[static_cast<std::size_t>(c)];
        // The slot stays valid for the whole loop, which only appends leaves.
        if (at == kUnknown) at = slotof(&child);
        add(i, at);
    }
}

int Tgrowthcount::correct() const {
    int correct = 0;
    for (const Tleaf& at : leaves_) {
        // Read from the node itself, so a change not yet settled shows here but not in
        // settledcorrect().
        const int majority = at.node->majority;
        if (majority >= 1 && static_cast<std::size_t>(majority) < at.byclass.size())
            correct += at.byclass[static_cast<std::size_t>(majority)];
    }
    return correct;
}

}  // namespace varno
