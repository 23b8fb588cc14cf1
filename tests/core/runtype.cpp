/*
 * Drives runs through their life on a thread of their own: set-up, start, body, end handler and
 * release. Each test writes the body as a function, and the fixture records what reaches the view,
 * the publisher and the message boxes. The two threads meet at the bridge: the body hands calls to
 * the main thread, which has to serve them while it waits for the run, or the body could not go
 * on. Results written by the body are read only after that wait is over.
 */
#include "core/run/runtype.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <new>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "core/run/memoryerror.h"
#include "platform/random.h"
#include "tests/support/recording_prompter.h"
#include "tests/support/recording_view.h"

namespace varno {
namespace {

using testing::RecordingPrompter;
using testing::RecordingPublisher;
using testing::RecordingRunview;

// A run whose body the test writes.
class Scriptedrun : public TRuntype {
public:
    using TRuntype::TRuntype;
    // Runs on the run's own thread; left empty, the run does no work and goes straight on to its
    // end.
    std::function<void(Scriptedrun&)> body;
    // Takes effect when TRuntype::runterminate is the end handler; the handler given by setup does
    // not call publishresults.
    std::function<void(Scriptedrun&)> publishing;

    Tfamily family() const override { return Tfamily::univariate; }
    void publishresults() override {
        if (publishing) publishing(*this);
    }

protected:
    void Execute() override {
        if (body) body(*this);
    }
};

// Runs are locals of the test bodies and work with the fixture's bridge, view and publisher, so
// they are released while those members still exist.
class RunTest : public ::testing::Test {
protected:
    Mainbridge bridge;
    RecordingRunview view;
    RecordingPublisher publisher;
    RecordingPrompter boxes;

    // What the end handler saw, written on the main thread.
    int endcalls = 0;
    bool endonmain = false;
    // Both threads write here without a lock. That holds because the main thread leaves the log
    // alone while the body writes, and the end handler comes after the body.
    std::vector<std::string> log;   // the body's and the end handler's steps, in order

    Runptr<Scriptedrun> newrun(bool clientmode = false) {
        return makerun<Scriptedrun>(Runlinks{bridge, view, publisher, clientmode});
    }

