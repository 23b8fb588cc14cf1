/*
 * Checks how runbatch works through the lines of a batch and what it asks of its driver. Each line
 * is parsed and checked, its options are taken over, and its runs go to the driver in pairs: a
 * split, then the same split with its halves exchanged. Run numbers continue from line to line.
 * Recordingdriver starts nothing but writes each request down, so a test compares the whole
 * sequence of calls, and it can refuse a run, fail a split write or ask for a stop. The outcome
 * then tells runs started, lines done, and whether the batch failed or was stopped.
 */
#include "workbench/engine/batchrunner.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/numbertext.h"
#include "tests/support/tempfolder.h"
#include "workbench/engine/jobmessage.h"

namespace varno {
namespace {

using Texts = std::vector<std::string>;
using testing::TempFolder;
using testing::writebytes;

// Writes down what the runner asks for, as short texts; stored splits are
// made as files so the runner sees them taken. A run or a split write can be
// made to fail.
class Recordingdriver : public Batchdriver {
public:
    explicit Recordingdriver(const std::filesystem::path& folder) : folder_(folder) {}

    std::filesystem::path splitfolder(std::int32_t datasetindex) override {
        return folder_ / ("set" + formatint(datasetindex));
    }
    // A refused run returns before anything is recorded, so the record holds started runs alone.
    Status startrun(const Tbatchline& line, const Tbatchrun& run) override {
        if (run.runno == failrun) return Status::failure("Error 1001: File not Found");
        // The stop flag is raised before the failure is returned. The runner gets a failed status
        // either way, and stopping() is what lets it tell a closed window from a run that could
        // not start.
        if (run.runno == stopduring) {
            stop = true;
            return Status::failure("The runs were stopped, so no run was started.");
        }
        std::string text = std::string(1, line.letter) + formatint(line.datasetindex) + " run " +
                           formatint(run.runno) + " #" + formatint(run.iteration);
        switch (run.source) {
            case Tbatchsource::halfsplit: text += " half"; break;
            case Tbatchsource::exchangedhalfsplit: text += " exchanged half"; break;
            case Tbatchsource::storedsplit:
                text.append(" ").append(relative(run.trainfile)).append(" ").append(relative(run.testfile));
                break;
        }
        record.push_back(text);
        return Status::success();
    }
    // Writes real files, because the runner finds the next free number by looking in the folder;
    // without them the second split would be given the first one's number again.
    Status storesplit(const std::filesystem::path& trainfile, const std::filesystem::path& testfile) override {
        if (failstore) return Status::failure("Cannot create file");
        writebytes(trainfile, "a\r\n");
        writebytes(testfile, "b\r\n");
        record.push_back("store " + relative(trainfile) + " " + relative(testfile));
        return Status::success();
    }
    void linebegins(std::int64_t runcount) override { record.push_back("line of " + formatint(runcount)); }
    void lineended(std::int32_t linesdone) override { record.push_back("done " + formatint(linesdone)); }
    void runstarted() override {
        // The count is raised before it is compared, so it is at least 1 here and a stopafter of 0
        // requests no stop.
        if (++started == stopafter) stop = true;
    }
    bool stopping() override { return stop; }

