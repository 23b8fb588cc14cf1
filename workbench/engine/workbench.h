#pragma once
// What the workbench's pages share, apart from their controls: the catalogue
// and one definition per dataset, the option values the option controls
// mirror (and batch lines and jobs overwrite), the directories, what each
// learner page has run, the tree loaded for viewing, and the run driver that
// reads all of it. The pages are handed this, never the window.
#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "core/data/dataset.h"
#include "core/data/nodes.h"
#include "core/run/options.h"
#include "platform/inifile.h"
#include "workbench/engine/datasetlist.h"
#include "workbench/engine/learnertable.h"
#include "workbench/engine/rundriver.h"
#include "workbench/engine/runparameter.h"

namespace varno {

class TRandom;

class Workbench {
public:
    // host: what the driver reaches on the window; random: the generator the
    // half splits draw from.
    Workbench(Rundriverhost& host, TRandom& random);
    ~Workbench();
    Workbench(const Workbench&) = delete;
    Workbench& operator=(const Workbench&) = delete;

    TIniFile catalogue;
    // One definition per dataset, in the order of the dataset lists, and a
    // spare one left empty. The current dataset stays the same one when a
    // dataset is added or removed before it, and none is current once it is
    // removed itself.
    Tdatasetlist datasets;
    // The catalogue's datasets, without the spare definition.
    std::int32_t datasetcount() const;

    // The option values; each run copies them when it is set up.
    TOptions options;
    std::int32_t maxelements = 0;   // "Max Elements": most instances listed under a tree node
    std::filesystem::path datadir;  // "Data Directory:"
    std::string resultsdir;         // "Results Directory:"
    std::int32_t viewwhat = 0;      // what a node's listing shows: 0 training, 1 test, 2 prune instances
    int reconnectinterval = 0;      // of the reconnection timer, in ms

    // Per learner: its page's Run button was used.
    std::array<bool, kLearnercount> hasrun{};
    // The tree loaded on the View Tree page.
    Pnode viewtree;

    // The node found for the tree item selected last on any page, with the
    // tree that holds it: a learner's latest run (its learner index) or the
    // View Tree page's tree. It is forgotten when that tree is released or
    // replaced, so it never outlives its tree.
    static constexpr int kViewtreeowner = -1;
    struct Foundnode {
        const Tnode* node = nullptr;
        int owner = kViewtreeowner;
    };
    Foundnode foundnode;
    void forgetfound(int owner);
    // The found node, when its tree still exists and no run is growing it
    // any more; nullptr otherwise.
    const Tnode* settledfound();
    // The tree of the learner's latest run once its thread has ended; nullptr
    // while it grows, or without a run.
    Tnode* settledtree(int learner);
    // The learner whose popup menu the View page's list carries.
    int viewlistpopup = 1;
    // The batch wizard's answers, kept from one pass to the next.
    TRunparameter runparameter;

    // Sets up, starts and releases the runs; it reads the values above.
    // Declared last, so its runs go before what they read.
    Rundriver driver;

private:
    // Keeps the driver's current data-set index on its dataset.
    class Currentfollower final : public Datasetwatcher {
    public:
        explicit Currentfollower(Rundriver& driver) : driver_(driver) {}
        void inserted(int position) override;
        void erased(int position) override;

    private:
        Rundriver& driver_;
    };
    Currentfollower follower_{driver};
};

}  // namespace varno
