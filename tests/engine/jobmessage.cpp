/*
 * Checks how a job message, "@;run;split;batch line", becomes a Tjob and then the Tbatchrun that
 * names its files. parsejobmessage takes the options in force and the number of data sets, since a
 * line may leave options unset and its data set index has to be in range. jobrun then picks the
 * training and test files from the run and split numbers. Refused messages are checked for the
 * reason they give and for leaving the caller's job alone.
 */
#include "workbench/engine/jobmessage.h"

#include <gtest/gtest.h>

#include <string>

namespace varno {
namespace {

// Data set indexes 0 to 2 are in range: the line "N;2;S;4;" is taken, while index 3 is refused.
constexpr std::int32_t kDatasets = 3;

// Each value differs from what the "I" line below sets, so an option the parser failed to
// overwrite, or overwrote without cause, shows up.
TOptions current() {
    TOptions o;
    o.overfitting = 0.321;
    o.partitionmerit = 2;
    o.withratio = true;
    o.postpruning = true;
    o.splitno = 4;
    return o;
}

TEST(Jobmessage, ParsesTheRunTheSplitAndTheLineAsItStands) {
    const std::string text = "@;3;2;I;0;50;0;F;F;1;S;1-5;";
    ASSERT_TRUE(isjobmessage(text));
    Tjob job;
    ASSERT_TRUE(parsejobmessage(text, current(), kDatasets, job)) << text;
    EXPECT_EQ(job.runno, 3);
    EXPECT_EQ(job.split, 2);
    EXPECT_EQ(job.line.text, "I;0;50;0;F;F;1;S;1-5;");
    EXPECT_EQ(job.line.letter, 'I');
    EXPECT_EQ(job.line.datasetindex, 0);
    // The field counts thousandths: 50 gives 0.05, in place of the 0.321 in force.
    EXPECT_DOUBLE_EQ(job.line.options.overfitting, 0.05);
    EXPECT_EQ(job.line.options.partitionmerit, 0);
    EXPECT_FALSE(job.line.options.withratio);
    EXPECT_FALSE(job.line.options.postpruning);
    EXPECT_EQ(job.line.options.splitno, 1);
    EXPECT_EQ(job.message(), text);

    // A nearest-mean line carries no tree options: those in force stay.
    ASSERT_TRUE(parsejobmessage("@;8;4;N;2;S;4;", current(), kDatasets, job));
    EXPECT_EQ(job.line.letter, 'N');
    EXPECT_EQ(job.line.datasetindex, 2);
    EXPECT_EQ(job.line.options, current());

    // The first field has to be exactly "@": a result starts with a digit, and "@@" does not pass
    // either.
    EXPECT_FALSE(isjobmessage("1;2;3;2;45/50;0.27;7/4"));
    EXPECT_FALSE(isjobmessage("@@;1;"));
    EXPECT_FALSE(isjobmessage(""));
}

TEST(Jobmessage, OddRunsTrainOnTheTrainingHalfEvenRunsOnTheTestHalf) {
    const std::filesystem::path folder = "/data/iris";
    Tjob job;
    ASSERT_TRUE(parsejobmessage("@;3;2;I;0;50;0;F;F;1;S;1-5;", current(), kDatasets, job));
    Tbatchrun run = jobrun(job, folder);
    EXPECT_EQ(run.runno, 3);
    EXPECT_EQ(run.iteration, 2);
    EXPECT_EQ(run.source, Tbatchsource::storedsplit);
    EXPECT_EQ(run.trainfile, folder / "RUN2.tra");
    EXPECT_EQ(run.testfile, folder / "RUN2.tes");

    // The file names come from the number, not from the field's text.
    ASSERT_TRUE(parsejobmessage("@;4; 02;I;0;50;0;F;F;1;S;1-5;", current(), kDatasets, job));
    run = jobrun(job, folder);
    // Run 4 shares split 2 with run 3 but swaps the files, so each half trains once and tests
    // once.
    EXPECT_EQ(run.trainfile, folder / "RUN2.tes");
    EXPECT_EQ(run.testfile, folder / "RUN2.tra");
}

TEST(Jobmessage, RefusesEveryWrongFieldAndKeepsTheJob) {
    struct Case {
        std::string text;
        std::string why;
    };
    // Field numbers in the reasons restart at the batch line. The run number is field 1 of the
    // message, but in "@;1;2;I;3;..." the refused 3 is called field 1 (data set), counted from the
    // learner letter as field 0.
    const Case cases[] = {
        {"", "a run number, a split number and a batch line"},
        {"@", "a run number, a split number and a batch line"},
        {"@;1;2", "a run number, a split number and a batch line"},
        {"#;1;2;I;0;50;0;F;F;1;S;1-5;", "field 0"},
        {"@;0;2;I;0;50;0;F;F;1;S;1-5;", "field 1 (run number) is \"0\""},
        {"@;-1;2;I;0;50;0;F;F;1;S;1-5;", "field 1 (run number)"},
        {"@;2147483648;2;I;0;50;0;F;F;1;S;1-5;", "field 1 (run number)"},
        {"@;1x;2;I;0;50;0;F;F;1;S;1-5;", "field 1 (run number)"},
        {"@;1;0;I;0;50;0;F;F;1;S;1-5;", "field 2 (split number)"},
        {"@;1;../../x;I;0;50;0;F;F;1;S;1-5;", "field 2 (split number)"},
        {"@;1;2;X;0;50;0;F;F;1;S;1-5;", "field 0 (learner)"},
        {"@;1;2;i;0;50;0;F;F;1;S;1-5;", "field 0 (learner)"},
        {"@;1;2;I;3;50;0;F;F;1;S;1-5;", "field 1 (data set)"},
        {"@;1;2;I;-1;50;0;F;F;1;S;1-5;", "field 1 (data set)"},
        {"@;1;2;I;0;1001;0;F;F;1;S;1-5;", "field 2 (overfitting criterion)"},
        {"@;1;2;I;0;50;3;F;F;1;S;1-5;", "field 3 (partition merit)"},
        {"@;1;2;I;0;50;0;F;F;9;S;1-5;", "field 6 (split number)"},
        {"@;1;2;C;0;50;0;F;F;x;0;S;1-5;", "field 6 (epsilon)"},
        {"@;1;2;C;0;50;0;F;F;-1;0;S;1-5;", "field 6 (epsilon) is \"-1\", not a number from 0 up"},
        {"@;1;2;M;0;50;0;F;F;3;10;S;1-5;", "field 6 (population size) is \"3\", not a whole number from 4 to 120"},
        {"@;1;2;M;0;50;0;F;F;20;501;S;1-5;", "field 7 (run size) is \"501\", not a whole number from 1 to 500"},
        {"@;1;2;I;0;50;0;F;F;1;", "field 7 (run mode) is missing"},
        {"@;1;2;I;0;50;0;F;F;1;S;", "field 8 (split range) is missing"},
        {"@;1;2;I;0;50;0;F;F;1;S;1-5;X;", "one too many"},
        {"@;1;1;I;0;50;0;F;F;1;R;3;N;", "random splits"},
        {"@;1;6;I;0;50;0;F;F;1;S;1-5;", "split 6 lies outside the line's range 1-5"},
    };
    for (const Case& c : cases) {
        Tjob job;
        // A marker no case's text contains: if a refused parse wrote its run number into the job,
        // 77 would be gone.
        job.runno = 77;
        const Status s = parsejobmessage(c.text, current(), kDatasets, job);
        ASSERT_FALSE(s) << c.text;
        EXPECT_NE(s.message().find(c.why), std::string::npos) << c.text << ": " << s.message();
        EXPECT_EQ(job.runno, 77) << c.text;
    }
}

}  // namespace
}  // namespace varno