    Texts record;
    // Runs are numbered from 1, so 0 refuses none; the same holds for stopduring.
    std::int32_t failrun = 0;
    bool failstore = false;
    std::int32_t stopafter = 0;     // the window closes once this many runs have started
    std::int32_t stopduring = 0;    // the window closes while this run waits for a slot
    std::int32_t started = 0;
    bool stop = false;

private:
    // Paths are recorded relative to the temporary folder and with forward slashes, so the
    // expected texts do not depend on the machine.
    std::string relative(const std::filesystem::path& file) const {
        return file.lexically_relative(folder_).generic_string();
    }
    std::filesystem::path folder_;
};

const Tbatchsetting kSetting{3, "IN"};

// Three repetitions make six runs, two to a split. The split is stored after its first run has
// started and before the exchanged one. In the last case 1 is free, 2 is taken by its test half, 3
// is free and 4 is taken by its training half, so the numbers are 1, 3 and 5.
TEST(Batchrunner, RandomLineStoresEachSplitUnderTheNextFreeNumber) {
    struct Case {
        Texts existing;   // split files already in the dataset's folder
        Texts stored;     // the numbers the three splits get
    };
    const Case cases[] = {
        {{}, {"1", "2", "3"}},
        {{"RUN1.tra", "RUN1.tes", "RUN2.tra", "RUN2.tes"}, {"3", "4", "5"}},
        // Either half alone takes its number.
        {{"RUN2.tes", "RUN4.tra"}, {"1", "3", "5"}},
    };
    for (const Case& c : cases) {
        TempFolder folder;
        for (const std::string& name : c.existing) writebytes(folder / "set0" / name, "x");
        Recordingdriver driver(folder.path());
        TOptions options;
        const Tbatchoutcome outcome = runbatch({"I;0;50;0;F;F;1;R;3;Y;"}, kSetting, options, driver);
        ASSERT_TRUE(outcome.status.ok()) << outcome.status.message();
        EXPECT_EQ(outcome.runs, 6);
        const auto store = [](const std::string& n) { return "store set0/RUN" + n + ".tra set0/RUN" + n + ".tes"; };
        EXPECT_EQ(driver.record, (Texts{"line of 6",
                                        "I0 run 1 #1 half", store(c.stored[0]), "I0 run 2 #1 exchanged half",
                                        "I0 run 3 #2 half", store(c.stored[1]), "I0 run 4 #2 exchanged half",
                                        "I0 run 5 #3 half", store(c.stored[2]), "I0 run 6 #3 exchanged half",
                                        "done 1"}));
    }
}

// For stored splits the iteration is the split's own number, not a count from 1: the range 2-4
// gives iterations 2, 3 and 4, each used twice. The exchanged run names the same two files in the
// opposite order.
TEST(Batchrunner, StoredLineRunsEachSplitThenItsExchange) {
    TempFolder folder;
    Recordingdriver driver(folder.path());
    TOptions options;
    const Tbatchoutcome outcome = runbatch({"N;2;S;2-4;"}, kSetting, options, driver);
    ASSERT_TRUE(outcome.status.ok());
    EXPECT_EQ(driver.record, (Texts{"line of 6",
                                    "N2 run 1 #2 set2/RUN2.tra set2/RUN2.tes", "N2 run 2 #2 set2/RUN2.tes set2/RUN2.tra",
                                    "N2 run 3 #3 set2/RUN3.tra set2/RUN3.tes", "N2 run 4 #3 set2/RUN3.tes set2/RUN3.tra",
                                    "N2 run 5 #4 set2/RUN4.tra set2/RUN4.tes", "N2 run 6 #4 set2/RUN4.tes set2/RUN4.tra",
                                    "done 1"}));
}

// Keeps the runs each line names before it starts them.
class Namingdriver final : public Recordingdriver {
public:
    using Recordingdriver::Recordingdriver;
    void comingruns(const std::vector<Tbatchrun>& runs) override { named.push_back(runs); }
    std::vector<std::vector<Tbatchrun>> named;
};

TEST(Batchrunner, AStoredLineNamesItsRunsUpToTheFirstSplitMissing) {
    TempFolder folder;
    const std::filesystem::path splits = folder / "set1";
    for (const std::int32_t split : {2, 3, 5}) {
        const auto [train, test] = storedsplitfiles(splits, split);
        writebytes(train, "a\r\n");
        writebytes(test, "b\r\n");
    }
    Namingdriver driver(folder.path());
    // The random line takes runs 1 to 4, split 2 takes 5 and 6, split 3 takes 7 and 8, so run 9 is
    // the first on split 4.
    driver.failrun = 9;   // split 4 is missing: the run on it fails, as its read would
    TOptions options;
    const Tbatchoutcome outcome = runbatch({"I;1;200;1;T;T;4;R;2;N;", "N;1;S;2-1000000000;"}, kSetting, options, driver);
    EXPECT_FALSE(outcome.status.ok());
    EXPECT_EQ(outcome.status.message(), "Batch line 2: Error 1001: File not Found");
    EXPECT_EQ(outcome.runs, 8);
    // The random line names nothing; the stored one its runs from split 2
    // to the first run on split 4, each as it is then started.
    ASSERT_EQ(driver.named.size(), 1u);
    std::vector<Tbatchrun> want;
    // Five runs numbered from 5 to 9: two each for splits 2 and 3, and one for split 4. The range
    // reaches to 1000000000, so naming has to end at the gap instead of listing the whole range;
    // split 5 has files but lies behind the gap.
    for (std::int64_t k = 0; k < 5; ++k) {
        Tbatchline line;
        line.mode = Trunmode::stored;
        line.firstsplit = 2;
        line.lastsplit = 1000000000;
        want.push_back(batchrun(line, splits, k, 5));
    }
    EXPECT_EQ(driver.named[0], want);
    EXPECT_EQ(driver.named[0].back().iteration, 4);
}

// Blank lines and lines of spaces count as done, which keeps the line count in step with the
// batch, but they announce no runs and use up no run number. The N line therefore goes on with run
// 3.
TEST(Batchrunner, LinesContinueTheNumberingAndLeaveTheirOptions) {
    TempFolder folder;
    Recordingdriver driver(folder.path());
    TOptions options;
    options.treedir = "/trees";
    const Tbatchoutcome outcome =
        runbatch({"I;1;200;1;T;T;4;R;1;N;", "", "   ", "N;0;S;5;"}, kSetting, options, driver);
    ASSERT_TRUE(outcome.status.ok());
    EXPECT_EQ(outcome.runs, 4);
    EXPECT_EQ(outcome.linesdone, 4);
    EXPECT_EQ(driver.record, (Texts{"line of 2", "I1 run 1 #1 half", "I1 run 2 #1 exchanged half", "done 1",
                                    "done 2", "done 3",
                                    "line of 2", "N0 run 3 #5 set0/RUN5.tra set0/RUN5.tes",
                                    "N0 run 4 #5 set0/RUN5.tes set0/RUN5.tra", "done 4"}));
    // The nearest-mean line leaves the tree options of the line before in force.
    TOptions want;
    want.treedir = "/trees";
    want.overfitting = 0.2, want.partitionmerit = 1, want.withratio = true, want.postpruning = true, want.splitno = 4;
    EXPECT_EQ(options, want);
}

TEST(Batchrunner, AnEmptyBatchRunsNothing) {
    TempFolder folder;
    Recordingdriver driver(folder.path());
    TOptions options;
    const Tbatchoutcome outcome = runbatch({}, kSetting, options, driver);
    EXPECT_TRUE(outcome.status.ok());
    EXPECT_EQ(outcome.runs, 0);
    EXPECT_TRUE(driver.record.empty());
    EXPECT_EQ(options, TOptions{});
}

// The good first line always accounts for two runs. A line refused while parsing or as not
// runnable adds none. With failrun 4, run 3 starts and run 4 does not, giving 3; with failstore,
// run 3 starts and storing its split then fails, also giving 3. The last line must not be reached
// in any case.
TEST(Batchrunner, StopsAtTheFailingLineBeforeItsOptionsChange) {
    struct Case {
        std::string second;        // the line after a good one
        std::int32_t failrun;      // a run the driver cannot start
        bool failstore;
        std::string message;
        std::int32_t runs;         // runs started in all
    };
    const Case cases[] = {
        {"I;0;50;0;F;F;9;S;1;", 0, false,
         "Batch line 2: field 6 (split number) is \"9\", not a whole number from 1 to 5", 2},
        {"I;3;50;0;F;F;2;S;1;", 0, false, "Batch line 2: field 1 (data set)", 2},
        {"C;0;50;0;F;F;0.01;0;S;1;", 0, false,
         "Batch line 2: the Cart learner (C) is not available yet, so its line cannot run", 2},
        {"I;0;50;0;F;F;2;S;1-3;", 4, false, "Batch line 2: Error 1001: File not Found", 3},
        {"I;0;50;0;F;F;2;R;2;Y;", 0, true, "Batch line 2: Cannot create file", 3},
    };
    for (const Case& c : cases) {
        TempFolder folder;
        Recordingdriver driver(folder.path());
        driver.failrun = c.failrun;
        driver.failstore = c.failstore;
        TOptions options;
        const Tbatchoutcome outcome = runbatch({"I;1;200;1;T;T;4;R;1;N;", c.second, "N;0;R;1;N;"}, kSetting,
                                               options, driver);
        ASSERT_FALSE(outcome.status.ok()) << c.second;
        EXPECT_EQ(outcome.status.message().substr(0, c.message.size()), c.message) << outcome.status.message();
        EXPECT_EQ(outcome.runs, c.runs) << c.second;
        EXPECT_EQ(outcome.linesdone, 1) << c.second;
        // A refused line changes no option; a line whose run failed has set its own.
        TOptions want;
        // These two cases fail after the second line was accepted, so its options are already in
        // force; in the others those of the first line remain.
        if (c.failrun != 0 || c.failstore)
            want.overfitting = 0.05, want.partitionmerit = 0, want.withratio = false, want.postpruning = false,
            want.splitno = 2;
        else
            want.overfitting = 0.2, want.partitionmerit = 1, want.withratio = true, want.postpruning = true,
            want.splitno = 4;
        EXPECT_EQ(options, want) << c.second;
    }
}

// Closing the window stops the batch before its next run, whether it comes
// between two runs or while a run waits for its slot; neither is a failure.
TEST(Batchrunner, AStopRequestEndsTheBatchBeforeItsNextRun) {
    struct Case {
        std::int32_t stopafter;
        std::int32_t stopduring;
        std::int32_t runs;
    };
    // The first line has two runs. The request comes after run 3, inside the second line; after
    // run 2, just as the first line ends; and while run 3 waits, so that run does not count and 2
    // remain.
    for (const Case& c : {Case{3, 0, 3}, Case{2, 0, 2}, Case{0, 3, 2}}) {
        TempFolder folder;
        Recordingdriver driver(folder.path());
        driver.stopafter = c.stopafter;
        driver.stopduring = c.stopduring;
        TOptions options;
        const Tbatchoutcome outcome = runbatch({"I;1;200;1;T;T;4;R;1;N;", "N;0;S;1-3;"}, kSetting, options, driver);
        EXPECT_TRUE(outcome.status.ok()) << outcome.status.message();
        EXPECT_TRUE(outcome.stopped);
        EXPECT_EQ(outcome.runs, c.runs);
        EXPECT_EQ(outcome.linesdone, 1);   // the first line ends whole, the second is left
        EXPECT_EQ(std::count_if(driver.record.begin(), driver.record.end(),
                                [](const std::string& r) { return r.find(" run ") != std::string::npos; }),
                  c.runs);
    }
    // Without a request the same batch runs whole.
    TempFolder folder;
    Recordingdriver driver(folder.path());
    TOptions options;
    const Tbatchoutcome whole = runbatch({"I;1;200;1;T;T;4;R;1;N;", "N;0;S;1-3;"}, kSetting, options, driver);
    EXPECT_FALSE(whole.stopped);
    EXPECT_EQ(whole.runs, 8);
}

// The file name is built from the number and not from the text, so " 007" leads to RUN7. Position
// k counts from 0: the run number is 11 + k and the split is 7 + k / 2, rounded down. Position 0
// is split 7 as stored, and position 3 is run 14 on split 8 with its files exchanged.
TEST(Batchrunner, PlanNamesSplitFilesFromTheParsedNumber) {
    Tbatchline line;
    ASSERT_TRUE(parsebatchline("N;0;S; 007 - 8;", TOptions{}, 1, line).ok());
    EXPECT_EQ(batchruncount(line), 4);
    const Tbatchrun first = batchrun(line, "/data/iris", 0, 11);
    EXPECT_EQ(first.runno, 11);
    EXPECT_EQ(first.iteration, 7);
    EXPECT_EQ(first.trainfile, std::filesystem::path("/data/iris/RUN7.tra"));
    EXPECT_EQ(first.testfile, std::filesystem::path("/data/iris/RUN7.tes"));
    const Tbatchrun last = batchrun(line, "/data/iris", 3, 11);
    EXPECT_EQ(last.runno, 14);
    EXPECT_EQ(last.iteration, 8);
    EXPECT_EQ(last.trainfile, std::filesystem::path("/data/iris/RUN8.tes"));
    EXPECT_EQ(last.testfile, std::filesystem::path("/data/iris/RUN8.tra"));
}

// The line goes in unchanged behind the two numbers, including its own semicolons and the closing
// one.
TEST(Batchrunner, JobMessageCarriesTheLineAsItStands) {
    EXPECT_EQ(jobmessage(3, 2, "I;0;50;0;F;F;1;S;1-5;"), "@;3;2;I;0;50;0;F;F;1;S;1-5;");
}

}  // namespace
}  // namespace varno