    // The run driver's set-up: sets, name and numbers, end handler.
    void setup(Scriptedrun& run) {
        // The failure tests trace these values. Batch row 3 is the run number, its first cell
        // "-Idtree--R2" is the run name followed by the iteration, and a client's answer
        // "3;2;broken split" gives the run number, then the iteration.
        run.learnername = "Idtree";
        run.runname = "-Idtree--R";
        run.runno = 3;
        run.iteration = 2;
        run.trainset = newset();
        run.testset = newset();
        run.traincopy = newset();
        run.testcopy = newset();
        run.pruneset = newset();
        // After a good run the finished flag comes from this handler. When the body or the handler
        // throws, the run has to set the flag itself.
        run.OnTerminate = [this](TRuntype& ended) {
            ++endcalls;
            endonmain = bridge.onmain();
            log.push_back("end");
            ended.finished = true;
        };
    }
};

TEST_F(RunTest, ARunIsCreatedWithoutStartingAndRunsWhatItWasSetUpWith) {
    auto run = newrun();
    EXPECT_FALSE(run->started());
    EXPECT_FALSE(run->ended());
    // Creating the run has queued nothing for the main thread.
    EXPECT_EQ(bridge.drain(), 0u);
    std::string seen;
    // The body looks at the sets when it runs, not when it is assigned, so it sees the name and
    // the four instances that are added below.
    run->body = [&](Scriptedrun& self) { seen = self.runname + "/" + std::to_string(self.trainset->instances.size()); };
    setup(*run);
    run->trainset->instances.resize(4);
    run->start();
    EXPECT_TRUE(run->started());
    run->waitfor();
    EXPECT_TRUE(run->ended());
    EXPECT_EQ(seen, "-Idtree--R/4");
}

TEST_F(RunTest, ARunNeverStartedRunsNeitherItsBodyNorItsEndHandler) {
    bool ran = false;
    {
        auto run = newrun();
        setup(*run);
        // The flag is declared outside the block because the body refers to it until the run is
        // released at the closing brace.
        run->body = [&](Scriptedrun&) { ran = true; };
    }
    EXPECT_FALSE(ran);
    EXPECT_EQ(endcalls, 0);
}

TEST_F(RunTest, StartRefusesAnIncompleteSetUpAndASecondStart) {
    // Each entry takes one piece out of an otherwise complete set-up, so a refusal can only be due
    // to that piece.
    const std::vector<std::pair<const char*, std::function<void(Scriptedrun&)>>> missing = {
        {"training set", [](Scriptedrun& r) { r.trainset.reset(); }},
        {"test set", [](Scriptedrun& r) { r.testset.reset(); }},
        {"training copy", [](Scriptedrun& r) { r.traincopy.reset(); }},
        {"test copy", [](Scriptedrun& r) { r.testcopy.reset(); }},
        {"end handler", [](Scriptedrun& r) { r.OnTerminate = nullptr; }},
    };
    for (const auto& [what, remove] : missing) {
        auto run = newrun();
        setup(*run);
        remove(*run);
        EXPECT_THROW(run->start(), std::logic_error) << what;
        EXPECT_FALSE(run->started()) << what;
    }
    auto run = newrun();
    setup(*run);
    run->pruneset.reset();   // pre-pruning runs have no prune set
    run->start();
    // The refused second start does not disturb the run already going, whose end handler still
    // runs just once.
    EXPECT_THROW(run->start(), std::logic_error);
    run->waitfor();
    EXPECT_EQ(endcalls, 1);
}

TEST_F(RunTest, TheEndHandlerRunsOnceOnTheMainThreadAfterTheWork) {
    auto run = newrun();
    setup(*run);
    run->body = [&](Scriptedrun& self) {
        self.placedcount = 7;
        log.push_back("work");   // the main thread is blocked in waitfor
    };
    std::int32_t placedatend = 0;
    // Copied before the replacement, so that the new handler can look at the run first and then
    // pass it on to the fixture's handler, which keeps the counts and the log.
    auto publish = run->OnTerminate;
    run->OnTerminate = [&](TRuntype& ended) {
        placedatend = ended.placedcount;
        publish(ended);
    };
    run->start();
    run->waitfor();
    EXPECT_EQ(endcalls, 1);
    EXPECT_TRUE(endonmain);
    EXPECT_EQ(log, (std::vector<std::string>{"work", "end"}));
    EXPECT_EQ(placedatend, 7);
    EXPECT_TRUE(run->finished);
    EXPECT_FALSE(run->failed);
    // The wait has served everything, so no second end is queued, and releasing a run that has
    // ended does not call the handler again.
    EXPECT_EQ(bridge.drain(), 0u);
    run.reset();
    EXPECT_EQ(endcalls, 1);
}

// Every learner ends through the one end handler, which has the run's own
// family publish it.
TEST_F(RunTest, TheOneEndHandlerHasTheRunPublishItselfOnTheMainThread) {
    auto run = newrun();
    setup(*run);
    // This replaces the fixture's handler, so the finished flag now has to come from the
    // publishing function below.
    run->OnTerminate = &TRuntype::runterminate;
    int published = 0;
    bool publishedonmain = false;
    run->publishing = [&](Scriptedrun& self) {
        ++published;
        publishedonmain = bridge.onmain();
        self.finished = true;
    };
    run->start();
    run->waitfor();
    EXPECT_EQ(published, 1);
    EXPECT_TRUE(publishedonmain);
    EXPECT_TRUE(run->finished);
    EXPECT_FALSE(run->failed);
}

// A run draws from the generator of its links: the program's shared one
// unless it is given its own, whose sequence it then takes alone.
TEST_F(RunTest, ARunDrawsFromTheGeneratorItsLinksGive) {
    // With the generator left out of the links, its reference falls back to the shared one, as the
    // address shows.
    const Runlinks shared{bridge, view, publisher, false};
    EXPECT_EQ(&shared.random, &runtimerandom());

    TRandom own(kStartseed);
    auto run = makerun<Scriptedrun>(Runlinks{bridge, view, publisher, false, own});
    setup(*run);
    std::vector<int> drawn;
    run->body = [&](Scriptedrun& self) {
        for (int i = 0; i < 3; ++i) drawn.push_back(self.random().draw(1000));
    };
    // Taken before the start, so that a draw from the shared generator during the run would show
    // as a changed state.
    const std::uint32_t sharedstate = runtimerandom().state();
    run->start();
    run->waitfor();
    TRandom expected(kStartseed);
    // A braced list is evaluated from left to right, so the three expected draws come in the same
    // order as the body's.
    EXPECT_EQ(drawn, (std::vector<int>{expected.draw(1000), expected.draw(1000), expected.draw(1000)}));
    EXPECT_EQ(own.state(), expected.state());
    EXPECT_EQ(runtimerandom().state(), sharedstate);
}

// The body shows its progress through the main thread while the main thread
// does nothing but wait for it: the wait serves those calls.
TEST_F(RunTest, CallsToTheMainThreadAreServedWhileTheMainThreadWaitsForTheRun) {
    auto run = newrun();
    setup(*run);
    run->body = [](Scriptedrun& self) {
        for (int i = 0; i < 50; ++i) self.showstatus(0, "node " + std::to_string(i));
        self.showbatchstatus(0, "12 KB");
        self.showcolumns(3);
    };
    run->start();
    run->waitfor();
    // Fifty status calls and one for the columns make 51; the batch status goes to the publisher
    // and is not counted here.
    ASSERT_EQ(view.calls.size(), 51u);
    EXPECT_EQ(view.calls.front(), "setstatus(0,node 0)");
    EXPECT_EQ(view.status[0], "node 49");
    EXPECT_EQ(view.columns, (std::vector<std::string>{"F1", "F2", "F3"}));
    EXPECT_EQ(publisher.batchstatus[0], "12 KB");
    EXPECT_TRUE(view.allonmain());
    EXPECT_TRUE(publisher.allonmain());
    EXPECT_EQ(endcalls, 1);
}

TEST_F(RunTest, ColumnTitlesAreF1ToFn) {
    EXPECT_EQ(columntitles(3), (std::vector<std::string>{"F1", "F2", "F3"}));
    EXPECT_EQ(columntitles(2), (std::vector<std::string>{"F1", "F2"}));
    // A count of zero or less gives an empty list, not an error.
    EXPECT_TRUE(columntitles(0).empty());
    EXPECT_TRUE(columntitles(-1).empty());
}

TEST_F(RunTest, TheBodySeesAStopRequestAndStillPublishes) {
    auto run = newrun();
    setup(*run);
    std::atomic<int> polls{0};
    run->body = [&](Scriptedrun& self) {
        while (!self.Terminated()) self.onmain([&] { ++polls; });
        log.push_back("stopped");
    };
    run->start();
    // The count rises only when the main thread serves the body's calls, so this wait must serve
    // them while it checks the condition. Three polls prove that the body is under way before it
    // is asked to stop.
    bridge.waituntil([&] { return polls.load() >= 3; });
    EXPECT_EQ(endcalls, 0);
    run->Terminate();
    run->waitfor();
    EXPECT_EQ(log, (std::vector<std::string>{"stopped", "end"}));
    EXPECT_TRUE(run->finished);
    EXPECT_FALSE(run->failed);
}

TEST_F(RunTest, ARunStoppedBeforeItStartsStillPublishes) {
    auto run = newrun();
    setup(*run);
    bool sawstop = false;
    run->body = [&](Scriptedrun& self) { sawstop = self.Terminated(); };
    // Starting does not clear an earlier stop request: the body sees it on its first look, and the
    // run still ends through its handler.
    run->Terminate();
    run->start();
    run->waitfor();
    EXPECT_TRUE(sawstop);
    EXPECT_EQ(endcalls, 1);
    EXPECT_TRUE(run->finished);
}

// Releasing a run still going asks it to stop and serves its end while
// waiting for it, as the driver does when the same learner runs again.
TEST_F(RunTest, ReleasingARunningRunStopsItAndServesItsEnd) {
    auto run = newrun();
    setup(*run);
    std::atomic<int> polls{0};
    run->body = [&](Scriptedrun& self) {
        while (!self.Terminated()) self.onmain([&] { ++polls; });
    };
    run->start();
    bridge.waituntil([&] { return polls.load() >= 1; });
    // The explicit release also matters for lifetimes. The counter is declared after the run, so
    // at the end of the test it would be destroyed first, while a body still going could be using
    // it.
    run.reset();
    EXPECT_EQ(endcalls, 1);
    EXPECT_TRUE(endonmain);
}

TEST_F(RunTest, AThrowingBodyIsFinishedAndFailedAndNeverPublished) {
    auto run = newrun();
    setup(*run);
    run->body = [](Scriptedrun&) { throw std::runtime_error("broken split"); };
    run->start();
    run->waitfor();
    // The end handler is skipped, so the finished flag checked next was set by the run itself.
    EXPECT_EQ(endcalls, 0);
    EXPECT_TRUE(run->finished);
    EXPECT_TRUE(run->failed);
    EXPECT_EQ(run->failure, "broken split");
    EXPECT_EQ(boxes.messages, (std::vector<std::string>{"Idtree run failed: broken split"}));
    EXPECT_TRUE(publisher.batchrows.empty());
}

TEST_F(RunTest, AFailedBatchRunSaysSoInItsRow) {
    // Both passes share the fixture's recorders, so the boxes and rows left by the first are
    // cleared before the second.
    for (bool clientmode : {false, true}) {
        boxes.messages.clear();
        publisher.batchrows.clear();
        auto run = newrun(clientmode);
        setup(*run);
        run->batchmode = true;
        run->body = [](Scriptedrun&) { throw std::runtime_error("broken split"); };
        run->start();
        run->waitfor();
        EXPECT_TRUE(run->failed);
        if (clientmode) {
            // A client's failure sends no made-up result to the server, but
            // answers its job with why.
            EXPECT_TRUE(publisher.batchrows.empty());
            EXPECT_TRUE(publisher.sent.empty());
            EXPECT_EQ(publisher.failures, std::vector<std::string>{"3;2;broken split"});
            // A client still shows the failure in a message box, whereas a plain batch run reports
            // it in its row alone.
            EXPECT_EQ(boxes.messages.size(), 1u);
        } else {
            EXPECT_EQ(publisher.batchrows[3],
                      (std::vector<std::string>{"-Idtree--R2", "Failed: broken split", "", ""}));
            EXPECT_TRUE(boxes.messages.empty());
        }
    }
    EXPECT_EQ(endcalls, 0);
}

TEST_F(RunTest, AFailingEndHandlerStillMarksTheRunFinished) {
    auto run = newrun();
    setup(*run);
    // The body is empty, so the failure arises after the work, on the way out, and must be
    // reported just as one from the body is.
    run->OnTerminate = [](TRuntype&) { throw std::runtime_error("Cannot write the tree file"); };
    run->start();
    run->waitfor();
    EXPECT_TRUE(run->finished);
    EXPECT_TRUE(run->failed);
    EXPECT_EQ(boxes.messages, (std::vector<std::string>{"Idtree run failed: Cannot write the tree file"}));
}

TEST_F(RunTest, AnAllocationFailureShowsError1007FromTheMainThreadThenExits) {
    std::vector<int> exits;
    bool exitonmain = false;
    // Stands in for ending the program, so the test can go on and record the code and the thread.
    // It refers to locals and is therefore taken out again right after the wait.
    const Exithandler previous = setexithandler([&](int code) {
        exits.push_back(code);
        exitonmain = bridge.onmain();
    });
    auto run = newrun();
    setup(*run);
    run->body = [](Scriptedrun&) { throw std::bad_alloc(); };
    run->start();
    run->waitfor();
    setexithandler(previous);
    // The memory error is the only message: the usual "Idtree run failed" text is not shown as
    // well.
    EXPECT_EQ(boxes.messages,
              (std::vector<std::string>{"Error 1007: Not enough memory to allocate. Please create more virtual memory"}));
    EXPECT_EQ(exits, (std::vector<int>{1}));
    EXPECT_TRUE(exitonmain);
    EXPECT_EQ(endcalls, 0);
    EXPECT_TRUE(run->finished);
    EXPECT_TRUE(run->failed);
}

TEST_F(RunTest, FreesetsKeepsFiveEmptyRootsAndWaitsForTheThread) {
    auto run = newrun();
    setup(*run);
    run->trainset->instances.resize(3);
    run->trainset->children.push_back(newset());
    run->testcopy->instances.resize(2);
    std::atomic<int> polls{0};
    run->body = [&](Scriptedrun& self) {
        while (!self.Terminated()) self.onmain([&] { ++polls; });
    };
    run->start();
    bridge.waituntil([&] { return polls.load() >= 1; });
    // The body is still looping and the sets belong to the run, so freesets refuses until stop has
    // brought the thread to its end.
    EXPECT_THROW(run->freesets(), std::logic_error);
    run->stop();
    run->freesets();
    for (const Pnode* set : {&run->trainset, &run->testset, &run->traincopy, &run->testcopy, &run->pruneset}) {
        // The pointers stay non-null, so code that follows can still reach each root, now without
        // instances or children.
        ASSERT_TRUE(*set);
        EXPECT_TRUE((*set)->instances.empty());
        EXPECT_TRUE((*set)->children.empty());
    }
}

TEST_F(RunTest, FreesetsReleasesNothingForSetsNeverSetUp) {
    auto run = newrun();
    // Null pointers stay null: freesets makes no empty roots for sets that setup never created.
    run->freesets();
    EXPECT_FALSE(run->trainset);
    EXPECT_FALSE(run->pruneset);
}

TEST_F(RunTest, ARunKeepsTheOptionsItWasSetUpWith) {
    TOptions options;
    options.overfitting = 0.02;
    options.postpruning = true;
    options.splitno = 3;
    options.partitionmerit = 2;
    options.treedir = "/trees";
    auto run = newrun(true);
    run->copyoptions(options);
    // The source is reset before the checks, so the values that still match are the run's own
    // copies. The overfitting value 0.02 arrives as prepruning, and clientmode comes from the
    // links, not from the options.
    options = TOptions{};
    EXPECT_EQ(run->prepruning, 0.02);
    EXPECT_TRUE(run->postpruning);
    EXPECT_EQ(run->splitno, 3);
    EXPECT_EQ(run->partitionmerit, 2);
    EXPECT_EQ(run->treedir, "/trees");
    EXPECT_TRUE(run->clientmode);
}

}  // namespace
}  // namespace varno
