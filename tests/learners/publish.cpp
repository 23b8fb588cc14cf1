/*
 * Runs small learners on their own threads and checks what is published when they end. The
 * fixtures build a run with links to a recording view, publisher and prompter, and a test starts
 * it, waits for it and then reads those records and the temporary folder. The run's mode decides
 * where the result goes: an interactive run saves its tree to a file, a batch run fills a row of
 * the results table, and a client run sends a message, even with batchmode set as well. Expected
 * times are read back from status field 3, as the elapsed time differs from run to run.
 */
#include "learners/publish.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/tree/treefile.h"
#include "core/tree/treemeasures.h"
#include "learners/univariate.h"
#include "platform/numbertext.h"
#include "tests/support/recording_prompter.h"
#include "tests/support/recording_view.h"
#include "tests/support/tempfolder.h"

namespace varno {
namespace {

namespace fs = std::filesystem;
using testing::RecordingPrompter;
using testing::RecordingPublisher;
using testing::RecordingRunview;
using testing::TempFolder;

// A run that grows a fixed tree of seven nodes and four leaves on its
// training set, one node at a time, stopping when asked.
class Treerun : public TRuntype {
public:
    using TRuntype::TRuntype;
    // Called by publishresults without a check, so it has to be set before a run is started;
    // newrun does that. The test that makes a Treerun directly never starts it.
    std::function<void()> publishing;

    Tfamily family() const override { return Tfamily::univariate; }
    void publishresults() override { publishing(); }

protected:
    void Execute() override {
        Tnode& root = *trainset;
        // Nodes are made depth first: A, A1, A2, B, B1, B2. With the root that is seven nodes, of
        // which the four at depth 2 are leaves. The stop request is looked at before each new
        // node, so a stopped run keeps a well-formed tree of the nodes made so far.
        for (const char* side : {"A", "B"}) {
            if (Terminated()) return;
            Tnode* child = root.children.emplace_back(newnode(side, "", '=', &root, {}, 1)).get();
            for (const char* leaf : {"1", "2"}) {
                if (Terminated()) return;
                child->children.push_back(newnode(std::string(side) + leaf, "", '<', child, {}, 2));
            }
        }
    }
};

class PublishTest : public ::testing::Test {
protected:
    Mainbridge bridge;
    RecordingRunview view;
    RecordingPublisher publisher;
    RecordingPrompter boxes;
    TempFolder folder;
    int counts = 0;   // how often the figures were counted

    // The separator outlives a test, so it is put back here; otherwise the comma set in one test
    // would show up in the time texts of the next.
    void TearDown() override { setdecimalseparator('.'); }

    // An ID3 run on RUN3.tra of the dataset folder iris, Split No 5,
    // pre-pruning, as the run driver sets it up for the selected files.
    Runptr<Treerun> newrun(bool clientmode, bool batchmode) {
        auto run = makerun<Treerun>(Runlinks{bridge, view, publisher, clientmode});
        run->learnername = "Idtree";
        run->runname = "-Idtree--S";
        run->runno = 7;
        // The run number picks the batch row and the iteration is appended to the run name there:
        // run 7, iteration 4 give row 7 with the name "-Idtree--S4". Both numbers also go into the
        // client message.
        run->iteration = 4;
        run->splitno = 5;
        run->postpruning = false;
        run->batchmode = batchmode;
        // Marks the tree as still to be saved. A successful save clears it; after a failed one, or
        // without a tree directory, it stays set.
        run->savepending = true;
        run->treedir = folder / "TREES";
        run->trainfile = "/data/iris/RUN3.tra";
        run->data.directory = "iris";
        run->trainset = newset();
        run->testset = newset();
        run->traincopy = newset();
        run->testcopy = newset();
        Treerun* self = run.get();
        // The closure is stored in the run it works on, so it holds a plain pointer to the run and
        // not the local Runptr, which is gone once newrun returns. The fixture is captured for its
        // counter.
        run->publishing = [this, self] {
            // The 3 is the status field that receives the run time. The last argument is a
            // function and not a value, so that the figures are counted just when they are needed;
            // counts shows whether that happened.
            publishresults(*self, Publishing{3, self->trainset.get(), "Idtree", [this, self] {
                                                 ++counts;
                                                 // 45 of 50 is a fixed result, so these tests depend
                                                 // on no real classification. The node figures do
                                                 // come from the grown tree: 7/4 when it is complete,
                                                 // 1/1 when the run was stopped at once.
                                                 return Runfigures{45, 50, nodefigures(*self->trainset)};
                                             }});
        };
        // The tests do not call publishresults themselves; publishing hangs on this end handler.
        run->OnTerminate = &TRuntype::runterminate;
        return run;
    }

