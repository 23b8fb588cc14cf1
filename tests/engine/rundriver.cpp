#include "workbench/engine/rundriver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "core/data/catalogue.h"
#include "core/run/prompter.h"
#include "core/tree/treefile.h"
#include "core/tree/treemeasures.h"
#include "learners/geneticid3.h"
#include "platform/numbertext.h"
#include "workbench/engine/jobmessage.h"
#include "platform/inifile.h"
#include "platform/random.h"
#include "workbench/engine/batchrunner.h"
#include "tests/support/recording_view.h"
#include "tests/support/tempfolder.h"

namespace varno {
namespace {

namespace fs = std::filesystem;
using testing::RecordingPublisher;
using testing::RecordingRunview;
using testing::TempFolder;

const fs::path kDemo = fs::path(VARNO_SOURCE_DIR) / "demo";
constexpr int kIdtree = 0;
constexpr int kNearestmean = 1;
constexpr int kGeneticid3 = 3;

class Capturingprompter : public Prompter {
public:
    Capturingprompter() : previous_(setprompter(this)) {}
    ~Capturingprompter() override { setprompter(previous_); }
    std::vector<std::string> messages;
    std::function<void()> onmessage;   // runs inside the box, as a click would
    void message(const std::string& text) override {
        messages.push_back(text);
        if (onmessage) onmessage();
    }
    bool confirm(const std::string&) override { return false; }
    std::string input(const std::string&, const std::string& defaulttext) override { return defaulttext; }

private:
    Prompter* previous_;
};

class Fakehost : public Rundriverhost {
public:
    explicit Fakehost(Mainbridge& bridge) : bridge_(bridge) {}

    struct Forgotten {
        int learner;
        const TRuntype* run;
        bool ended;
        bool finished;
    };
    int threads = 1;
    std::array<RecordingRunview, kLearnercount> views;
    RecordingPublisher publisher;
    std::vector<Forgotten> forgotten;
    std::vector<std::string> viewcolumns;
    int served = 0;                     // calls to serve the window's events during a wait
    std::function<void()> onserve;      // what those events do

    Runlinks runlinks(int learner) override {
        return Runlinks{bridge_, views.at(static_cast<std::size_t>(learner)), publisher, false};
    }
    int maxthreads() override { return threads; }
    void forgetrun(int learner, const TRuntype& run) override {
        forgotten.push_back({learner, &run, run.ended(), run.finished});
    }
    void setviewcolumns(const std::vector<std::string>& titles) override { viewcolumns = titles; }
    void servewhilewaiting() override {
        ++served;
        if (onserve) onserve();
    }

private:
    Mainbridge& bridge_;
};

std::vector<std::string> lines(const fs::path& file) {
    std::istringstream in(testing::readbytes(file));
    std::vector<std::string> result;
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty()) result.push_back(line);
    }
    return result;
}

// The class text of each instance, with its first feature's text, in order.
std::vector<std::string> listing(const Tnode& set) {
    std::vector<std::string> texts;
    for (const Telement& e : set.instances) texts.push_back(e.features[1].text + "/" + e.features[5].text);
    return texts;
}

int count(const std::vector<std::string>& calls, const std::string& prefix) {
    return static_cast<int>(std::count_if(calls.begin(), calls.end(),
                                          [&](const std::string& c) { return c.rfind(prefix, 0) == 0; }));
}

// The demo catalogue, a driver on it with the iris dataset current, and a
// selected pair of iris files: 90 lines to train on, 60 to test on.
class RundriverTest : public ::testing::Test {
protected:
    RundriverTest() : host(bridge) {
        EXPECT_TRUE(catalogue.load(kDemo / kCataloguename));
        const std::vector<std::string> names = datasetnames(catalogue);
        for (const std::string& name : names) {
            fs::path dir = kDemo;
            datasets.push_back(TData::Create(catalogue, name, dir, {kDemo}));
        }
        iris = static_cast<int>(std::find(names.begin(), names.end(), "iris") - names.begin());
        options.treedir = temp / "trees";
        driver = std::make_unique<Rundriver>(
            Rundriverlinks{host, catalogue, datasets, datadir, options, random, learnertable(), {kDemo}});
        driver->datasetindex = iris;

        const std::vector<std::string> all = lines(kDemo / "iris" / "iris.data");
        std::string train, test;
        for (std::size_t i = 0; i < all.size(); ++i) (i < 90 ? train : test) += all[i] + "\r\n";
        testing::writebytes(trainpath, train);
        testing::writebytes(testpath, test);
        driver->trainfile = trainpath;
        driver->testfile = testpath;
    }

    // The learner's latest run, which must hold its slot.
    TRuntype& run(int learner) {
        TRuntype* r = driver->pagerun(learner);
        EXPECT_NE(r, nullptr);
        if (!r) throw std::logic_error("no run");
        return *r;
    }

    TempFolder temp;
    Capturingprompter prompter;
    Mainbridge bridge;
    Fakehost host;
    TIniFile catalogue;
    std::vector<TData> datasets;
    fs::path datadir = kDemo;
    TOptions options;
    TRandom random;
    int iris = -1;
    const fs::path trainpath = temp / "sel" / "train.data";
    const fs::path testpath = temp / "sel" / "test.data";
    std::unique_ptr<Rundriver> driver;
};

TEST_F(RundriverTest, ADatasetChoiceRunsOnAHalfSplitOfTheDataFile) {
    options.splitno = 3;
    options.overfitting = 0.02;
    ASSERT_TRUE(driver->runall('N', Trunsource::splitdata, 0, 0));
    TRuntype& r = run(kNearestmean);
    EXPECT_EQ(r.runname, "-Nearestmean--R");
    EXPECT_EQ(r.datasize, 150);
    EXPECT_EQ(countinstances(*r.traincopy), 75);
    EXPECT_EQ(countinstances(*r.testcopy), 75);
    EXPECT_FALSE(r.savepending);
    EXPECT_FALSE(r.batchmode);
    EXPECT_EQ(r.splitno, 3);
    EXPECT_EQ(r.prepruning, 0.02);
    EXPECT_EQ(r.data.name, "iris");
    EXPECT_EQ(host.viewcolumns, (std::vector<std::string>{"F1", "F2", "F3", "F4", "F5"}));
    EXPECT_EQ(driver->lastslot(kNearestmean), 1);
    EXPECT_EQ(driver->latestrun(), &r);
    ASSERT_NE(driver->rundata(kNearestmean), nullptr);
    EXPECT_EQ(driver->currentdata(), driver->rundata(kNearestmean));
    EXPECT_EQ(driver->rundata(kNearestmean)->name, "iris");
    EXPECT_EQ(driver->rundata(kIdtree), nullptr);

    r.waitfor();
    EXPECT_TRUE(r.finished);
    EXPECT_FALSE(r.failed);
    EXPECT_EQ(host.views[kNearestmean].status.count(2), 1u);   // the run time
    EXPECT_TRUE(host.publisher.batchrows.empty());
    EXPECT_TRUE(host.publisher.saved.empty());
    EXPECT_TRUE(prompter.messages.empty());
}

