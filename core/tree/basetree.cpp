#include "core/tree/basetree.h"

#include <algorithm>
#include <cstddef>
#include <unordered_set>

#include "core/tree/featurekeys.h"
#include "core/tree/percent.h"
#include "core/tree/projection.h"
#include "core/tree/pruning.h"
#include "core/tree/thresholdsearch.h"
#include "core/tree/treeview.h"
#include "platform/numbertext.h"

namespace varno {

void TBasetree::initrun() {
    onmain([this] {
        view().setprogressvisible(true);
        view().setprogress(0);
    });
    clearcurve(trainacc);
    clearcurve(testacc);
}

void TBasetree::clearcurve(Tcurve& curve) { curve.clear(); }

void TBasetree::collectvalues(const Tnode& set) {
    const int n = data.featurecount;
    valuelists.assign(static_cast<std::size_t>(n < 0 ? 0 : n) + 1, {});
    for (int k = 1; k <= n; ++k) collectvalues(set, k);
}

void TBasetree::collectvalues(const Tnode& set, int k) {
    const int n = data.featurecount;
    if (k < 1 || k > n) return;
    if (valuelists.size() < static_cast<std::size_t>(n) + 1) valuelists.resize(static_cast<std::size_t>(n) + 1);
    const auto feature = static_cast<std::size_t>(k);
    std::vector<std::string>& list = valuelists[feature];
    list.clear();
    if (feature >= data.featuredefs.size()) return;
    const Tfeaturekind kind = data.featuredefs[feature].kind;
    if (kind != Real && kind != Integer) return;
    std::unordered_set<std::string> seen;
    for (const Telement& instance : set.instances) {
        if (feature >= instance.features.size()) continue;
        const Tfeature& value = instance.features[feature];
        std::string text;
        if (value.kind == Real) {
            text = formatgeneral(value.realvalue, 15);
        } else if (value.kind == Integer) {
            text = formatint(value.intvalue);
        } else {
            continue;
        }
        if (seen.insert(text).second) list.push_back(std::move(text));
    }
}

Tcutsearch TBasetree::cutsearch(const Tnode& set, int k, int most) const {
    const Tfeaturekeys keys = featurekeys(set, k, data);
    const std::vector<double> values = listvalues(valuelists[static_cast<std::size_t>(k)]);
    return Tcutsearch(keys.keys, keys.classes, values, classweights, static_cast<int>(data.classes.size()),
                      partitionmerit, most);
}

double TBasetree::bestcuts(const Tnode& set, int k, int m) {
    collectvalues(set);
    if (k < 1 || static_cast<std::size_t>(k) >= valuelists.size()) return 100.0;
    Tcutchoice choice = cutsearch(set, k, m).best(m, cutway);
    if (choice.found()) cuts = std::move(choice.cuts);
    return choice.merit;
}

Tcutpick TBasetree::bestcutsupto(const Tnode& set, int k, int most) const {
    if (k < 1 || static_cast<std::size_t>(k) >= valuelists.size() || most < 1) return {};
    const std::vector<double> values = listvalues(valuelists[static_cast<std::size_t>(k)]);
    std::vector<double> keys;
    keys.reserve(set.instances.size());
    for (const Telement& e : set.instances) keys.push_back(featurevalue(e, k));
    return bestcutsupto(most, keys, values, classesof(set));
}

Tcutpick TBasetree::bestcutsupto(int most, std::span<const double> keys, std::span<const double> values,
                                 std::span<const int> classes) const {
    Tcutpick pick;
    if (most < 1) return pick;
    // One search serves every number of cuts: it scores for each the tuples
    // that a search of its own would.
    const Tcutsearch search(keys, classes, values, classweights, static_cast<int>(data.classes.size()),
                            partitionmerit, most);
    for (int m = 1; m <= most; ++m) {
        Tcutchoice choice = search.best(m, cutway);
        if (choice.found() && choice.merit < pick.merit) pick = {choice.merit, m, std::move(choice.cuts)};
    }
    return pick;
}

Tcutpick TBasetree::bestcutsupto(int most, const Tkeyhistogram& histogram, std::span<const Tcutcandidate> ascending,
                                 double wanted, std::span<const double> floors) const {
    Tcutpick pick;
    if (most < 1) return pick;
    // One cut needs no list order: the first entry of the lowest merit wins.
    // The single cut is exact whenever its merit is below `wanted`; when it is
    // not, what it leaves is not below `wanted` either, so a multi-cut pick
    // below `wanted` is taken just as against the exact single cut.
    Tcutchoice one = bestsinglecut(histogram, ascending, classweights, partitionmerit, wanted);
    if (one.found()) pick = {one.merit, 1, std::move(one.cuts)};
    if (most < 2) return pick;
    const Tcutsearch search({histogram, ascending}, classweights, partitionmerit, most);
    // The pick is the fewest cuts of the lowest merit. A choice of more cuts
    // is of use only below both the single cut (exact there, or not below
    // `wanted`) and `wanted`: a number of cuts whose floor is not below
    // either cannot give a pick the caller takes, and is left out. The
    // programme's passes give the closest floors, so where the most cuts are
    // programmed the passes are made first.
    const double useful = std::min(pick.merit, wanted);
    const auto useless = [&](int m) {
        const auto at = static_cast<std::size_t>(m);
        return (at <= floors.size() && floors[at - 1] >= useful) || search.passfloor(m) >= useful;
    };
    if (search.programmes(most, cutway)) search.makepasses();
    // The most cuts are searched next: a number of cuts between whose floor
    // is above the merit they find (or the single cut's) scores above the
    // lowest and cannot be the pick either.
    std::vector<Tcutchoice> choices(static_cast<std::size_t>(most) + 1);
    Tcutchoice& last = choices[static_cast<std::size_t>(most)];
    if (!useless(most)) last = search.best(most, cutway);
    double found = pick.merit;
    if (last.found()) found = std::min(found, last.merit);
    for (int m = 2; m < most; ++m) {
        const auto at = static_cast<std::size_t>(m);
        if (useless(m)) continue;
        if (at <= floors.size() && floors[at - 1] > found) continue;
        if (search.passfloor(m) > found) continue;
        choices[at] = search.best(m, cutway);
    }
    for (int m = 2; m <= most; ++m) {
        Tcutchoice& choice = choices[static_cast<std::size_t>(m)];
        if (choice.found() && choice.merit < pick.merit) pick = {choice.merit, m, std::move(choice.cuts)};
    }
    return pick;
}

double TBasetree::bestthreshold(const Tnode& set, int k, const Thyperplane& weights) {
    std::vector<long double> keys;
    keys.reserve(set.instances.size());
    for (const Telement& e : set.instances)
        keys.push_back(k > 0 ? static_cast<long double>(featurevalue(e, k)) : projection(e, weights, data.inputcount));
    const Tthresholdchoice choice = varno::bestthreshold(keys, classesof(set), classweights,
                                                         static_cast<int>(data.classes.size()), partitionmerit);
    if (choice.threshold) threshold = *choice.threshold;
    return choice.merit;
}

void TBasetree::setcurvepoint(int n, int traincorrect, int traincount, int testcorrect, int testcount) {
    trainacc.set(n, percentof(traincorrect, traincount));
    testacc.set(n, percentof(testcorrect, testcount));
}

int TBasetree::countcorrectkeepingmarks(const Tnode& root, Tnode& set) const {
    std::vector<bool> marks;
    marks.reserve(set.instances.size());
    for (const Telement& e : set.instances) marks.push_back(e.marked);
    const int correct = countcorrect(root, set);
    for (std::size_t i = 0; i < marks.size(); ++i) set.instances[i].marked = marks[i];
    return correct;
}

namespace {

int countof(const Pnode& set) { return set ? static_cast<int>(set->instances.size()) : 0; }

}  // namespace

void TBasetree::recordcurvepoint(int n, const Tnode& root) {
    const int traincorrect = traincopy ? countcorrectkeepingmarks(root, *traincopy) : 0;
    const int testcorrect = testcopy ? countcorrectkeepingmarks(root, *testcopy) : 0;
    setcurvepoint(n, traincorrect, countof(traincopy), testcorrect, countof(testcopy));
}

void TBasetree::postprune(Tnode& node) {
    if (!trainset || !pruneset) return;
    varno::postprune(node, prunecount(*trainset, *pruneset, data, forest, multivariate()));
}

void TBasetree::showprogress() { showprogress(placedcount, datasize); }

void TBasetree::showprogress(int done, int total) {
    const int percent = progresspercent(done, total);
    onmain([this, percent] { view().setprogress(percent); });
}

void TBasetree::hideprogress() {
    onmain([this] { view().setprogressvisible(false); });
}

void TBasetree::redrawcurves() {
    onmain([this] { view().showcurves(trainacc, testacc); });
}

void TBasetree::showmsecurve() {
    onmain([this] { view().showmsecurve(msecurve); });
}

void TBasetree::showtree() {
    onmain([this] {
        Treeview& tree = view().treeview();
        tree.clear();
        if (trainset) filltreeview(*trainset, kNoitem, tree);
    });
}

void TBasetree::freesets() {
    TRuntype::freesets();
    msecurve.clear();
    valuelists.clear();
}

}  // namespace varno
