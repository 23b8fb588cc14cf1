// Runs of the genetic search of hyperplanes set up by the run driver: its
// sizes from the options, its tree folder, the same tree from the same seed,
// and a client's job on a stored split.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/data/catalogue.h"
#include "core/data/prepare.h"
#include "core/run/prompter.h"
#include "core/tree/treefile.h"
#include "core/tree/treemeasures.h"
#include "learners/multigenetic.h"
#include "platform/inifile.h"
#include "platform/numbertext.h"
#include "platform/random.h"
#include "tests/support/recording_view.h"
#include "tests/support/tempfolder.h"
#include "workbench/engine/batchplan.h"
#include "workbench/engine/jobmessage.h"
#include "workbench/engine/rundriver.h"

namespace varno {
namespace {

namespace fs = std::filesystem;
using testing::RecordingPublisher;
using testing::RecordingRunview;
using testing::TempFolder;

const fs::path kDemo = fs::path(VARNO_SOURCE_DIR) / "demo";
constexpr int kMultigenetic = 4;

class Quietprompter : public Prompter {
public:
    Quietprompter() : previous_(setprompter(this)) {}
    ~Quietprompter() override { setprompter(previous_); }
    std::vector<std::string> messages;
    void message(const std::string& text) override { messages.push_back(text); }
    bool confirm(const std::string&) override { return false; }
    std::string input(const std::string&, const std::string& defaulttext) override { return defaulttext; }

private:
    Prompter* previous_;
};

// Every run draws from the host's own generator.
class Host : public Rundriverhost {
public:
    explicit Host(Mainbridge& bridge) : bridge_(bridge) {}
    TRandom random;
    bool clientmode = false;
    RecordingRunview view;
    RecordingPublisher publisher;
    Runlinks runlinks(int) override { return Runlinks{bridge_, view, publisher, clientmode, random}; }
    int maxthreads() override { return 1; }
    void forgetrun(int, const TRuntype&) override {}
    void setviewcolumns(const std::vector<std::string>&) override {}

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

// The demo catalogue with iris current and a selected pair of its files:
// every second line to train on, the others to test on.
class MultigeneticrunTest : public ::testing::Test {
protected:
    MultigeneticrunTest() : host(bridge) {
        setdecimalseparator('.');
        EXPECT_TRUE(catalogue.load(kDemo / kCataloguename));
        const std::vector<std::string> names = datasetnames(catalogue);
        for (const std::string& name : names) {
            fs::path dir = kDemo;
            datasets.push_back(TData::Create(catalogue, name, dir, {kDemo}));
        }
        options.treedir = temp / "trees";
        options.multigeneticpopulation = 6;
        options.multigeneticrunsize = 3;
        driver = std::make_unique<Rundriver>(
            Rundriverlinks{host, catalogue, datasets, datadir, options, random, learnertable(), {kDemo}});
        iris = static_cast<int>(std::find(names.begin(), names.end(), "iris") - names.begin());
        driver->datasetindex = iris;
        const std::vector<std::string> all = lines(datasets[static_cast<std::size_t>(iris)].datafile);
        std::string train, test;
        for (std::size_t i = 0; i < all.size(); ++i) (i % 2 ? test : train) += all[i] + "\r\n";
        testing::writebytes(trainpath, train);
        testing::writebytes(testpath, test);
        driver->trainfile = trainpath;
        driver->testfile = testpath;
    }

    TMultigenetic& runended() {
        auto* r = dynamic_cast<TMultigenetic*>(driver->pagerun(kMultigenetic));
        if (!r) throw std::logic_error("no MultiGenetic run");
        r->waitfor();
        EXPECT_TRUE(r->finished);
        EXPECT_FALSE(r->failed) << r->failure;
        return *r;
    }

    TempFolder temp;
    Quietprompter prompter;
    Mainbridge bridge;
    Host host;
    TIniFile catalogue;
    std::vector<TData> datasets;
    fs::path datadir = kDemo;
    TOptions options;
    TRandom random;
    int iris = 0;
    const fs::path trainpath = temp / "sel" / "train.data";
    const fs::path testpath = temp / "sel" / "test.data";
    std::unique_ptr<Rundriver> driver;
};

TEST_F(MultigeneticrunTest, ARunTakesItsSizesFromTheOptionsAndTheSameSeedSavesTheSameTree) {
    const fs::path tree = options.treedir / "iris" / "Multigenetic" / "pre" / "5" / "train.tree";
    std::string bytes;
    for (int round = 0; round < 2; ++round) {
        host.random.seed(kStartseed);
        host.publisher.saved.clear();
        ASSERT_TRUE(driver->runall('M', Trunsource::separatefiles, 0, 0)) << driver->refusal();
        TMultigenetic& run = runended();
        EXPECT_EQ(run.runname, "-Multigenetic--S");
        EXPECT_EQ(run.populationsize, 6);
        EXPECT_EQ(run.runsize, 3);
        EXPECT_EQ(run.population.size(), 6);
        ASSERT_EQ(host.publisher.saved, (std::vector<fs::path>{tree}));
        EXPECT_GT(countnodes(*run.trainset, false), 1);
        const Pnode saved = readtreefile(tree);
        ASSERT_TRUE(saved);
        EXPECT_EQ(countnodes(*saved, false), countnodes(*run.trainset, false));
        if (round == 0)
            bytes = testing::readbytes(tree);
        else
            EXPECT_EQ(testing::readbytes(tree), bytes);
    }
    EXPECT_TRUE(prompter.messages.empty()) << prompter.messages.front();
}

TEST_F(MultigeneticrunTest, AJobRunsOnItsStoredSplitAndCountsTheZScoredTestSet) {
    testing::writebytes(temp / "split" / "RUN2.tra", testing::readbytes(trainpath));
    testing::writebytes(temp / "split" / "RUN2.tes", testing::readbytes(testpath));
    const std::string line = "M;" + formatint(iris) + ";50;0;F;F;5;2;S;1-3;";
    Tjob job;
    ASSERT_TRUE(parsejobmessage(jobmessage(4, 2, line), options, static_cast<std::int32_t>(datasets.size()), job));
    options = job.line.options;
    driver->batchmode = true;
    host.clientmode = true;
    ASSERT_TRUE(driver->startbatchrun(job.line, jobrun(job, temp / "split")));
    TMultigenetic& run = runended();
    EXPECT_EQ(run.populationsize, 5);
    EXPECT_EQ(run.runsize, 2);
    // Run 4 is the even one: it trains on the split's test half.
    EXPECT_EQ(countinstances(*run.traincopy), 75);
    Pnode scored;
    copyset(*run.testcopy, scored, true);
    applynormalization(*scored, run.data, run.means, run.deviations);
    const int correct = run.countcorrect(*run.trainset, *scored);
    ASSERT_EQ(host.publisher.sent.size(), 1u);
    EXPECT_EQ(host.publisher.sent[0].rfind("1;2;4;2;" + formatint(correct) + "/75;", 0), 0u)
        << host.publisher.sent[0];
}

}  // namespace
}  // namespace varno