TEST_F(RundriverTest, WithPostPruningTheTrainingCopyKeepsThePruneInstances) {
    options.postpruning = true;
    options.prunepercentage = 1;
    ASSERT_TRUE(driver->runall('N', Trunsource::splitdata, 0, 0));
    TRuntype& r = run(kNearestmean);
    EXPECT_EQ(countinstances(*r.traincopy), 75);
    EXPECT_EQ(countinstances(*r.pruneset), 1);
    EXPECT_TRUE(r.postpruning);
}

TEST_F(RundriverTest, SelectedFilesAndValidationExchangingThemInTurn) {
    ASSERT_TRUE(driver->runall('N', Trunsource::separatefiles, 0, 0));
    {
        TRuntype& r = run(kNearestmean);
        EXPECT_EQ(r.runname, "-Nearestmean--S");
        EXPECT_EQ(r.datasize, 60);   // the test file, read last
        EXPECT_EQ(countinstances(*r.traincopy), 90);
        EXPECT_EQ(countinstances(*r.testcopy), 60);
        EXPECT_TRUE(r.savepending);
        EXPECT_EQ(r.trainfile, trainpath);
    }
    struct Step {
        fs::path train;
        int traincount;
        int datasize;
    };
    for (const Step& step : {Step{testpath, 60, 90}, Step{trainpath, 90, 60}}) {
        ASSERT_TRUE(driver->runall('N', Trunsource::swapfiles, 0, 0));
        TRuntype& r = run(kNearestmean);
        EXPECT_EQ(r.runname, "-Nearestmean--RV");
        EXPECT_EQ(r.trainfile, step.train);
        EXPECT_EQ(countinstances(*r.traincopy), step.traincount);
        EXPECT_EQ(r.datasize, step.datasize);
        EXPECT_TRUE(r.savepending);
        EXPECT_EQ(driver->trainfile, step.train);   // the exchange stays
    }
}

TEST_F(RundriverTest, OnlyRunsOnTheSelectedFilesOutsideABatchSaveTheirTrees) {
    const fs::path tree = options.treedir / "iris" / "Idtree" / "pre" / "5" / "train.tree";
    ASSERT_TRUE(driver->runall('I', Trunsource::splitdata, 0, 0));
    EXPECT_EQ(run(kIdtree).runname, "-Idtree--R");
    run(kIdtree).waitfor();
    EXPECT_TRUE(host.publisher.saved.empty());

    driver->batchmode = true;
    ASSERT_TRUE(driver->runall('I', Trunsource::separatefiles, 1, 1));
    run(kIdtree).waitfor();
    EXPECT_TRUE(host.publisher.saved.empty());
    EXPECT_FALSE(fs::exists(tree));

    driver->batchmode = false;
    ASSERT_TRUE(driver->runall('I', Trunsource::separatefiles, 0, 0));
    EXPECT_EQ(run(kIdtree).runname, "-Idtree--S");
    run(kIdtree).waitfor();
    EXPECT_FALSE(run(kIdtree).failed);
    EXPECT_EQ(host.publisher.saved, (std::vector<fs::path>{tree}));
    EXPECT_TRUE(fs::exists(tree));
    EXPECT_FALSE(run(kIdtree).savepending);
}

TEST_F(RundriverTest, AGeneticRunTakesItsSizesFromTheOptionsAndSavesItsTreesInItsFolder) {
    options.geneticrunsize = 2;
    options.geneticpopulation = 5;
    options.forestsize = 3;
    options.splitno = 1;
    ASSERT_TRUE(driver->runall('G', Trunsource::separatefiles, 0, 0));
    auto& r = dynamic_cast<TGeneticID3&>(run(kGeneticid3));
    EXPECT_EQ(r.runname, "-Geneticid3--S");
    EXPECT_EQ(r.runsize, 2);
    EXPECT_EQ(r.populationsize, 5);
    EXPECT_EQ(r.forestsize, 3);
    r.waitfor();
    ASSERT_FALSE(r.failed) << r.failure;
    EXPECT_EQ(r.population.size(), 5);
    // Three trees vote below "Trees", saved in the learner's folder.
    EXPECT_EQ(r.trainset->label, "Trees");
    EXPECT_EQ(r.trainset->children.size(), 3u);
    EXPECT_TRUE(r.forest);
    const fs::path tree = options.treedir / "iris" / "Geneticid3" / "pre" / "1" / "train.tree";
    EXPECT_EQ(host.publisher.saved, (std::vector<fs::path>{tree}));
    const Pnode saved = readtreefile(tree);
    ASSERT_TRUE(saved);
    EXPECT_EQ(countnodes(*saved, false), countnodes(*r.trainset, false));
    EXPECT_EQ(host.views[kGeneticid3].progress, 100);
    EXPECT_TRUE(prompter.messages.empty());
}

TEST_F(RundriverTest, AJobForTheGeneticSearchRunsOnItsStoredSplit) {
    testing::writebytes(temp / "split" / "RUN2.tra", testing::readbytes(trainpath));
    testing::writebytes(temp / "split" / "RUN2.tes", testing::readbytes(testpath));
    const std::string line = "G;" + formatint(iris) + ";50;0;F;F;4;2;0;S;1-3;";
    Tjob job;
    ASSERT_TRUE(parsejobmessage(jobmessage(4, 2, line), options, static_cast<std::int32_t>(datasets.size()), job));
    options = job.line.options;
    driver->batchmode = true;
    ASSERT_TRUE(driver->startbatchrun(job.line, jobrun(job, temp / "split")));
    auto& r = dynamic_cast<TGeneticID3&>(run(kGeneticid3));
    EXPECT_EQ(r.populationsize, 4);
    EXPECT_EQ(r.runsize, 2);
    r.waitfor();
    ASSERT_FALSE(r.failed) << r.failure;
    // Run 4 is the even one: it trains on the split's test half.
    EXPECT_EQ(countinstances(*r.traincopy), 60);
    ASSERT_EQ(host.publisher.batchrows.count(4), 1u);
    EXPECT_EQ(host.publisher.batchrows[4][0], "-Geneticid3--S2");
    EXPECT_EQ(host.publisher.batchrows[4][1], formatint(countcorrect(*r.trainset, *r.testset, r.data, r.forest, false)) + "/90");
}

