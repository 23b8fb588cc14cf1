#pragma once
// What a run reaches outside itself: its learner page (status bar, progress
// bar, accuracy curves, tree view, instance list) and where a finished run is
// published (the Batch Runs page, the server, the tree files). The workbench
// implements these with its widgets and socket; tests record the calls.
//
// Every call is made on the main thread. A run's thread never calls them
// itself: TRuntype hands each call to the main thread and waits for it.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/tree/curve.h"

namespace varno {

class Tnode;

// An item of a tree view. Items are numbered from 0 in the order they were
// added since the view was last cleared, so an item's number is its position
// in the view's pre-order.
using Treeitem = std::int32_t;
inline constexpr Treeitem kNoitem = -1;

// A tree view showing a tree, one item per node.
class Treeview {
public:
    virtual ~Treeview() = default;
    // Removes every item.
    virtual void clear() = 0;
    // Adds an item captioned text as the last child of parent (at the top
    // level for kNoitem), showing node, and returns it. The node stays the
    // caller's; the view forgets it at the next clear().
    virtual Treeitem additem(Treeitem parent, const std::string& text, const Tnode* node) = 0;
};

// A learner's page as its run sees it.
class Runview {
public:
    virtual ~Runview() = default;
    // Panel `panel` (from 0) of the page's status bar shows text.
    virtual void setstatus(int panel, const std::string& text) = 0;
    virtual void setprogressvisible(bool visible) = 0;
    // The progress bar's position, 0..100.
    virtual void setprogress(int percent) = 0;
    // Redraws the training and test curve boxes and their gauges. The curves
    // are the run's and change once the call returns: keep a copy to redraw.
    virtual void showcurves(const Tcurve& train, const Tcurve& test) = 0;
    // The gauges of the two curves show the percent of the training and test
    // copies that the tree shown classifies correctly, where that tree is not
    // the one of the curves' last point (a post-pruned tree).
    virtual void showtreeaccuracy(int trainpercent, int testpercent) = 0;
    // The mean square error of each epoch of the latest network training (the
    // neural page's error box); a copy is kept as for the curves.
    virtual void showmsecurve(const std::vector<double>& mse) = 0;
    // The page's tree view.
    virtual Treeview& treeview() = 0;
    // Empties the page's instance list and gives it these columns, in order.
    virtual void setcolumns(const std::vector<std::string>& titles) = 0;
    // The View page's instance list gets the popup menu of this page's learner.
    virtual void offerlistpopup() = 0;
    // The page's class list (the nearest-mean page's) shows these names, in
    // order; a page without a class list ignores it.
    virtual void setclasslist(const std::vector<std::string>& names) = 0;
};

// A view that shows nothing: the view of a batch run or a client's job, so a
// learner page shows its own last run whole or nothing, and of a run timed
// for its own work alone.
class Unshownview final : public Runview {
public:
    void setstatus(int, const std::string&) override {}
    void setprogressvisible(bool) override {}
    void setprogress(int) override {}
    void showcurves(const Tcurve&, const Tcurve&) override {}
    void showtreeaccuracy(int, int) override {}
    void showmsecurve(const std::vector<double>&) override {}
    Treeview& treeview() override { return tree_; }
    void setcolumns(const std::vector<std::string>&) override {}
    void offerlistpopup() override {}
    void setclasslist(const std::vector<std::string>&) override {}

private:
    class Untree final : public Treeview {
    public:
        void clear() override {}
        Treeitem additem(Treeitem, const std::string&, const Tnode*) override { return kNoitem; }
    };
    Untree tree_;
};

// A cell of a batch result row; none leaves the grid's cell as it was.
using Batchcell = std::optional<std::string>;

// Where a finished run's results go besides its page.
class Publisher {
public:
    virtual ~Publisher() = default;
    // Panel `panel` (from 0) of the Batch Runs page's status bar shows text.
    virtual void setbatchstatus(int panel, const std::string& text) = 0;
    // Row `row` (from 1) of the batch result grid gets cells, by column from
    // 0; rows are added until the row exists, rows in between stay empty.
    virtual void setbatchrow(int row, const std::vector<Batchcell>& cells) = 0;
    // Sends a result message to the server through the client socket.
    virtual void sendresult(const std::string& message) = 0;
    // Tells the server that its job of run runno on split split failed here,
    // and why.
    virtual void sendfailure(std::int32_t runno, std::int32_t split, const std::string& reason) = 0;
    // A tree file has been written, so lists of tree files can show it.
    virtual void treesaved(const std::filesystem::path& file) = 0;
};

}  // namespace varno
