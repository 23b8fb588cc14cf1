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
#include "tests/support/driverruns.h"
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

// The index of letter M in the learner table, one below its number 5.
constexpr int kMultigenetic = 4;

// Small sizes, and iris current with a selected pair of its files.
class MultigeneticrunTest : public testing::Driverruntest<TMultigenetic, kMultigenetic> {
protected:
    MultigeneticrunTest() {
        options.multigeneticpopulation = 6;
        options.multigeneticrunsize = 3;
        select("iris");
        // Taken after select, which makes iris the current dataset. The job test writes this index
        // into its batch line.
        iris = driver->datasetindex;
    }
    int iris = 0;
};

TEST_F(MultigeneticrunTest, ARunTakesItsSizesFromTheOptionsAndTheSameSeedSavesTheSameTree) {
    const fs::path tree = options.treedir / "iris" / "Multigenetic" / "pre" / "5" / "train.tree";
    std::string bytes;
    for (int round = 0; round < 2; ++round) {
        // The first run moves the generator on, so the seed is set again before each round;
        // otherwise the second tree could differ. The list of saved files is emptied too, so that
        // it holds this round's file alone when it is compared.
        host.random.seed(kStartseed);
        host.publisher.saved.clear();
        ASSERT_TRUE(driver->runall('M', Trunsource::separatefiles, 0, 0)) << driver->refusal();
        TMultigenetic& run = runended();
        EXPECT_EQ(run.runname, "-Multigenetic--S");
        EXPECT_EQ(run.populationsize, 6);
        EXPECT_EQ(run.runsize, 3);
        EXPECT_EQ(run.population.size(), 6);
        ASSERT_EQ(host.publisher.saved, (std::vector<fs::path>{tree}));
        // The tree must have split at least once, or the comparison of bytes would say little
        // about the search.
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
    // The files carry the split number 2, not the run number 4, since the job below is run 4 on
    // split 2.
    testing::writebytes(temp / "split" / "RUN2.tra", testing::readbytes(trainpath));
    testing::writebytes(temp / "split" / "RUN2.tes", testing::readbytes(testpath));
    // Fields 2 to 5 are the tree fields, 6 and 7 the population and run size, and 8 the run mode.
    // The sizes 5 and 2 differ from the fixture's 6 and 3, so the checks below show that the
    // line's values reached the run.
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
    // The tree was grown on z-scored values, so the test instances need the run's own means and
    // deviations before they are counted. The scaling is done on a copy, which leaves the run's
    // test set as it is.
    copyset(*run.testcopy, scored, true);
    applynormalization(*scored, run.data, run.means, run.deviations);
    const int correct = run.countcorrect(*run.trainset, *scored);
    ASSERT_EQ(host.publisher.sent.size(), 1u);
    // Finding the prefix at position 0 means that the message starts with it. The text stops after
    // the performance field because the run time that follows varies; the closing semicolon keeps
    // /75 from matching a longer number.
    EXPECT_EQ(host.publisher.sent[0].rfind("1;2;4;2;" + formatint(correct) + "/75;", 0), 0u)
        << host.publisher.sent[0];
}

}  // namespace
}  // namespace varno