TEST_F(RundriverTest, InteractiveRunsReleaseOnlyTheSameLearnersRun) {
    host.threads = 1;
    ASSERT_TRUE(driver->runall('N', Trunsource::splitdata, 0, 0));
    const TRuntype* first = driver->pagerun(kNearestmean);
    // The first run is still going: it waits for its first call to be served.
    ASSERT_TRUE(driver->runall('N', Trunsource::splitdata, 0, 0));
    ASSERT_EQ(host.forgotten.size(), 1u);
    EXPECT_EQ(host.forgotten[0].learner, kNearestmean);
    EXPECT_EQ(host.forgotten[0].run, first);
    EXPECT_TRUE(host.forgotten[0].ended);     // stopped and awaited before it was forgotten
    EXPECT_TRUE(host.forgotten[0].finished);  // and published on the way
    EXPECT_EQ(count(host.views[kNearestmean].calls, "setstatus(2,"), 1);
    EXPECT_EQ(driver->slot(1).learner, kNearestmean);

    // The one slot holds another learner's run: nothing starts, nothing is released.
    EXPECT_FALSE(driver->runall('I', Trunsource::splitdata, 0, 0));
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_NE(prompter.messages[0].find("Every run slot holds a run of another learner"), std::string::npos);
    EXPECT_EQ(driver->refusal(), prompter.messages[0]);
    EXPECT_EQ(host.forgotten.size(), 1u);
    EXPECT_NE(driver->pagerun(kNearestmean), nullptr);
    EXPECT_EQ(driver->pagerun(kIdtree), nullptr);

    host.threads = 2;
    ASSERT_TRUE(driver->runall('I', Trunsource::splitdata, 0, 0));
    EXPECT_EQ(driver->lastslot(kIdtree), 2);
    ASSERT_TRUE(driver->runall('N', Trunsource::splitdata, 0, 0));
    ASSERT_EQ(host.forgotten.size(), 2u);
    EXPECT_EQ(host.forgotten[1].learner, kNearestmean);
    EXPECT_EQ(driver->lastslot(kNearestmean), 1);
    EXPECT_EQ(driver->slot(2).learner, kIdtree);
    EXPECT_NE(driver->pagerun(kIdtree), nullptr);

    // Lowered to 1: the Id Tree run in slot 2 is neither released nor reused.
    host.threads = 1;
    EXPECT_FALSE(driver->runall('I', Trunsource::splitdata, 0, 0));
    EXPECT_EQ(host.forgotten.size(), 2u);
    EXPECT_NE(driver->pagerun(kIdtree), nullptr);
    run(kIdtree).waitfor();
    EXPECT_TRUE(run(kIdtree).finished);
}

TEST_F(RundriverTest, ABatchWaitsForASlotAndReleasesOnlyPublishedRuns) {
    host.threads = 1;
    driver->batchmode = true;
    for (int r = 1; r <= 3; ++r) {
        ASSERT_TRUE(driver->runall('N', Trunsource::splitdata, r, r));
        // Each run waited for the one before, which was published first.
        EXPECT_EQ(static_cast<int>(host.publisher.batchrows.size()), r - 1);
    }
    ASSERT_EQ(host.forgotten.size(), 2u);
    for (const Fakehost::Forgotten& f : host.forgotten) EXPECT_TRUE(f.finished);
    run(kNearestmean).waitfor();
    ASSERT_EQ(host.publisher.batchrows.size(), 3u);
    EXPECT_EQ(host.publisher.batchrows[2][0], "-Nearestmean--R2");

    // Two slots: a run not yet published keeps its slot; once both are
    // published, both are released, whatever their learner.
    host.threads = 2;
    ASSERT_TRUE(driver->runall('I', Trunsource::splitdata, 4, 4));
    EXPECT_EQ(driver->lastslot(kIdtree), 1);
    ASSERT_TRUE(driver->runall('N', Trunsource::splitdata, 5, 5));
    EXPECT_EQ(driver->lastslot(kNearestmean), 2);
    ASSERT_EQ(host.forgotten.size(), 3u);
    run(kIdtree).waitfor();
    run(kNearestmean).waitfor();
    ASSERT_TRUE(driver->runall('N', Trunsource::splitdata, 6, 6));
    ASSERT_EQ(host.forgotten.size(), 5u);
    EXPECT_EQ(host.forgotten[3].learner, kIdtree);
    EXPECT_EQ(host.forgotten[4].learner, kNearestmean);
    EXPECT_EQ(driver->lastslot(kNearestmean), 1);
    EXPECT_FALSE(driver->slot(2).run);
    EXPECT_EQ(driver->pagerun(kIdtree), nullptr);
    EXPECT_TRUE(prompter.messages.empty());
}

TEST_F(RundriverTest, MaxThreadsZeroRunsOneAtATime) {
    host.threads = 0;
    ASSERT_TRUE(driver->runall('N', Trunsource::splitdata, 0, 0));
    EXPECT_EQ(driver->usable(), 1);
    EXPECT_EQ(driver->lastslot(kNearestmean), 1);
    EXPECT_FALSE(driver->runall('I', Trunsource::splitdata, 0, 0));
    EXPECT_TRUE(driver->refusal().find("another learner") != std::string::npos);
    EXPECT_EQ(prompter.messages.size(), 1u);
}

TEST_F(RundriverTest, LearnersNotBuiltAndUnknownLettersAreRefusedBeforeAnySlotIsTouched) {
    // A table whose hyperplane learners but CART are not built; it outlives
    // the driver.
    static const Tlearnertable unbuilt = learnertable().with('M', {}).with('L', {}).with('E', {});
    driver = std::make_unique<Rundriver>(
        Rundriverlinks{host, catalogue, datasets, datadir, options, random, unbuilt, {kDemo}});
    driver->datasetindex = iris;
    ASSERT_TRUE(driver->runall('N', Trunsource::splitdata, 0, 0));
    const TRuntype* held = driver->pagerun(kNearestmean);
    for (char letter : {'M', 'L', 'E'}) {
        EXPECT_FALSE(driver->runall(letter, Trunsource::splitdata, 0, 0)) << letter;
        EXPECT_NE(driver->refusal().find("is not available yet"), std::string::npos);
    }
    EXPECT_NE(prompter.messages[0].find("MultiGenetic learner (M)"), std::string::npos);
    for (char letter : {'i', 'X'}) EXPECT_FALSE(driver->runall(letter, Trunsource::splitdata, 0, 0));
    EXPECT_EQ(prompter.messages.back(), "\"X\" is no learner letter, so no run was started.");
    EXPECT_EQ(prompter.messages.size(), 5u);
    EXPECT_TRUE(host.forgotten.empty());
    EXPECT_EQ(driver->pagerun(kNearestmean), held);
}

TEST_F(RundriverTest, ARunWhoseFilesCannotBeReadIsNotStartedAndFreesItsSlot) {
    ASSERT_TRUE(driver->runall('N', Trunsource::splitdata, 0, 0));
    driver->trainfile = temp / "missing.data";
    EXPECT_FALSE(driver->runall('N', Trunsource::separatefiles, 0, 0));
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(prompter.messages[0], "Error 1001: File not Found");
    EXPECT_FALSE(driver->refusal().empty());
    EXPECT_EQ(host.forgotten.size(), 1u);   // the page's previous run was released for it
    EXPECT_FALSE(driver->slot(1).run);
    EXPECT_EQ(driver->pagerun(kNearestmean), nullptr);
    EXPECT_EQ(driver->latestrun(), nullptr);
    EXPECT_EQ(driver->trainfile, temp / "missing.data");

    // A failed validation leaves the pair as it was.
    EXPECT_FALSE(driver->runall('N', Trunsource::swapfiles, 0, 0));
    EXPECT_EQ(driver->trainfile, temp / "missing.data");
    EXPECT_EQ(driver->testfile, testpath);

    // The free slot serves the next run.
    driver->trainfile = trainpath;
    ASSERT_TRUE(driver->runall('N', Trunsource::separatefiles, 0, 0));
    EXPECT_EQ(driver->lastslot(kNearestmean), 1);
}

