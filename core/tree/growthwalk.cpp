// The one growth walk of the tree learners (TBasetree::grow).
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/data/prepare.h"
#include "core/tree/basetree.h"
#include "core/tree/growthcount.h"
#include "core/tree/percent.h"
#include "core/tree/treemeasures.h"
#include "platform/heapstatus.h"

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

// A curve copy as the tree sees it: z-scored like the multivariate trees'
// sets when the policy says so, else the copy itself (or an empty set).
const Tnode& curveset(const TBasetree& run, const Pnode& copy, bool zscore, Pnode& scored) {
    static const Tnode nocopy;
    if (!copy) return nocopy;
    if (!zscore) return *copy;
    copyset(*copy, scored, true);
    applynormalization(*scored, run.data, run.means, run.deviations);
    return *scored;
}

}  // namespace

// One walk: the tree's size and the counts of the curve copies, kept up to
// date split by split while the walk shows its growth.
class TBasetree::Tgrowthwalk {
public:
    Tgrowthwalk(TBasetree& run, Tnode& root, const Tgrowthpolicy& policy)
        : run_(run),
          root_(root),
          policy_(policy),
          smallest_(run.datasize * run.prepruning),
          trainset_(curveset(run, run.traincopy, policy.showgrowth && policy.zscorecurvecopies, trainscored_)),
          testset_(curveset(run, run.testcopy, policy.showgrowth && policy.zscorecurvecopies, testscored_)) {
        if (!policy_.showgrowth) return;
        traincount_.emplace(root_, trainset_, run_.data, run_.multivariate());
        testcount_.emplace(root_, testset_, run_.data, run_.multivariate());
        nodes_ = countnodes(root_, false);
        leaves_ = countnodes(root_, true);
    }

    void grow(Tnode& from) {
        std::vector<Tnode*> pending{&from};
        while (!pending.empty()) {
            Tnode& at = *pending.back();
            pending.pop_back();
            if (!visit(at)) continue;
            for (auto child = at.children.rbegin(); child != at.children.rend(); ++child)
                pending.push_back(child->get());
        }
    }

private:
    // One node; true when its children are to be grown.
    bool visit(Tnode& at) {
        const int majority = run_.nodemajority(at);
        at.majority = majority / 10;
        // The one change of a leaf's majority the counts are not told of by
        // a split: from here on they count the node by it.
        if (policy_.showgrowth) {
            traincount_->settle(at);
            testcount_->settle(at);
        }
        const bool pure = majority % 10 == 0;
        at.used.clear();
        if (policy_.pollstop && run_.Terminated()) return false;

        if (policy_.showgrowth && (&at != &root_ || policy_.rootcurvepoint))
            run_.setcurvepoint(nodes_, traincount_->settledcorrect(), traincount_->count(),
                               testcount_->settledcorrect(), testcount_->count());
        reportnode();

        if ((countinstances(at) < smallest_ && !run_.postpruning) || pure) {
            makeleaf(at);
            return false;
        }
        switch (run_.choosesplit(at)) {
            case Tsplitverdict::leaf:
                makeleaf(at);
                return false;
            case Tsplitverdict::unplacedleaf:
                return false;
            case Tsplitverdict::split:
                break;
        }
        run_.applysplit(at);
        reportsplit();
        if (at.children.empty()) {
            makeleaf(at);
            return false;
        }
        if (separatesnothing(at)) {
            switch (policy_.emptysplit) {
                case Tgrowthpolicy::Temptysplit::takeback:
                    undosplit(at);
                    makeleaf(at);
                    return false;
                case Tgrowthpolicy::Temptysplit::keepleaves:
                    run_.emptysplitkept(at);
                    grown(at);
                    return false;
                case Tgrowthpolicy::Temptysplit::grow:
                    break;
            }
        }
        grown(at);
        return true;
    }

    void makeleaf(Tnode& at) {
        run_.leafmade(at);
        if (!policy_.showgrowth) return;
        run_.placedcount += countinstances(at);
        // Most leaves leave the bar where it stands, and the run need not
        // wait for the bar to move.
        const int percent = progresspercent(run_.placedcount, run_.datasize);
        if (percent == shownpercent_) return;
        shownpercent_ = percent;
        run_.postmain(TRuntype::Tchannel::progress, [&view = run_.view(), percent] { view.setprogress(percent); });
    }

    // The node has its children: the tree's size and the copies' places
    // follow.
    void grown(const Tnode& at) {
        if (!policy_.showgrowth) return;
        const int children = static_cast<int>(at.children.size());
        nodes_ += children;
        leaves_ += children - 1;
        traincount_->split(at);
        testcount_->split(at);
    }

    // An interactive page shows the curves and the tree's size; the memory
    // text goes where the policy puts it. A batch run's reports are posted:
    // many runs report at once, and none waits for the main thread to show it.
    void reportnode() {
        const bool page = policy_.showgrowth && !run_.batchmode;
        const bool memory = policy_.memory == Tgrowthpolicy::Tmemory::atnode;
        if (!page && !memory) return;
        std::string kilobytes = memory ? memorytext(sampledkilobytes()) : std::string();
        const bool memoryonpage = memory && (!run_.batchmode || policy_.batchmemoryonpage);
        if (run_.batchmode) {
            postmemory(std::move(kilobytes), memoryonpage);
            return;
        }
        const std::string size = treesizetext(nodes_, leaves_);
        run_.onmain([&] {
            if (page) {
                run_.view().showcurves(run_.trainacc, run_.testacc);
                run_.view().setstatus(0, size);
            }
            if (memoryonpage) run_.view().setstatus(policy_.memorypanel, kilobytes);
        });
    }

    void reportsplit() {
        if (policy_.memory != Tgrowthpolicy::Tmemory::aftersplit) return;
        std::string kilobytes = memorytext(sampledkilobytes());
        if (run_.batchmode) {
            postmemory(std::move(kilobytes), policy_.batchmemoryonpage);
            return;
        }
        run_.showstatus(policy_.memorypanel, kilobytes);
    }

    // A batch run's memory text: on the batch page, and on the run's page
    // when the policy says so.
    void postmemory(std::string kilobytes, bool onpage) {
        run_.postmain(TRuntype::Tchannel::growth, [&publisher = run_.publisher(), &view = run_.view(),
                                                   panel = policy_.memorypanel, onpage,
                                                   kilobytes = std::move(kilobytes)] {
            if (onpage) view.setstatus(panel, kilobytes);
            publisher.setbatchstatus(0, kilobytes);
        });
    }

    TBasetree& run_;
    Tnode& root_;
    const Tgrowthpolicy policy_;
    const double smallest_;
    Pnode trainscored_, testscored_;
    const Tnode& trainset_;
    const Tnode& testset_;
    std::optional<Tgrowthcount> traincount_, testcount_;
    int nodes_ = 0;
    int leaves_ = 0;
    int shownpercent_ = -1;   // the progress bar's position as last posted
};

void TBasetree::grow(Tnode& root, Tnode& from, const Tgrowthpolicy& policy) {
    Tgrowthwalk walk(*this, root, policy);
    walk.grow(from);
}

}  // namespace varno
