// ID3 on the demo datasets: whole trees grown with either way of the
// multi-cut search, and runs with the option defaults.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/tree/classify.h"
#include "core/tree/impurity.h"
#include "core/tree/treefile.h"
#include "core/tree/treemeasures.h"
#include "learners/idtree.h"
#include "learners/publish.h"
#include "learners/univariate.h"
#include "platform/numbertext.h"
#include "platform/random.h"
#include "tests/support/demorun.h"
#include "tests/support/recording_view.h"
#include "tests/support/tempfolder.h"

namespace varno {
namespace {

using testing::RecordingPublisher;
using testing::RecordingRunview;

// The tree's records (labels, operators, value texts, impurity bits,
// majorities, in pre-order) and each node's own instance count, which tells
// apart cuts whose 5-digit texts are the same.
struct Grown {
    std::string records;
    std::vector<int> instances;
    int nodes = 0;
};

void countbynode(const Tnode& node, std::vector<int>& counts) {
    counts.push_back(countinstances(node));
    for (const Pnode& child : node.children) countbynode(*child, counts);
}

Grown grow(const testing::Demohalves& halves, const TOptions& options, Tcutway way) {
    Mainbridge bridge;
    RecordingRunview view;
    RecordingPublisher publisher;
    auto run = testing::demorun(halves, options, Runlinks{bridge, view, publisher, false});
    run->cutway = way;
    run->buildtree(*run->trainset);
    Grown grown;
    grown.records = encodetree(*run->trainset);
    countbynode(*run->trainset, grown.instances);
    grown.nodes = countnodes(*run->trainset, false);
    return grown;
}

TEST(Idtreedemo, EitherWayOfTheCutSearchGrowsTheSameTree) {
    struct Case {
        std::string name;
        int splitno;
        bool grownout;    // post-pruning chosen: no size test, so many small nodes with tied merits
        bool withratio;   // class weights that are not whole numbers
        int criterion;
        int atleast;      // nodes of the tree
    };
    const Case cases[] = {
        // The credit amount has almost as many distinct values as instances.
        {"credit-g", 3, true, true, InformationGain, 200},
        {"credit-g", 2, false, false, InformationGain, 40},
        {"credit-g", 2, true, false, GiniIndex, 200},
        {"wine", 4, true, true, InformationGain, 20},
        {"wine", 3, true, true, GiniIndex, 15},
        {"iris", 5, true, true, SquareRoot, 9},
        {"iris", 5, true, false, InformationGain, 9},
    };
    setdecimalseparator('.');
    for (const Case& c : cases) {
        const testing::Demohalves halves = testing::demohalves(c.name, kStartseed);
        TOptions options;
        options.splitno = c.splitno;
        options.postpruning = c.grownout;
        options.withratio = c.withratio;
        options.partitionmerit = c.criterion;
        const Grown enumerated = grow(halves, options, Tcutway::enumerated);
        const Grown programmed = grow(halves, options, Tcutway::programmed);
        const std::string which = c.name + " Split No " + formatint(c.splitno);
        EXPECT_GE(enumerated.nodes, c.atleast) << which;
        EXPECT_EQ(programmed.nodes, enumerated.nodes) << which;
        EXPECT_EQ(programmed.records, enumerated.records) << which;
        EXPECT_EQ(programmed.instances, enumerated.instances) << which;
    }
}

// An interactive run as the Id Tree page starts it with the option defaults
// (Split No 5, pre-pruning at 49 / 1000, Information Gain), on the training
// half as the selected file: it grows, shows its tree and test result, and
// its end publishes the run time and saves the tree file.
TEST(Idtreedemo, DefaultRunsOnEveryDemoDatasetEndAndPublish) {
    setdecimalseparator('.');
    const std::vector<std::string> names = testing::demonames();
    ASSERT_GE(names.size(), 5u);   // iris, wine, vote, breast-cancer, credit-g
    for (const std::string& name : names) {
        const testing::Demohalves halves = testing::demohalves(name, kStartseed);
        testing::TempFolder folder;
        TOptions options;
        options.treedir = folder / "TREES";
        Mainbridge bridge;
        RecordingRunview view;
        RecordingPublisher publisher;
        auto run = testing::demorun(halves, options, Runlinks{bridge, view, publisher, false});
        run->batchmode = false;
        run->savepending = true;
        run->trainfile = halves.data.datafile;
        run->OnTerminate = &TRuntype::runterminate;
        run->start();
        run->waitfor();
        ASSERT_TRUE(run->finished) << name;
        ASSERT_FALSE(run->failed) << name << ": " << run->failure;
        EXPECT_FALSE(run->savepending) << name;
        EXPECT_EQ(run->placedcount, countinstances(*halves.train)) << name;

        const int tested = countinstances(*run->testset);
        EXPECT_EQ(view.status[2], testresulttext(countcorrect(*run->trainset, *run->testset, run->data, false, false),
                                                 tested))
            << name;
        EXPECT_EQ(view.status[3], runtimetext(run->seconds)) << name;
        const std::filesystem::path file = folder / "TREES" / halves.data.directory / "Idtree" / "pre" / "5" /
                                           (halves.data.datafile.stem().string() + ".tree");
        ASSERT_EQ(publisher.saved, (std::vector<std::filesystem::path>{file})) << name;
        const Pnode back = readtreefile(file);
        ASSERT_TRUE(back) << name;
        EXPECT_GT(countnodes(*back, false), 1) << name;
        EXPECT_EQ(encodetree(*back), encodetree(*run->trainset)) << name;
    }
}

}  // namespace
}  // namespace varno