TEST_F(RundriverTest, ThePairIsReadAtOnceYetToldAndRefusedAsIfReadOneAfterTheOther) {
    // A prior run leaves the reader holding the 150 lines of the data file.
    ASSERT_TRUE(driver->runall('N', Trunsource::splitdata, 0, 0));
    const fs::path bad = temp / "sel" / "bad.data";
    testing::writebytes(bad, "5.1,3.5,1.4,0.2,Iris-setosa\r\nwide,3.0,1.4,0.2,Iris-setosa\r\n");
    const fs::path missing = temp / "missing.data";
    struct Case {
        fs::path train, test;
        std::string message;     // the one message told
        fs::path refused;        // the file the refusal names
        int readerlines;         // what the reader holds afterwards
    };
    const std::string badline = "The data file " + bad.string() + " cannot be read: line 2";
    for (const Case& c : {Case{missing, bad, "Error 1001: File not Found", missing, 150},
                          Case{bad, missing, badline, bad, 150},
                          Case{trainpath, bad, badline, bad, 90},
                          Case{trainpath, missing, "Error 1001: File not Found", missing, 90}}) {
        prompter.messages.clear();
        driver->trainfile = c.train;
        driver->testfile = c.test;
        EXPECT_FALSE(driver->runall('N', Trunsource::separatefiles, 0, 0)) << c.train << " " << c.test;
        ASSERT_EQ(prompter.messages.size(), 1u) << c.train << " " << c.test;
        EXPECT_EQ(prompter.messages[0].rfind(c.message, 0), 0u) << prompter.messages[0];
        EXPECT_NE(driver->refusal().find(c.refused.string()), std::string::npos) << driver->refusal();
        EXPECT_EQ(driver->reader().instancecount(), c.readerlines) << c.train << " " << c.test;
        EXPECT_FALSE(driver->slot(1).run);
        // Put the reader back where the prior run left it.
        driver->trainfile = trainpath;
        driver->testfile = testpath;
        ASSERT_TRUE(driver->runall('N', Trunsource::splitdata, 0, 0));
    }
}

TEST_F(RundriverTest, ABatchOnManySlotsPublishesTheRowsOfOneSlotRunNumberForRunNumber) {
    driver->batchmode = true;
    options.postpruning = true;   // each set-up also takes a prune set out
    // Both learners, both ways round the pair, so that sets read at once for
    // one run, or still held by another, would show in some row.
    auto batch = [&](int slots) {
        host.threads = slots;
        host.publisher.batchrows.clear();
        for (int r = 1; r <= 12; ++r) {
            const char letter = r % 3 == 0 ? 'N' : 'I';
            EXPECT_TRUE(driver->runall(letter, r % 2 ? Trunsource::separatefiles : Trunsource::swapfiles, r, r));
        }
        // Releasing stops a run still growing, which would publish a cut-short row.
        bridge.waituntil([&] {
            for (int i = 1; i <= driver->usable(); ++i)
                if (driver->slot(i).run && !driver->slot(i).run->finished) return false;
            return true;
        });
        driver->releaseall();
        std::map<int, std::vector<std::string>> rows;
        for (auto [row, cells] : host.publisher.batchrows) {
            cells.resize(3);   // the run time differs
            rows[row] = cells;
        }
        return rows;
    };
    const auto one = batch(1);
    ASSERT_EQ(one.size(), 12u);
    EXPECT_EQ(one.at(12)[0], "-Nearestmean--RV12");
    EXPECT_EQ(batch(4), one);
    EXPECT_EQ(batch(12), one);
    EXPECT_TRUE(prompter.messages.empty());
}

// What a batch of runs over pairs told: each message with the run it was
// told for, how far the runs went, and what they published.
struct Batchtold {
    std::vector<std::pair<int, std::string>> messages;
    int started = 0;
    std::string refusal;
    int readerlines = -1;
    std::map<int, std::vector<std::string>> rows;
    bool operator==(const Batchtold&) const = default;
};

TEST_F(RundriverTest, PairsReadAheadTellAndRefuseWhatReadingEachInItsTurnWould) {
    driver->batchmode = true;
    const std::vector<std::string> all = lines(kDemo / "iris" / "iris.data");
    std::string longer, shorter;
    for (std::size_t i = 0; i < all.size(); ++i) (i % 5 == 2 ? shorter : longer) += all[i] + "\r\n";
    const fs::path longpath = temp / "sel" / "long.data";
    const fs::path shortpath = temp / "sel" / "short.data";
    testing::writebytes(longpath, longer);
    testing::writebytes(shortpath, shorter);
    const fs::path bad = temp / "sel" / "bad.data";
    testing::writebytes(bad, "5.1,3.5,1.4,0.2,Iris-setosa\r\nwide,3.0,1.4,0.2,Iris-setosa\r\n");
    const fs::path missing = temp / "missing.data";
    using Pair = Rundriver::Tfilepair;
    // Ten runs on two pairs, each pair both ways round, as a line on stored
    // splits makes them, so that a read handed to the wrong run shows.
    std::vector<Pair> good;
    for (int r = 0; r < 10; ++r) {
        const Pair pair = r / 2 % 2 ? Pair{longpath, shortpath} : Pair{trainpath, testpath};
        good.push_back(r % 2 ? Pair{pair.testfile, pair.trainfile} : pair);
    }
    // The runs in turn until one does not start, as a batch runs them.
    auto batch = [&](const std::vector<Pair>& pairs, int slots, bool named) {
        host.threads = slots;
        host.publisher.batchrows.clear();
        prompter.messages.clear();
        if (named) driver->readahead(pairs);
        Batchtold told;
        for (std::size_t r = 0; r < pairs.size(); ++r) {
            driver->trainfile = pairs[r].trainfile;
            driver->testfile = pairs[r].testfile;
            const auto runno = static_cast<std::int32_t>(r + 1);
            const std::size_t before = prompter.messages.size();
            const bool started = driver->runall(r % 3 == 2 ? 'N' : 'I', Trunsource::separatefiles, runno, runno);
            for (std::size_t i = before; i < prompter.messages.size(); ++i)
                told.messages.emplace_back(runno, prompter.messages[i]);
            if (!started) {
                told.refusal = driver->refusal();
                break;
            }
            ++told.started;
        }
        told.readerlines = driver->reader().instancecount();
        bridge.waituntil([&] {
            for (int i = 1; i <= driver->usable(); ++i)
                if (driver->slot(i).run && !driver->slot(i).run->finished) return false;
            return true;
        });
        driver->releaseall();
        for (auto [row, cells] : host.publisher.batchrows) {
            cells.resize(3);   // the run time differs
            told.rows[row] = cells;
        }
        return told;
    };
    struct Case {
        int at;      // the run (from 0) whose pair is replaced; -1: none
        Pair pair;
    };
    for (const Case& c : {Case{-1, {}}, Case{0, {missing, testpath}}, Case{3, {trainpath, bad}},
                          Case{6, {bad, missing}}, Case{9, {longpath, missing}}}) {
        std::vector<Pair> pairs = good;
        if (c.at >= 0) pairs[static_cast<std::size_t>(c.at)] = c.pair;
        const Batchtold one = batch(pairs, 1, false);
        EXPECT_EQ(one.started, c.at < 0 ? 10 : c.at);
        EXPECT_EQ(one.rows.size(), static_cast<std::size_t>(one.started));
        if (c.at >= 0) {
            ASSERT_EQ(one.messages.size(), 1u) << c.at;
            EXPECT_EQ(one.messages[0].first, c.at + 1);
        } else {
            EXPECT_TRUE(one.messages.empty());
        }
        for (const int slots : {1, 3, 8}) EXPECT_EQ(batch(pairs, slots, true), one) << c.at << " at " << slots;
    }
}

