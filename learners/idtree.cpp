#include "learners/idtree.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <optional>
#include <span>
#include <utility>

#include "core/tree/cutfloor.h"
#include "core/tree/featurekeys.h"
#include "core/tree/floorqueue.h"
#include "core/tree/meritestimate.h"

namespace varno {

TIdtree::TIdtree(const Runlinks& links) : TUnivariate(links) {
    learnername = "Idtree";
    forest = false;
}

void TIdtree::Execute() {
    if (batchmode)
        growandprune();
    else
        runinteractive();
}

void TIdtree::runinteractive() {
    initrun();
    growandprune();
    showresults();
}

void TIdtree::growandprune() {
    buildtree(*trainset);
    if (postpruning) postprune(*trainset);
}

Tsplitverdict TIdtree::choosesplit(Tnode& node) {
    chosen_ = bestsplit(node);
    const double impurity =
        varno::nodeimpurity(classes_, static_cast<int>(data.classes.size()), classweights, partitionmerit);
    return chosen_.merit < impurity ? Tsplitverdict::split : Tsplitverdict::leaf;
}

void TIdtree::applysplit(Tnode& node) {
    // The children's majorities are counted below, once the memo holds them.
    if (chosen_.cutcount == 0) {
        std::vector<std::int32_t> places;
        const std::optional<int> parts = known_ ? values_.places(chosen_.feature, places) : std::nullopt;
        if (parts && places.size() == node.instances.size())
            discretesplit(node, chosen_.feature, places, *parts);
        else
            discretesplit(node, chosen_.feature);
    } else {
        cuts = chosen_.cuts;
        splitcontinuous(node, chosen_.feature, chosen_.cutcount, false);
    }
    const bool parted = values_.split(node);
    // Every child is given its majority here, so no child finds one left by
    // a discarded node at its address. Between now and the
    // walk's visit of a child no instance enters or leaves it (the walk
    // moves only the instances of the node it splits), and the memo's
    // classes are those of the instances' texts, whose rows stay unchanged:
    // the count made now is the one the visit would make.
    const int classcount = static_cast<int>(data.classes.size());
    for (const Pnode& child : node.children) {
        const std::optional<int> counted = parted ? values_.majorityclass(*child, classcount) : std::nullopt;
        const int majority = counted ? *counted : data.majorityclass(*child);
        child->majority = majority / 10;
        majorities_[child.get()] = majority;
    }
    node.impurity = chosen_.merit;
}

void TIdtree::leafmade(Tnode& node) { node.impurity = nodeimpurity(node, partitionmerit); }

int TIdtree::nodemajority(const Tnode& node) {
    const auto found = majorities_.find(&node);
    if (found == majorities_.end()) return data.majorityclass(node);
    const int majority = found->second;
    majorities_.erase(found);
    return majority;
}

void TIdtree::buildtree(Tnode& node) {
    majorities_.clear();
    values_.build(node, data);
    grow(node);
    values_.clear();
    majorities_.clear();
}

bool TIdtree::floorable(const Tvaluememo::Tvaluerange& range, int classcount) const {
    // One cut is searched in one pass, about what the floors cost.
    if (splitno < 2 || !range.values) return false;
    if (range.values->first < kLowestbound || range.values->second > kHighestbound) return false;
    return floorsgiven(classweights, classcount, partitionmerit, splitno);
}

std::vector<double> TIdtree::floorsof(const Tkeyhistogram& histogram, std::size_t blocks, std::size_t exact,
                                      bool* optimal) const {
    return cutmeritfloors(histogram, classweights, partitionmerit, splitno, blocks, exact, optimal);
}

TIdtree::Tchoice TIdtree::bestsplit(const Tnode& node) {
    Tchoice best;
    // Of equal merits the lower feature wins, in whatever order they are met.
    const auto better = [&best](double merit, int k) {
        return merit < best.merit || (merit == best.merit && k < best.feature);
    };
    const int features = std::min<int>(data.featurecount, static_cast<int>(data.featuredefs.size()) - 1);
    const bool memo = values_.look(node);
    known_ = memo;
    classes_ = memo ? values_.classesoflook() : classesof(node);
    const std::vector<int>& classes = classes_;
    if (memo) values_.setclasses(classes);
    const int classcount = static_cast<int>(data.classes.size());
    const Tmeritestimate estimate(node.instances.size(), classcount, classweights, partitionmerit);
    bool collected = false;   // valuelists hold the node's texts
    std::vector<double> fromtexts, keyvalues;
    std::vector<std::int32_t> places;
    // Continuous features with a floor under their merits, searched after the
    // others in ascending order of floor (see floorqueue.h), so that the
    // likely winners come first and a feature whose floor shows it cannot
    // win is left out. The floors are made when a feature's turn comes: the
    // first are coarse and cheap; a feature they do not rule out gets finer
    // ones, and is searched at their turn.
    // The floors of a node of about a hundred positions outside runs, or of
    // a few hundred for the fine ones, take them all: at about the cost of
    // the programme's passes they rule out far more features than a grid.
    // With more than two classes a grid's blocks hide more of the parts'
    // costs, and the fine floors that take every position pay off at more
    // of them (fewer features are searched).
    constexpr std::size_t kCoarse = 32;
    constexpr std::size_t kCoarseexact = 128;
    const std::size_t finestexact = classcount > 2 ? 256 : 128;
    struct Tfloored {
        std::vector<double> floors;
        bool finest = false;   // fine, or the optima less the slack
    };
    std::vector<Tfloored> floored(splitno >= 2 ? static_cast<std::size_t>(std::max(features, 0)) + 1 : 0);
    Tfloorqueue queue;
    const double nofloorbelow = lowestfloor(classcount, partitionmerit);
    for (int k = 1; k <= features; ++k) {
        const Tfeaturekind kind = data.featuredefs[static_cast<std::size_t>(k)].kind;
        if (kind == String) {
            const std::optional<int> parts = memo && data.classfeature >= 1 ? values_.places(k, places) : std::nullopt;
            const auto merit = parts ? discretemerit(places, *parts, classes, partitionmerit)
                               : data.classfeature >= 1 ? discretemerit(node, k, classes, partitionmerit)
                                                        : discretemerit(node, k, data.classfeature, partitionmerit);
            if (merit && better(*merit, k)) best = {*merit, k, 0, {}};
        } else if (kind == Real || kind == Integer) {
            // A single cut that cannot come below the best so far is not searched for.
            if (splitno == 1 && memo) {
                const auto lowest = values_.lowestsinglecut(k, classcount, estimate);
                if (lowest && *lowest > best.merit + kMeritslack) continue;
            }
            // A feature with floors waits for its turn.
            if (const auto range = memo && splitno >= 2 ? values_.valuerange(k) : std::nullopt;
                range && floorable(*range, classcount)) {
                queue.addbound(k, nofloorbelow);
                continue;
            }
            if (const auto sorted = memo ? values_.cuts(k, classcount) : std::nullopt) {
                Tcutpick pick = bestcutsupto(splitno, sorted->histogram, sorted->ascending, best.merit);
                if (pick.found() && better(pick.merit, k)) best = {pick.merit, k, pick.count, std::move(pick.cuts)};
                continue;
            }
            std::optional<std::span<const double>> values = memo ? values_.numbers(k) : std::nullopt;
            std::optional<std::span<const double>> keys = values ? values_.keys(k) : std::nullopt;
            if (!values || !keys) {
                if (!collected) collectvalues(node);
                collected = true;
                fromtexts = listvalues(valuelists[static_cast<std::size_t>(k)]);
                values = fromtexts;
                keyvalues.clear();
                for (const Telement& e : node.instances) keyvalues.push_back(featurevalue(e, k));
                keys = keyvalues;
            }
            Tcutpick pick = bestcutsupto(splitno, *keys, *values, classes);
            if (pick.found() && better(pick.merit, k)) best = {pick.merit, k, pick.count, std::move(pick.cuts)};
        }
    }
    while (const std::optional<Tfloorqueue::Tturn> turn = queue.next()) {
        const int k = turn->feature;
        // No merit of the feature is below its floor, so from the first floor
        // above the best merit on none can win; at the best merit only a
        // lower feature could.
        if (turn->floor > best.merit) break;
        if (!better(turn->floor, k)) continue;
        // The floors read the histogram alone; the entries are made only for
        // a feature they do not rule out. Each floor made takes the
        // feature's turn afresh, the finer nearer its merits.
        Tfloored& feature = floored[static_cast<std::size_t>(k)];
        if (!turn->made || !feature.finest) {
            feature.floors = turn->made ? floorsof(values_.keyrange(k, classcount)->histogram, kFloorblocks, finestexact)
                                        : floorsof(values_.keyrange(k, classcount)->histogram, kCoarse, kCoarseexact,
                                                   &feature.finest);
            if (turn->made) feature.finest = true;
            if (better(feature.floors.back(), k)) queue.addfloor(k, feature.floors.back());
            continue;
        }
        const std::vector<double>& floors = feature.floors;
        const auto sorted = values_.cuts(k, classcount);
        // A pick is exact where its merit is below the merit wanted, which
        // for a lower feature must take in the best merit itself.
        const double wanted = k < best.feature ? std::nextafter(best.merit, 200.0) : best.merit;
        Tcutpick pick = bestcutsupto(splitno, sorted->histogram, sorted->ascending, wanted, floors);
        if (pick.found() && better(pick.merit, k)) best = {pick.merit, k, pick.count, std::move(pick.cuts)};
    }
    return best;
}

}  // namespace varno
