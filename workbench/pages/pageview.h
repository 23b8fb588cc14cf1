#pragma once
// A learner's page as its runs see it: status panels, progress bar, curves,
// tree view, instance list and class list. Every call comes on the main
// thread; a run's thread reaches it through the main-thread bridge.
#include <functional>

#include "core/run/runview.h"
#include "workbench/widgets/qttreeview.h"

namespace varno {

class Learnerpage;

class Pageview final : public Runview {
public:
    // offered: the View page's instance list takes this page's popup menu.
    Pageview(Learnerpage& page, std::function<void()> offered);

    void setstatus(int panel, const std::string& text) override;
    void setprogressvisible(bool visible) override;
    void setprogress(int percent) override;
    void showcurves(const Tcurve& train, const Tcurve& test) override;
    void showtreeaccuracy(int trainpercent, int testpercent) override;
    void showmsecurve(const std::vector<double>& mse) override;
    Treeview& treeview() override { return tree_; }
    void setcolumns(const std::vector<std::string>& titles) override;
    void offerlistpopup() override { offered_(); }
    void setclasslist(const std::vector<std::string>& names) override;

    // The page forgets a released run: it shows nothing of it, neither its
    // tree and instances nor its figures, curves and classes.
    void forget();
    // Only its tree items and listed instances, which point into its tree.
    void forgettree();
    Qttreeview& tree() { return tree_; }

private:
    Learnerpage& page_;
    Qttreeview tree_;
    std::function<void()> offered_;
};

}  // namespace varno