TEST_F(RundriverTest, APairReadAheadIsTakenOnlyByItsRunAndOnlyAsItsFilesStand) {
    driver->batchmode = true;
    host.threads = 4;   // three reads ahead
    const std::vector<std::string> all = lines(kDemo / "iris" / "iris.data");
    std::string longer, shorter, fewer;
    for (std::size_t i = 0; i < all.size(); ++i) {
        (i % 5 == 2 ? shorter : longer) += all[i] + "\r\n";
        if (i % 4 == 1) fewer += all[i] + "\r\n";
    }
    const fs::path longpath = temp / "sel" / "long.data";
    const fs::path shortpath = temp / "sel" / "short.data";
    testing::writebytes(longpath, longer);
    testing::writebytes(shortpath, shorter);
    using Pair = Rundriver::Tfilepair;
    const Pair selected{trainpath, testpath};
    const Pair other{longpath, shortpath};
    const Pair exchanged{shortpath, longpath};
    driver->readahead({selected, other, selected, exchanged, other});
    struct Step {
        Pair pair;
        bool rewrite;        // the test file of the selected pair is written anew first
        int trainlines;
        int testlines;
    };
    for (const Step& step : {
             Step{selected, false, 90, 60},     // read in its turn; the next three are read ahead
             Step{other, true, 120, 30},        // taken as read ahead, its files unchanged
             Step{selected, false, 90, 38},     // its test file changed since it was read ahead
             Step{other, false, 120, 30},       // named further on: the exchanged pair is passed over
             Step{exchanged, false, 30, 120},   // no longer named: read in its turn
             Step{selected, false, 90, 38},
         }) {
        if (step.rewrite) {
            // The reads ahead have long ended by now.
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            testing::writebytes(testpath, fewer);
        }
        driver->trainfile = step.pair.trainfile;
        driver->testfile = step.pair.testfile;
        ASSERT_TRUE(driver->runall('N', Trunsource::separatefiles, 0, 0)) << step.pair.trainfile;
        const TRuntype& started = run(kNearestmean);
        EXPECT_EQ(countinstances(*started.traincopy), step.trainlines) << step.pair.trainfile;
        EXPECT_EQ(countinstances(*started.testcopy), step.testlines) << step.pair.testfile;
        EXPECT_EQ(started.datasize, step.testlines);
    }
    EXPECT_TRUE(prompter.messages.empty());
}

TEST_F(RundriverTest, ARequestMadeWhileARunIsSetUpIsRefused) {
    driver->trainfile = temp / "missing.data";
    bool inner = true;
    prompter.onmessage = [&] {
        prompter.onmessage = nullptr;
        inner = driver->runall('N', Trunsource::splitdata, 0, 0);
    };
    EXPECT_FALSE(driver->runall('N', Trunsource::separatefiles, 0, 0));
    EXPECT_FALSE(inner);
    ASSERT_EQ(prompter.messages.size(), 2u);
    EXPECT_EQ(prompter.messages[0], "Error 1001: File not Found");
    EXPECT_EQ(prompter.messages[1], "Runs are being set up or released, so no other run was started.");
    EXPECT_FALSE(driver->slot(1).run);
}

TEST_F(RundriverTest, BatchRunsOnAHalfSplitThenOnItsHalvesExchanged) {
    host.threads = 2;
    driver->batchmode = true;
    Tbatchline line;
    line.letter = 'N';
    line.datasetindex = iris;
    line.mode = Trunmode::random;
    line.repetitions = 1;

    Tbatchrun exchanged{2, 1, Tbatchsource::exchangedhalfsplit, {}, {}, false};
    EXPECT_FALSE(driver->startbatchrun(line, exchanged));   // no half split drawn yet

    ASSERT_TRUE(driver->startbatchrun(line, Tbatchrun{1, 1, Tbatchsource::halfsplit, {}, {}, true}));
    TRuntype* first = driver->pagerun(kNearestmean);
    const fs::path splittrain = temp / "RUN1.tra";
    const fs::path splittest = temp / "RUN1.tes";
    ASSERT_TRUE(driver->storesplit(splittrain, splittest));
    ASSERT_TRUE(driver->startbatchrun(line, exchanged));
    TRuntype& second = run(kNearestmean);
    EXPECT_EQ(second.runname, "-Nearestmean--RV");
    EXPECT_EQ(second.datasize, 150);
    EXPECT_FALSE(second.savepending);
    EXPECT_EQ(driver->trainfile, trainpath);   // the selected pair is not involved
    EXPECT_EQ(listing(*second.traincopy), listing(*first->testcopy));
    EXPECT_EQ(listing(*second.testcopy), listing(*first->traincopy));
    EXPECT_EQ(lines(splittrain).size(), 75u);
    EXPECT_EQ(lines(splittest).size(), 75u);

    // A stored split's files become the selected pair.
    Tbatchrun stored{3, 1, Tbatchsource::storedsplit, splittest, splittrain, false};
    first->waitfor();
    ASSERT_TRUE(driver->startbatchrun(line, stored));
    EXPECT_EQ(run(kNearestmean).runname, "-Nearestmean--S");
    EXPECT_EQ(driver->trainfile, splittest);
    EXPECT_EQ(driver->testfile, splittrain);

    Tbatchrun missing{4, 2, Tbatchsource::storedsplit, temp / "RUN2.tra", temp / "RUN2.tes", false};
    const Status failed = driver->startbatchrun(line, missing);
    EXPECT_FALSE(failed);
    EXPECT_EQ(failed.message(), driver->refusal());
}

TEST_F(RundriverTest, ReleasingEveryRunTellsEachPageFirst) {
    host.threads = 2;
    ASSERT_TRUE(driver->runall('I', Trunsource::splitdata, 0, 0));
    ASSERT_TRUE(driver->runall('N', Trunsource::splitdata, 0, 0));
    driver->releaseall();
    ASSERT_EQ(host.forgotten.size(), 2u);
    for (const Fakehost::Forgotten& f : host.forgotten) EXPECT_TRUE(f.ended && f.finished);
    EXPECT_FALSE(driver->slot(1).run);
    EXPECT_FALSE(driver->slot(2).run);
}