    // The path is built from the run's settings: tree directory, data directory, learner name,
    // "pre" for postpruning = false, split number, and the training file's name with .tree in
    // place of .tra.
    fs::path treefile() const { return folder / "TREES" / "iris" / "Idtree" / "pre" / "5" / "RUN3.tree"; }

    // The wait has to come before any check, because the run works on another thread. Once it
    // returns the tests read the records directly, without locks.
    static void finish(TRuntype& run) {
        run.start();
        run.waitfor();
    }
};

TEST_F(PublishTest, RunTimesHaveTwoDecimalsAndTheLocaleSeparator) {
    EXPECT_EQ(runtimetext(12.5), "12.50");
    EXPECT_EQ(runtimetext(0.274), "0.27");
    EXPECT_EQ(runtimetext(0.0), "0.00");
    // The separator applies to the run time alone; the test result is made of whole numbers. 3.456
    // is rounded, not cut off, to 3,46.
    setdecimalseparator(',');
    EXPECT_EQ(runtimetext(3.456), "3,46");
    EXPECT_EQ(testresulttext(45, 50), "45 OUT OF 50");
}

TEST_F(PublishTest, AnInteractiveRunOnTheSelectedFilesSavesItsTreeAndPublishesNothingElse) {
    auto run = newrun(false, false);
    finish(*run);
    ASSERT_FALSE(run->failed) << run->failure;
    EXPECT_TRUE(run->finished);
    EXPECT_FALSE(run->savepending);
    EXPECT_EQ(view.status[3], runtimetext(run->seconds));
    ASSERT_EQ(publisher.saved, (std::vector<fs::path>{treefile()}));
    // Reading the file back proves more than its presence: the node and leaf counts and one deep
    // label must survive the round trip.
    const Pnode back = readtreefile(treefile());
    ASSERT_TRUE(back);
    EXPECT_EQ(countnodes(*back, false), 7);
    EXPECT_EQ(countnodes(*back, true), 4);
    EXPECT_EQ(back->children[1]->children[0]->label, "B1");
    EXPECT_TRUE(publisher.sent.empty());
    EXPECT_TRUE(publisher.batchrows.empty());
    // An interactive run needs no figures for a row or message, so the counting function must not
    // be called at all.
    EXPECT_EQ(counts, 0);
    EXPECT_TRUE(boxes.messages.empty());
    EXPECT_TRUE(view.allonmain());
}

TEST_F(PublishTest, ARunNotOnTheSelectedFilesSavesNoTree) {
    auto run = newrun(false, false);
    // Stands for a run whose files are no longer the selected ones. Its time must still be shown,
    // but not even the TREES folder may be created.
    run->savepending = false;
    finish(*run);
    EXPECT_TRUE(run->finished);
    EXPECT_FALSE(fs::exists(folder / "TREES"));
    EXPECT_TRUE(publisher.saved.empty());
    EXPECT_EQ(view.status.count(3), 1u);
}

TEST_F(PublishTest, ABatchRunWritesItsRowAndNoTreeFile) {
    auto run = newrun(false, true);
    finish(*run);
    ASSERT_FALSE(run->failed) << run->failure;
    EXPECT_TRUE(run->finished);
    // The size is checked before the row is read, since indexing the map with 7 would itself add
    // an empty row.
    ASSERT_EQ(publisher.batchrows.size(), 1u);
    EXPECT_EQ(publisher.batchrows[7], (std::vector<std::string>{"-Idtree--S4", "45/50", "7/4", view.status[3]}));
    EXPECT_TRUE(publisher.sent.empty());
    EXPECT_FALSE(fs::exists(folder / "TREES"));
    EXPECT_EQ(counts, 1);
}

TEST_F(PublishTest, AClientRunSendsItsResultAndWritesNeitherRowNorTree) {
    for (bool batchmode : {false, true}) {
        // The publisher is shared by both rounds, so the first round's message is cleared to
        // compare the second one alone.
        publisher.sent.clear();
        auto run = newrun(true, batchmode);
        finish(*run);
        ASSERT_FALSE(run->failed) << run->failure;
        EXPECT_TRUE(run->finished);
        // In order after the leading 1;2: run number 7, iteration 4, the test result, the time,
        // and nodes/leaves.
        EXPECT_EQ(publisher.sent, (std::vector<std::string>{"1;2;7;4;45/50;" + view.status[3] + ";7/4"}));
    }
    EXPECT_TRUE(publisher.batchrows.empty());
    EXPECT_FALSE(fs::exists(folder / "TREES"));
}

TEST_F(PublishTest, ALearnerWithoutATreeSendsNoNodeFiguresAndLeavesTheNodeCell) {
    auto run = makerun<Treerun>(Runlinks{bridge, view, publisher, false});
    run->runname = "-Nearestmean--S";
    run->runno = 8;
    run->iteration = 4;
    // With no node figures the message's second field is 1 instead of 2 and the trailing
    // nodes/leaves field is left out.
    const Runfigures figures{45, 50, std::nullopt};
    EXPECT_EQ(resultmessage(*run, figures, "0.27"), "1;1;8;4;45/50;0.27");
    // The row is filled beforehand to tell a cell left alone from one overwritten with an empty
    // text: the third cell must still read "kept".
    publisher.batchrows[8] = {"old", "old", "kept", "old"};
    publisher.setbatchrow(8, batchrow(*run, figures, "0.27"));
    EXPECT_EQ(publisher.batchrows[8], (std::vector<std::string>{"-Nearestmean--S4", "45/50", "kept", "0.27"}));
}

TEST_F(PublishTest, AFailedSaveIsToldAndTheRunIsStillFinished) {
    // A plain file with the folder's name makes it impossible to create the directories below it,
    // whoever runs the test.
    testing::writebytes(folder / "TREES", "a file where the tree folder should be");
    auto run = newrun(false, false);
    finish(*run);
    // A failed save is not a failed run: the learning is done, so finished is set and failed is
    // not, while savepending stays set and one message names the file.
    EXPECT_TRUE(run->finished);
    EXPECT_FALSE(run->failed);
    EXPECT_TRUE(run->savepending);
    ASSERT_EQ(boxes.messages.size(), 1u);
    EXPECT_NE(boxes.messages[0].find("RUN3.tree is not saved"), std::string::npos) << boxes.messages[0];
    EXPECT_TRUE(publisher.saved.empty());
    EXPECT_EQ(view.status.count(3), 1u);
}

TEST_F(PublishTest, WithoutATreeDirectoryNothingIsWrittenBelowTheWorkingFolder) {
    auto run = newrun(false, false);
    run->treedir.clear();
    const fs::path working = fs::current_path();
    // With an empty tree directory, a path built regardless would be relative and start at iris.
    // Working in the temporary folder makes such a file visible to the check below. The working
    // folder belongs to the whole process, so it is put back straight after the run.
    fs::current_path(folder.path());
    finish(*run);
    fs::current_path(working);
    EXPECT_TRUE(run->finished);
    EXPECT_TRUE(run->savepending);
    EXPECT_FALSE(fs::exists(folder / "iris"));
    EXPECT_EQ(boxes.messages, (std::vector<std::string>{"The tree is not saved: no tree directory is set."}));
}

TEST_F(PublishTest, AStoppedRunPublishesItsPartialTree) {
    auto saving = newrun(false, false);
    // Stopped before its start, the run leaves Execute at the first check, and the tree is the
    // root alone.
    saving->Terminate();
    finish(*saving);
    EXPECT_TRUE(saving->finished);
    const Pnode back = readtreefile(treefile());
    ASSERT_TRUE(back);
    EXPECT_EQ(countnodes(*back, false), 1);

    auto sending = newrun(true, true);
    sending->Terminate();
    finish(*sending);
    EXPECT_TRUE(sending->finished);
    // A lone root counts as a node and as a leaf, hence 1/1. The 45/50 is the fixture's fixed
    // figure and is unaffected by the stop.
    EXPECT_EQ(publisher.sent, (std::vector<std::string>{"1;2;7;4;45/50;" + view.status[3] + ";1/1"}));
}

// A univariate learner whose body grows a fixed tree: feature 1 = "x" gives
// class a, = "y" class b.
class Handgrown : public TUnivariate {
public:
    using TUnivariate::TUnivariate;

protected:
    void Execute() override {
        Tnode& root = *trainset;
        root.children.push_back(newnode("Feature1=x", "x", '=', &root, {}, 1));
        // Majorities are class numbers counted from 1, so 1 is the first entry of data.classes, a,
        // and 2 is b.
        root.children.back()->majority = 1;
        root.children.push_back(newnode("Feature1=y", "y", '=', &root, {}, 1));
        root.children.back()->majority = 2;
        // The tree display belongs to interactive runs; the batch test checks that the view's tree
        // stays empty.
        if (!batchmode) showresults();
    }
};

Telement instance(const std::string& value, const std::string& classname) {
    Telement e;
    // Features are counted from 1, so two features need three places and place 0 stays unused.
    e.features.resize(3);
    e.features[1] = {String, value, 0.0, 0};
    e.features[2] = {ClassDef, classname, 0.0, 0};
    return e;
}

class UnivariateEndTest : public PublishTest {
protected:
    Runptr<Handgrown> newunivariate(bool clientmode, bool batchmode) {
        auto run = makerun<Handgrown>(Runlinks{bridge, view, publisher, clientmode});
        run->learnername = "Idtree";
        run->runname = "-Idtree--S";
        run->runno = 3;
        run->iteration = 2;
        run->splitno = 1;
        run->postpruning = true;
        run->batchmode = batchmode;
        run->savepending = true;
        run->treedir = folder / "TREES";
        // The name has two dots on purpose: only the last extension may be replaced, giving
        // a.b.tree and not a.tree.
        run->trainfile = "a.b.tra";
        run->data.directory = "toy";
        run->data.classes = {"a", "b"};
        run->data.classcount = 2;
        run->data.classfeature = 2;
        run->data.featurecount = 2;
        run->trainset = newset();
        run->testset = newset();
        // Two reach their class, two the other one, one no leaf at all.
        for (const auto& [value, classname] : std::vector<std::pair<std::string, std::string>>{
                 {"x", "a"}, {"y", "B"}, {"x", "b"}, {"y", "a"}, {"z", "a"}})
            addinstance(*run->testset, instance(value, classname));
        run->traincopy = newset();
        run->testcopy = newset();
        run->OnTerminate = &TRuntype::runterminate;
        return run;
    }
};

TEST_F(UnivariateEndTest, AnInteractiveRunShowsItsTreeAndResultAndSavesItsFile) {
    auto run = newunivariate(false, false);
    finish(*run);
    ASSERT_FALSE(run->failed) << run->failure;
    EXPECT_TRUE(run->finished);
    // One item each for the root, shown as "All", and its two children; a parent of 0 is the index
    // of the root's item.
    ASSERT_EQ(view.tree.items.size(), 3u);
    EXPECT_EQ(view.tree.items[0].text, "All");
    EXPECT_EQ(view.tree.items[2].text, "Feature1=y");
    EXPECT_EQ(view.tree.items[2].parent, 0);
    EXPECT_EQ(view.columns, (std::vector<std::string>{"F1", "F2"}));
    // (x, a) and (y, B) are right, the class text being matched without regard to letter case. (x,
    // b) and (y, a) reach the other class, and z matches no branch, which counts as wrong.
    EXPECT_EQ(view.status[2], "2 OUT OF 5");
    EXPECT_EQ(view.status[3], runtimetext(run->seconds));
    EXPECT_FALSE(view.progressvisible);
    EXPECT_TRUE(view.listpopup);
    EXPECT_TRUE(view.allonmain());
    const fs::path file = folder / "TREES" / "toy" / "Idtree" / "post" / "1" / "a.b.tree";
    EXPECT_EQ(publisher.saved, (std::vector<fs::path>{file}));
    const Pnode back = readtreefile(file);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->children[1]->majority, 2);
}

TEST_F(UnivariateEndTest, BatchAndClientRunsPublishTheTestResultAndTheTreeSize) {
    auto batch = newunivariate(false, true);
    finish(*batch);
    ASSERT_FALSE(batch->failed) << batch->failure;
    EXPECT_EQ(publisher.batchrows[3], (std::vector<std::string>{"-Idtree--S2", "2/5", "3/2", view.status[3]}));
    EXPECT_TRUE(view.tree.items.empty());

    auto client = newunivariate(true, true);
    finish(*client);
    ASSERT_FALSE(client->failed) << client->failure;
    EXPECT_EQ(publisher.sent, (std::vector<std::string>{"1;2;3;2;2/5;" + view.status[3] + ";3/2"}));
    EXPECT_FALSE(fs::exists(folder / "TREES"));
}

TEST_F(UnivariateEndTest, ABatchOrClientRunCountsItsTestResultOnItsOwnThreadBeforeItsEnd) {
    // The count marks the test set's instances it classifies right; marks
    // left wrong before the run show whether it was made before the end
    // handler reached the main thread.
    for (const bool clientmode : {false, true}) {
        auto run = newunivariate(clientmode, true);
        // All marks start as true, so the three that must turn false can do so only through the
        // count.
        for (Telement& e : run->testset->instances) e.marked = true;
        std::vector<bool> marks;
        // The marks are copied before the usual end handler is called, so a count made by that
        // handler would come too late to be seen here.
        run->OnTerminate = [&marks](TRuntype& sender) {
            for (const Telement& e : sender.testset->instances) marks.push_back(e.marked);
            TRuntype::runterminate(sender);
        };
        finish(*run);
        ASSERT_FALSE(run->failed) << run->failure;
        EXPECT_EQ(marks, (std::vector<bool>{true, true, false, false, false})) << clientmode;
        if (clientmode)
            EXPECT_EQ(publisher.sent, (std::vector<std::string>{"1;2;3;2;2/5;" + view.status[3] + ";3/2"}));
        else
            EXPECT_EQ(publisher.batchrows[3], (std::vector<std::string>{"-Idtree--S2", "2/5", "3/2", view.status[3]}));
    }
}

}  // namespace
}  // namespace varno
