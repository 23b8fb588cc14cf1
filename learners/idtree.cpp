#include "learners/idtree.h"

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

#include "core/tree/cutsearch.h"
#include "core/tree/featurekeys.h"
#include "core/tree/growthcount.h"
#include "core/tree/treemeasures.h"
#include "platform/heapstatus.h"
#include "platform/numbertext.h"

namespace varno {
namespace {

// The split made no child, or every instance of the node moved into one
// child and none stayed: it separates nothing, and growing that child would
// split the same set again.
bool separatesnothing(const Tnode& node) {
    if (node.children.empty()) return true;
    if (!node.instances.empty()) return false;
    int holding = 0;
    for (const Pnode& child : node.children)
        if (!child->instances.empty()) ++holding;
    return holding <= 1;
}

// Takes back a split that separates nothing: the child's list is the node's
// list in its order.
void undosplit(Tnode& node) {
    for (Pnode& child : node.children)
        for (Telement& e : child->instances) node.instances.push_back(std::move(e));
    node.children.clear();
}

std::string sizetext(int nodes, int leaves) {
    return formatint(nodes) + " Nodes  " + formatint(leaves) + " Leaves";
}

std::string memorytext() { return formatint(allocatedkilobytes()) + " KB"; }

}  // namespace

// The best split found at a node: a discrete feature (no cuts) or a
// continuous one with its bounds as the multi-cut search left them.
struct TIdtree::Tchoice {
    double merit = 100.0;   // above every impurity, so the start never wins
    int feature = 0;        // 0: no candidate
    int cutcount = 0;       // 0: a discrete split
    std::vector<double> cuts;
};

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
    if (postpruning) postprune(*trainset, false);
}

void TIdtree::buildtree(Tnode& node) {
    const Tnode& root = *trainset;
    const Tnode nocopy;
    Tgrowthcount traincount(root, traincopy ? *traincopy : nocopy, data, false);
    Tgrowthcount testcount(root, testcopy ? *testcopy : nocopy, data, false);
    int nodes = countnodes(root, false);
    int leaves = countnodes(root, true);
    const double smallest = datasize * prepruning;

    std::vector<Tnode*> pending{&node};
    while (!pending.empty()) {
        Tnode& at = *pending.back();
        pending.pop_back();

        const int majority = data.majorityclass(at);
        at.majority = majority / 10;
        const bool pure = majority % 10 == 0;
        at.used.clear();
        if (Terminated()) continue;

        setcurvepoint(nodes, traincount.correct(), traincount.count(), testcount.correct(), testcount.count());
        reportgrowth(nodes, leaves);

        const int n = countinstances(at);
        const double impurity = nodeimpurity(at, partitionmerit);
        if ((n < smallest && !postpruning) || pure) {
            makeleaf(at, impurity);
            continue;
        }

        const Tchoice best = bestsplit(at);
        if (!(best.merit < impurity)) {
            makeleaf(at, impurity);
            continue;
        }
        if (best.cutcount == 0) {
            discretesplit(at, best.feature);
        } else {
            cuts = best.cuts;
            splitcontinuous(at, best.feature, best.cutcount);
        }
        if (separatesnothing(at)) {
            undosplit(at);
            makeleaf(at, impurity);
            continue;
        }
        at.impurity = best.merit;
        const int children = static_cast<int>(at.children.size());
        nodes += children;
        leaves += children - 1;
        traincount.split(at);
        testcount.split(at);
        for (auto child = at.children.rbegin(); child != at.children.rend(); ++child) pending.push_back(child->get());
    }
}

TIdtree::Tchoice TIdtree::bestsplit(const Tnode& node) {
    Tchoice best;
    const int features = std::min<int>(data.featurecount, static_cast<int>(data.featuredefs.size()) - 1);
    collectvalues(node);
    for (int k = 1; k <= features; ++k) {
        const Tfeaturekind kind = data.featuredefs[static_cast<std::size_t>(k)].kind;
        if (kind == String) {
            const auto merit = discretemerit(node, k, data.classfeature, partitionmerit);
            if (merit && *merit < best.merit) best = {*merit, k, 0, {}};
        } else if (kind == Real || kind == Integer) {
            // One search serves every number of cuts: it scores for each the
            // tuples that a search of its own would (bestcuts), from value
            // lists collected once for the node.
            const Tfeaturekeys keys = featurekeys(node, k, data);
            const std::vector<double> values = listvalues(valuelists[static_cast<std::size_t>(k)]);
            const Tcutsearch search(keys.keys, keys.classes, values, classweights,
                                    static_cast<int>(data.classes.size()), partitionmerit, splitno);
            for (int j = 1; j <= splitno; ++j) {
                Tcutchoice choice = search.best(j, cutway);
                if (choice.found() && choice.merit < best.merit) best = {choice.merit, k, j, std::move(choice.cuts)};
            }
        }
    }
    return best;
}

void TIdtree::makeleaf(Tnode& node, double impurity) {
    node.impurity = impurity;
    placedcount += countinstances(node);
    showprogress();
}

void TIdtree::reportgrowth(int nodes, int leaves) {
    const std::string memory = memorytext();
    if (batchmode) {
        showbatchstatus(0, memory);
        return;
    }
    const std::string size = sizetext(nodes, leaves);
    onmain([&] {
        view().showcurves(trainacc, testacc);
        view().setstatus(0, size);
        view().setstatus(4, memory);
    });
}

}  // namespace varno