// A multivariate learner that only records what its thread was given when
// it started, and the constructor arguments the driver read from the options.
// Its thread goes on until the gate opens, or, when it heeds a stop, until
// it is asked to stop.
struct Standingate {
    std::atomic<bool> open{true};
    std::atomic<bool> heedstop{true};
};

class Standin final : public TRuntype {
public:
    Standin(const Runlinks& links, double epsilon, std::int32_t featureselection, const Standingate& gate)
        : TRuntype(links), epsilon(epsilon), featureselection(featureselection), gate_(gate) {}

    const double epsilon;
    const std::int32_t featureselection;
    std::vector<Telement> giventrain;
    std::vector<Telement> giventest;
    std::vector<Tfeaturekind> givenkinds;
    int published = 0;

    Tfamily family() const override { return Tfamily::multivariate; }
    void publishresults() override { ++published; }

protected:
    void Execute() override {
        while (!gate_.open.load() && !(gate_.heedstop.load() && Terminated()))
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        giventrain = trainset->instances;
        giventest = testset->instances;
        for (int k = 1; k <= data.featurecount; ++k) givenkinds.push_back(data.featuredefs[static_cast<std::size_t>(k)].kind);
    }

private:
    const Standingate& gate_;
};

// A dataset of one String feature (red, green, blue), one Integer, one Real
// and the class, with a selected pair of four instances to train on and two
// to test on; a driver whose Cart learner is the stand-in.
class MultivariateSetupTest : public ::testing::Test {
protected:
    MultivariateSetupTest() : host(bridge) {
        const fs::path folder = temp / "data" / "tiny";
        testing::writebytes(temp / kCataloguename,
                            "[tiny]\r\nSeparator=,\r\nClass=yes;no;\r\nFile=tiny.data\r\nFiletype=Text\r\n"
                            "Directory=tiny\r\nFeature1=String\r\nFeature2=Integer\r\nFeature3=Real\r\n"
                            "Feature4=ClassDef\r\nAvailable=1 2 3 4 \r\n");
        testing::writebytes(folder / "data.def", "6\r\n3\r\n3\r\nred;green;blue;\r\n1;9\r\n0.5;4.5\r\nyes;no;\r\n");
        const std::string train = "red,1,0.5,yes\r\ngreen,3,1.5,no\r\nblue,5,2.5,yes\r\ngreen,7,4.5,no\r\n";
        const std::string test = "blue,9,1,no\r\nred,2,2,yes\r\n";
        testing::writebytes(folder / "tiny.data", train + test);
        testing::writebytes(trainpath, train);
        testing::writebytes(testpath, test);
        EXPECT_TRUE(catalogue.load(temp / kCataloguename));
        datasets.push_back(TData::Create(catalogue, "tiny", datadir, {temp.path()}));
        driver = std::make_unique<Rundriver>(
            Rundriverlinks{host, catalogue, datasets, datadir, options, random, learners, {temp.path()}});
        driver->trainfile = trainpath;
        driver->testfile = testpath;
        options.treedir = temp / "trees";
    }

    // The run must hold its slot and have ended.
    template <class Run>
    Run& ended(int learner) {
        TRuntype* r = driver->pagerun(learner);
        if (!r) throw std::logic_error("no run");
        r->waitfor();
        return dynamic_cast<Run&>(*r);
    }

    TempFolder temp;
    Capturingprompter prompter;
    Mainbridge bridge;
    Fakehost host;
    TIniFile catalogue;
    std::vector<TData> datasets;
    fs::path datadir = temp / "data";
    TOptions options;
    TRandom random;
    Standingate gate;
    const Tlearnertable learners = learnertable().with(
        'C',
        [this](const Runlinks& links, const TOptions& o) -> Runptr<> {
            return makerun<Standin>(links, o.epsilon, o.featureselection, gate);
        });
    const fs::path trainpath = temp / "sel" / "train.data";
    const fs::path testpath = temp / "sel" / "test.data";
    std::unique_ptr<Rundriver> driver;
};

constexpr int kCart = 2;

std::vector<double> column(const std::vector<Telement>& instances, int k) {
    std::vector<double> values;
    for (const Telement& e : instances) values.push_back(e.features[static_cast<std::size_t>(k)].realvalue);
    return values;
}

// The String feature becomes three one-hot inputs at its place, the Integer
// feature a Real one; the training set is z-scored with its own sample
// statistics, the test set and the curve copies are left for the learner to
// normalise.
TEST_F(MultivariateSetupTest, AMultivariateRunStartsOnOneHotZScoredSetsWithRealKinds) {
    options.epsilon = 0.25;
    options.featureselection = 1;
    ASSERT_TRUE(driver->runall('C', Trunsource::separatefiles, 0, 0));
    EXPECT_TRUE(driver->multivariate());
    Standin& r = ended<Standin>(kCart);
    EXPECT_EQ(r.runname, "-Cart--S");
    EXPECT_EQ(r.epsilon, 0.25);
    EXPECT_EQ(r.featureselection, 1);
    EXPECT_TRUE(r.finished);
    EXPECT_EQ(r.published, 1);

    EXPECT_EQ(r.data.featurecount, 6);
    EXPECT_EQ(r.data.classfeature, 6);
    EXPECT_EQ(r.givenkinds, (std::vector<Tfeaturekind>{Real, Real, Real, Real, Real, ClassDef}));
    ASSERT_NE(driver->currentdata(), nullptr);
    EXPECT_EQ(driver->currentdata()->featurecount, 6);
    EXPECT_EQ(driver->currentdata()->classfeature, 6);
    EXPECT_EQ(host.viewcolumns, (std::vector<std::string>{"F1", "F2", "F3", "F4", "F5", "F6"}));

    ASSERT_EQ(r.giventrain.size(), 4u);
    EXPECT_EQ(column(r.giventrain, 1), (std::vector<double>{1.5, -0.5, -0.5, -0.5}));   // red: mean 0.25, sd 0.5
    const double green = 0.5 / std::sqrt(1.0 / 3.0);
    const double integersd = std::sqrt(20.0 / 3.0);
    const double realsd = std::sqrt(8.75 / 3.0);
    const std::vector<std::vector<double>> expected = {
        {},
        {1.5, -0.5, -0.5, -0.5},
        {-green, green, -green, green},
        {-0.5, -0.5, 1.5, -0.5},
        {-3 / integersd, -1 / integersd, 1 / integersd, 3 / integersd},
        {-1.75 / realsd, -0.75 / realsd, 0.25 / realsd, 2.25 / realsd},
    };
    for (int k = 1; k <= 5; ++k) {
        SCOPED_TRACE(k);
        const std::vector<double> got = column(r.giventrain, k);
        for (std::size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], expected[static_cast<std::size_t>(k)][i], 1e-12);
        for (const Telement& e : r.giventrain) EXPECT_EQ(e.features[static_cast<std::size_t>(k)].kind, Real);
    }
    EXPECT_EQ(r.giventrain[1].features[6].text, "no");
    EXPECT_EQ(r.means.features[4].realvalue, 4.0);
    EXPECT_NEAR(r.deviations.features[4].realvalue, integersd, 1e-12);

    // The test set: expanded, not z-scored; its Integer feature still Integer.
    ASSERT_EQ(r.giventest.size(), 2u);
    const Telement& blue = r.giventest[0];
    EXPECT_EQ(column(r.giventest, 3), (std::vector<double>{1.0, 0.0}));
    EXPECT_EQ(blue.features[1].text, "0");
    EXPECT_EQ(blue.features[3].text, "1");
    EXPECT_EQ(blue.features[4].kind, Integer);
    EXPECT_EQ(blue.features[4].intvalue, 9);
    EXPECT_EQ(blue.features[6].text, "no");
    // The training copy of the curves: expanded, not z-scored.
    ASSERT_EQ(r.traincopy->instances.size(), 4u);
    EXPECT_EQ(r.traincopy->instances[0].features[1].realvalue, 1.0);
    EXPECT_EQ(r.traincopy->instances[0].features[4].intvalue, 1);
}

