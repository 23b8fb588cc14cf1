#include "learners/idtree.h"

#include <algorithm>
#include <cstddef>
#include <optional>
#include <span>
#include <utility>

#include "core/tree/featurekeys.h"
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
    if (chosen_.cutcount == 0) {
        discretesplit(node, chosen_.feature);
    } else {
        cuts = chosen_.cuts;
        splitcontinuous(node, chosen_.feature, chosen_.cutcount);
    }
    values_.split(node);
    node.impurity = chosen_.merit;
}

void TIdtree::leafmade(Tnode& node) { node.impurity = nodeimpurity(node, partitionmerit); }

void TIdtree::buildtree(Tnode& node) {
    values_.build(node, data);
    grow(node);
    values_.clear();
}

TIdtree::Tchoice TIdtree::bestsplit(const Tnode& node) {
    Tchoice best;
    const int features = std::min<int>(data.featurecount, static_cast<int>(data.featuredefs.size()) - 1);
    const bool memo = values_.look(node);
    classes_ = memo ? values_.classesoflook() : classesof(node);
    const std::vector<int>& classes = classes_;
    if (memo) values_.setclasses(classes);
    const int classcount = static_cast<int>(data.classes.size());
    const Tmeritestimate estimate(node.instances.size(), classcount, classweights, partitionmerit);
    bool collected = false;   // valuelists hold the node's texts
    std::vector<double> fromtexts, keyvalues;
    std::vector<std::int32_t> places;
    for (int k = 1; k <= features; ++k) {
        const Tfeaturekind kind = data.featuredefs[static_cast<std::size_t>(k)].kind;
        if (kind == String) {
            const std::optional<int> parts = memo && data.classfeature >= 1 ? values_.places(k, places) : std::nullopt;
            const auto merit = parts ? discretemerit(places, *parts, classes, partitionmerit)
                               : data.classfeature >= 1 ? discretemerit(node, k, classes, partitionmerit)
                                                        : discretemerit(node, k, data.classfeature, partitionmerit);
            if (merit && *merit < best.merit) best = {*merit, k, 0, {}};
        } else if (kind == Real || kind == Integer) {
            // A single cut that cannot come below the best so far is not searched for.
            if (splitno == 1 && memo) {
                const auto lowest = values_.lowestsinglecut(k, classcount, estimate);
                if (lowest && *lowest > best.merit + kMeritslack) continue;
            }
            if (const auto sorted = memo ? values_.cuts(k, classcount) : std::nullopt) {
                Tcutpick pick = bestcutsupto(splitno, sorted->histogram, sorted->ascending, best.merit);
                if (pick.found() && pick.merit < best.merit) best = {pick.merit, k, pick.count, std::move(pick.cuts)};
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
            if (pick.found() && pick.merit < best.merit) best = {pick.merit, k, pick.count, std::move(pick.cuts)};
        }
    }
    return best;
}

}  // namespace varno
