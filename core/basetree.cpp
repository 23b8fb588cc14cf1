/*
 * Keeps what a tree run shows and looks up while it grows: the accuracy curves, the progress bar,
 * the tree view and the list of distinct values of each numeric feature. Curve points and value
 * lists are changed directly on the calling thread's path, whereas each touch of the view is
 * handed to onmain. initrun empties the accuracy curves before a run, and freesets drops the error
 * curve and value lists along with the sets.
 */
#include "core/basetree.h"

#include <cstddef>
#include <unordered_set>

#include "core/percent.h"
#include "core/treeview.h"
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
    // Features are numbered from 1, so entry 0 stays empty: 20 features give 21 lists, and a
    // negative count still gives one.
    valuelists.assign(static_cast<std::size_t>(n < 0 ? 0 : n) + 1, {});
    std::vector<std::unordered_set<std::string>> seen(valuelists.size());
    for (int k = 1; k <= n; ++k) {
        const auto feature = static_cast<std::size_t>(k);
        if (feature >= data.featuredefs.size()) break;
        const Tfeaturekind kind = data.featuredefs[feature].kind;
        if (kind != Real && kind != Integer) continue;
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
            // Values count as equal when their texts are equal, so 0.1 + 0.2 and 0.3 both become
            // "0.3" at 15 digits and are listed once, in first-seen order.
            if (seen[feature].insert(text).second) valuelists[feature].push_back(std::move(text));
        }
    }
}

void TBasetree::setcurvepoint(int n, int traincorrect, int traincount, int testcorrect, int testcount) {
    trainacc.set(n, percentof(traincorrect, traincount));
    testacc.set(n, percentof(testcorrect, testcount));
}

void TBasetree::showprogress() { showprogress(placedcount, datasize); }

// The percentage is worked out before the hand-over and captured by value, so the closure does not
// depend on the counts.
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
        // Clearing comes before the check, so a run without a training set leaves an empty view,
        // not the previous tree.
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
