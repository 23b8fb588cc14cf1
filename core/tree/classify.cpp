/*
 * Sends instances down a tree by the first admitting child and checks the leaf's class against the
 * instance's own. One walk, reachleaf, serves single trees and forests alike; predicted turns its
 * result into a class index, with 0 for both a null leaf and a majority outside the dataset's
 * classes. countcorrect runs either kind of prediction over a whole set and marks each instance.
 */
#include "core/tree/classify.h"

#include <cstdint>

#include "core/tree/treemeasures.h"

namespace varno {
namespace {

bool isclass(int c, const TData& data) { return c >= 1 && static_cast<std::size_t>(c) <= data.classes.size(); }

// The leaf's class when it is one of the dataset's classes, else 0.
int predicted(const Tnode* leaf, const TData& data) {
    return leaf && isclass(leaf->majority, data) ? leaf->majority : 0;
}

// The winner of the votes (from 1; entry 0 unused): the most votes, the
// lowest class among equals, so the first class when nobody voted; 0 only
// without classes.
int winner(const std::vector<std::int32_t>& votes) {
    int best = 0;
    // Starting below zero lets class 1 win without votes, and the strict comparison keeps the
    // earlier of equals: counts 2, 3, 3 for classes 1 to 3 give 2.
    std::int32_t most = -1;
    for (std::size_t c = 1; c < votes.size(); ++c)
        if (votes[c] > most) {
            most = votes[c];
            best = static_cast<int>(c);
        }
    return best;
}

int forestvote(const Tnode& root, const Telement& instance, const TData& data, bool multivariate,
               std::vector<std::int32_t>& votes) {
    // Refilling with zeros drops the previous instance's votes, as countcorrect hands in one
    // vector for the whole set.
    votes.assign(data.classes.size() + 1, 0);
    for (const Pnode& tree : root.children)
        if (const int c = predicted(reachleaf(*tree, instance, data, multivariate), data); c != 0)
            ++votes[static_cast<std::size_t>(c)];
    return winner(votes);
}

}  // namespace

int instanceclass(const Telement& instance, const TData& data) {
    const auto at = static_cast<std::size_t>(data.classfeature);
    // A class feature of 0 must be turned away here, as it would pass the size test and read entry
    // 0.
    if (data.classfeature < 1 || at >= instance.features.size()) return -1;
    return data.classindex(instance.features[at].text);
}

const Tnode* reachleaf(const Tnode& node, const Telement& instance, const TData& data, bool multivariate,
                       Tpathlisting* path) {
    const Tnode* at = &node;
    while (!at->isleaf()) {
        const Tnode* entered = nullptr;
        std::size_t position = 0;
        for (; position < at->children.size(); ++position) {
            const Tnode& child = *at->children[position];
            if (admits(child, instance, multivariate, data.inputcount)) {
                entered = &child;
                break;
            }
        }
        // Levels listed before this dead end stay in path, and leafclass is left as it was.
        if (!entered) return nullptr;
        if (path && entered->op != 'L' && entered->op != 'N') {
            Tpathlevel level;
            level.entered = position;
            for (const Pnode& child : at->children) level.captions.push_back(child->label);
            path->levels.push_back(std::move(level));
        }
        at = entered;
    }
    // Majorities count from 1 but class names are stored from 0, so majority 3 reads entry 2.
    if (path && isclass(at->majority, data))
        path->leafclass = data.classes[static_cast<std::size_t>(at->majority) - 1];
    return at;
}

bool classify(const Tnode& node, const Telement& instance, const TData& data, bool multivariate,
              Tpathlisting* path) {
    const int c = predicted(reachleaf(node, instance, data, multivariate, path), data);
    return c != 0 && c == instanceclass(instance, data);
}

int forestvote(const Tnode& root, const Telement& instance, const TData& data, bool multivariate) {
    std::vector<std::int32_t> votes;
    return forestvote(root, instance, data, multivariate, votes);
}

int countcorrect(const Tnode& root, Tnode& set, const TData& data, bool forest, bool multivariate) {
    std::vector<std::int32_t> votes;
    int correct = 0;
    for (Telement& instance : set.instances) {
        const bool ok = forest ? forestvote(root, instance, data, multivariate, votes) == instanceclass(instance, data)
                               : classify(root, instance, data, multivariate);
        instance.marked = ok;
        if (ok) ++correct;
    }
    return correct;
}

}  // namespace varno