// A run of a learner of another family on the same files keeps the
// catalogue's layout and the values as read.
TEST_F(MultivariateSetupTest, AUnivariateRunOfTheSameFilesKeepsTheirLayout) {
    host.threads = 2;
    ASSERT_TRUE(driver->runall('C', Trunsource::separatefiles, 0, 0));
    ended<Standin>(kCart);
    ASSERT_TRUE(driver->runall('I', Trunsource::separatefiles, 0, 0));
    EXPECT_FALSE(driver->multivariate());
    TRuntype& r = ended<TRuntype>(kIdtree);
    EXPECT_EQ(r.data.featurecount, 4);
    EXPECT_EQ(r.data.featuredefs[2].kind, Integer);
    EXPECT_EQ(driver->currentdata()->featurecount, 4);
    EXPECT_EQ(host.viewcolumns, (std::vector<std::string>{"F1", "F2", "F3", "F4"}));
    EXPECT_EQ(r.traincopy->instances[0].features[1].text, "red");
    EXPECT_EQ(r.traincopy->instances[0].features[2].intvalue, 1);
    EXPECT_TRUE(prompter.messages.empty());
}

// A run whose family is not the one its table entry gives is not started:
// its sets would be prepared for the other family.
TEST_F(MultivariateSetupTest, ARunOfAnotherFamilyThanItsTableEntryIsRefused) {
    const Tlearnertable wrong = learnertable().with('G', [this](const Runlinks& links, const TOptions& o) -> Runptr<> {
        return makerun<Standin>(links, o.epsilon, o.featureselection, gate);
    });
    Rundriver other(Rundriverlinks{host, catalogue, datasets, datadir, options, random, wrong, {temp.path()}});
    other.trainfile = trainpath;
    other.testfile = testpath;
    EXPECT_FALSE(other.runall('G', Trunsource::separatefiles, 0, 0));
    EXPECT_NE(other.refusal().find("GeneticID3 learner is not of the family"), std::string::npos);
    EXPECT_FALSE(other.slot(1).run);
}

// While a batch waits for the run holding the one slot, the window is served
// again and again; what it serves cannot start or release a run, and the
// wait ends once that run has ended and been published.
TEST_F(MultivariateSetupTest, ABatchWaitServesTheWindowUntilTheSlotsRunEnds) {
    driver->batchmode = true;
    gate.open = false;
    ASSERT_TRUE(driver->runall('C', Trunsource::separatefiles, 1, 1));
    bool inner = true;
    bool releaserefused = false;
    host.onserve = [&] {
        if (host.served == 1) {
            inner = driver->runall('I', Trunsource::separatefiles, 0, 0);
            try {
                driver->releaseall();
            } catch (const std::logic_error&) {
                releaserefused = true;
            }
        }
        if (host.served == 3) gate.open = true;
    };
    ASSERT_TRUE(driver->runall('C', Trunsource::separatefiles, 2, 1));
    EXPECT_GE(host.served, 3);
    EXPECT_FALSE(inner);
    EXPECT_TRUE(releaserefused);
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(prompter.messages[0], "Runs are being set up or released, so no other run was started.");
    ASSERT_EQ(host.forgotten.size(), 1u);
    EXPECT_TRUE(host.forgotten[0].finished);
    EXPECT_EQ(ended<Standin>(kCart).runno, 2);
}

// A run that goes on until the gate of its run number opens, or until it is
// asked to stop.
class Gatedrun final : public TRuntype {
public:
    Gatedrun(const Runlinks& links, const std::array<std::atomic<bool>, 8>& gates) : TRuntype(links), gates_(gates) {}
    Tfamily family() const override { return Tfamily::multivariate; }
    void publishresults() override {}

protected:
    void Execute() override {
        while (!gates_.at(static_cast<std::size_t>(runno)).load() && !Terminated())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }

private:
    const std::array<std::atomic<bool>, 8>& gates_;
};

// With every slot held, a batch run takes the slot of whichever run ends
// first, not only that of the run in the first slot, which after a round
// is the run started last: here run 3 in slot 1 goes on while run 2 in
// slot 2 ends, and run 4 starts in slot 2 without waiting for run 3.
TEST_F(MultivariateSetupTest, ABatchRunTakesTheSlotOfTheFirstRunToEnd) {
    std::array<std::atomic<bool>, 8> gates{};
    const Tlearnertable gated = learnertable().with(
        'C', [&gates](const Runlinks& links, const TOptions&) -> Runptr<> { return makerun<Gatedrun>(links, gates); });
    Rundriver batch(Rundriverlinks{host, catalogue, datasets, datadir, options, random, gated, {temp.path()}});
    batch.trainfile = trainpath;
    batch.testfile = testpath;
    batch.batchmode = true;
    host.threads = 2;
    ASSERT_TRUE(batch.runall('C', Trunsource::separatefiles, 1, 1));
    ASSERT_TRUE(batch.runall('C', Trunsource::separatefiles, 2, 1));
    gates[1] = true;
    ASSERT_TRUE(batch.runall('C', Trunsource::separatefiles, 3, 1));
    ASSERT_EQ(batch.slot(1).run->runno, 3);
    // Run 2 ends during the wait; run 3 only long after, should the wait
    // hold out for it.
    host.onserve = [&] {
        gates[2] = true;
        if (host.served >= 100) gates[3] = true;
    };
    ASSERT_TRUE(batch.runall('C', Trunsource::separatefiles, 4, 1));
    ASSERT_TRUE(batch.slot(2).run);
    EXPECT_EQ(batch.slot(2).run->runno, 4);
    ASSERT_TRUE(batch.slot(1).run);
    EXPECT_EQ(batch.slot(1).run->runno, 3);
    EXPECT_FALSE(batch.slot(1).run->ended());
    host.onserve = nullptr;
    batch.releaseall();
    EXPECT_TRUE(prompter.messages.empty());
}

// A run that asks the main thread for something as it starts, as a tree
// run shows its progress, and then ends.
class Askingrun final : public TRuntype {
public:
    Askingrun(const Runlinks& links, std::atomic<int>& asked, std::atomic<int>& answered)
        : TRuntype(links), asked_(asked), answered_(answered) {}
    Tfamily family() const override { return Tfamily::multivariate; }
    void publishresults() override {}

protected:
    void Execute() override {
        ++asked_;
        onmain([this] { ++answered_; });
    }

private:
    std::atomic<int>& asked_;
    std::atomic<int>& answered_;
};

// A set-up that takes a pair read ahead serves the runs going meanwhile, so
// a run that has just started does not wait for the main thread until the
// batch next waits for a slot.
TEST_F(MultivariateSetupTest, TakingAPairReadAheadServesTheRunsGoing) {
    std::atomic<int> asked{0};
    std::atomic<int> answered{0};
    const Tlearnertable asking = learnertable().with('C', [&](const Runlinks& links, const TOptions&) -> Runptr<> {
        return makerun<Askingrun>(links, asked, answered);
    });
    Rundriver batch(Rundriverlinks{host, catalogue, datasets, datadir, options, random, asking, {temp.path()}});
    batch.trainfile = trainpath;
    batch.testfile = testpath;
    batch.batchmode = true;
    host.threads = 3;
    batch.readahead(std::vector<Rundriver::Tfilepair>(3, {trainpath, testpath}));
    ASSERT_TRUE(batch.runall('C', Trunsource::separatefiles, 1, 1));
    while (asked.load() < 1) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(answered.load(), 0);
    ASSERT_TRUE(batch.runall('C', Trunsource::separatefiles, 2, 1));
    EXPECT_EQ(answered.load(), 1);
    batch.releaseall();
    EXPECT_EQ(answered.load(), 2);
    EXPECT_TRUE(prompter.messages.empty());
}

// The release of a page's run still going serves the window too.
TEST_F(MultivariateSetupTest, AnInteractiveReleaseServesTheWindowUntilTheRunHasStopped) {
    gate.open = false;
    gate.heedstop = false;
    ASSERT_TRUE(driver->runall('C', Trunsource::separatefiles, 0, 0));
    host.onserve = [&] {
        if (host.served == 2) gate.open = true;
    };
    ASSERT_TRUE(driver->runall('C', Trunsource::separatefiles, 0, 0));
    EXPECT_GE(host.served, 2);
    ASSERT_EQ(host.forgotten.size(), 1u);
    EXPECT_TRUE(host.forgotten[0].ended);
}

// Closing during the wait: every run is asked to stop, the wait ends without
// a run and without a box, and no run starts after it; the runs are
// released by the shutdown once the wait has returned.
TEST_F(MultivariateSetupTest, AStopDuringAWaitEndsItAndNoRunStartsAfterIt) {
    host.threads = 2;
    driver->batchmode = true;
    gate.open = false;
    ASSERT_TRUE(driver->runall('C', Trunsource::separatefiles, 1, 1));
    ASSERT_TRUE(driver->runall('C', Trunsource::separatefiles, 2, 1));
    host.onserve = [&] { driver->stopall(); };
    EXPECT_FALSE(driver->runall('C', Trunsource::separatefiles, 3, 2));
    EXPECT_EQ(host.served, 1);
    EXPECT_TRUE(driver->stopped());
    EXPECT_EQ(driver->refusal(), "The runs were stopped, so no run was started.");
    for (int i = 1; i <= 2; ++i) EXPECT_TRUE(driver->slot(i).run->Terminated());
    EXPECT_FALSE(driver->runall('I', Trunsource::separatefiles, 0, 0));
    EXPECT_TRUE(prompter.messages.empty());

    driver->releaseall();
    EXPECT_EQ(host.forgotten.size(), 2u);
    for (int i = 1; i <= 2; ++i) EXPECT_FALSE(driver->slot(i).run);
}

// The batch runner on the run driver, as the Batch Runs page drives it.
class Driverbatch final : public Batchdriver {
public:
    Driverbatch(Rundriver& driver, const std::vector<TData>& datasets) : driver_(driver), datasets_(datasets) {}
    std::filesystem::path splitfolder(std::int32_t datasetindex) override {
        return datasets_.at(static_cast<std::size_t>(datasetindex)).datafiledir;
    }
    Status startrun(const Tbatchline& line, const Tbatchrun& run) override { return driver_.startbatchrun(line, run); }
    Status storesplit(const fs::path& trainfile, const fs::path& testfile) override {
        return driver_.storesplit(trainfile, testfile);
    }

private:
    Rundriver& driver_;
    const std::vector<TData>& datasets_;
};

// A catalogue whose Directory climbs out of the data directory to a folder
// holding the data file: a stored random split must not be written there.
TEST(RundriverEscape, ABatchOnADatasetOutsideTheDataDirectoryWritesNoSplit) {
    TempFolder temp;
    const fs::path outside = temp / "outside";
    fs::create_directories(outside);
    fs::copy_file(kDemo / "iris" / "iris.data", outside / "iris.data");
    fs::copy_file(kDemo / "iris" / kDefinitionname, outside / kDefinitionname);
    fs::path datadir = temp / "data";
    fs::create_directories(datadir);
    TIniFile catalogue;
    catalogue.parse("[up]\nSeparator=,\nClass=Iris-setosa;Iris-versicolor;Iris-virginica;\nFile=iris.data\n"
                    "Directory=..\\outside\nFeature1=Real\nFeature2=Real\nFeature3=Real\nFeature4=Real\n"
                    "Feature5=ClassDef\nAvailable=1 2 3 4 5 \n");
    Capturingprompter prompter;
    std::vector<TData> datasets{TData::Create(catalogue, "up", datadir, {temp / "data"})};
    Mainbridge bridge;
    Fakehost host(bridge);
    TOptions options;
    options.treedir = temp / "trees";
    TRandom random;
    Rundriver driver(
        Rundriverlinks{host, catalogue, datasets, datadir, options, random, learnertable(), {temp / "data"}});
    driver.batchmode = true;
    Driverbatch batch(driver, datasets);

    const Tbatchoutcome outcome = runbatch({"N;0;R;1;Y;"}, Tbatchsetting{1, "IN"}, options, batch);
    EXPECT_FALSE(outcome.status);
    EXPECT_EQ(outcome.runs, 0);
    for (const fs::path& folder : {outside, temp.path(), datadir})
        for (const char* name : {"RUN1.tra", "RUN1.tes"}) EXPECT_FALSE(fs::exists(folder / name)) << folder;
    ASSERT_FALSE(prompter.messages.empty());
    EXPECT_EQ(prompter.messages[0], "The catalogue section of the up data set can not be read: the Directory value "
                                    "\"..\\outside\" leads out of the data directory.");
    driver.releaseall();
}

}  // namespace
}  // namespace varno
