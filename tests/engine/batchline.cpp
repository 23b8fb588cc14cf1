/*
 * Checks how one semicolon-separated batch line becomes a Tbatchline: a learner letter, a data set
 * index, option values and a run mode with its own fields. parsebatchline starts from the options
 * in force and overwrites those the line carries, so the tests compare the whole option set with
 * current() plus the expected changes. A line that fails is reported by field number and name and
 * leaves the output untouched. Being well formed is separate from being able to run, which
 * runnable decides afterwards from a list of learner letters.
 */
#include "workbench/engine/batchline.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/numbertext.h"

namespace varno {
namespace {

// Option values unlike every default and every value a case sets, so a
// value the line does not carry shows as unchanged.
TOptions current() {
    TOptions o;
    o.overfitting = 0.123;
    o.prunepercentage = 7;
    o.postpruning = true;
    o.splitno = 3;
    o.partitionmerit = 2;
    o.withratio = true;
    o.treedir = "/trees";
    o.epsilon = 9.5;
    o.featureselection = 1;
    o.geneticpopulation = 33;
    o.geneticrunsize = 44;
    o.forestsize = 5;
    o.multigeneticpopulation = 55;
    o.multigeneticrunsize = 66;
    o.ldaclassselection = 2;
    o.pcaalways = true;
    o.neuralclassselection = 1;
    o.neurallayered = 1;
    o.neuralrunsize = 77;
    o.learningrate = 0.9;
    return o;
}

// Valid data set indexes run from 0 to one less than this, so 4 parses and 5 is refused.
constexpr std::int32_t kDatasets = 5;

// What a line should parse to, apart from its options. Random lines fill repetitions and
// savesplits, stored ones firstsplit and lastsplit; the pair that does not belong to the mode
// keeps its zeros and is not compared.
struct Wanted {
    char letter;
    std::int32_t datasetindex;
    Trunmode mode;
    std::int32_t repetitions = 0;
    bool savesplits = false;
    std::int32_t firstsplit = 0;
    std::int32_t lastsplit = 0;
};

// The overfitting field is given in thousandths: 50 becomes 0.05, 49 becomes 0.049 and 1000
// becomes 1.0. A split range may be a single number, so "7" gives 7 to 7, and the last semicolon
// may be left out. Blanks around numbers are ignored, as "N; 1 ;S; 2 - 3 ;" shows.
TEST(Batchline, ParsesEveryLearnerAndRunMode) {
    struct Case {
        std::string text;
        Wanted want;
        std::function<void(TOptions&)> options;   // what the line changes
    };
    const Case cases[] = {
        {"I;0;50;0;F;F;1;S;1-5;", {'I', 0, Trunmode::stored, 0, false, 1, 5},
         [](TOptions& o) {
             o.overfitting = 0.05, o.partitionmerit = 0, o.withratio = false, o.postpruning = false, o.splitno = 1;
         }},
        {"I;4;1000;1;T;T;5;R;3;Y;", {'I', 4, Trunmode::random, 3, true},
         [](TOptions& o) {
             o.overfitting = 1.0, o.partitionmerit = 1, o.withratio = true, o.postpruning = true, o.splitno = 5;
         }},
        {"C;1;0;2;F;T;0,01;0;R;100;N;", {'C', 1, Trunmode::random, 100, false},
         [](TOptions& o) {
             o.overfitting = 0.0, o.partitionmerit = 2, o.withratio = false, o.postpruning = true;
             o.epsilon = 0.01, o.featureselection = 0;
         }},
        {"G;2;49;0;F;F;4;500;10;S;2-4;", {'G', 2, Trunmode::stored, 0, false, 2, 4},
         [](TOptions& o) {
             o.overfitting = 0.049, o.partitionmerit = 0, o.withratio = false, o.postpruning = false;
             o.geneticpopulation = 4, o.geneticrunsize = 500, o.forestsize = 10;
         }},
        {"M;3;50;1;F;F;120;1;S;7;", {'M', 3, Trunmode::stored, 0, false, 7, 7},
         [](TOptions& o) {
             o.overfitting = 0.05, o.partitionmerit = 1, o.withratio = false, o.postpruning = false;
             o.multigeneticpopulation = 120, o.multigeneticrunsize = 1;
         }},
        {"L;0;50;0;F;F;3;F;R;3;Y;", {'L', 0, Trunmode::random, 3, true},
         [](TOptions& o) {
             o.overfitting = 0.05, o.partitionmerit = 0, o.withratio = false, o.postpruning = false;
             o.ldaclassselection = 3, o.pcaalways = false;
         }},
        {"L;0;50;0;F;F;4;T;S;1-1;", {'L', 0, Trunmode::stored, 0, false, 1, 1},
         [](TOptions& o) {
             o.overfitting = 0.05, o.partitionmerit = 0, o.withratio = false, o.postpruning = false;
             o.ldaclassselection = 4, o.pcaalways = true;
         }},
        {"E;0;50;0;F;F;0;0.3;3;20;S;1-5;", {'E', 0, Trunmode::stored, 0, false, 1, 5},
         [](TOptions& o) {
             o.overfitting = 0.05, o.partitionmerit = 0, o.withratio = false, o.postpruning = false;
             o.neuralclassselection = 0, o.learningrate = 0.3, o.neurallayered = 3, o.neuralrunsize = 20;
         }},
        // The nearest-mean classifier carries no tree options: those in force stay.
        {"N;3;R;1;N;", {'N', 3, Trunmode::random, 1, false}, [](TOptions&) {}},
        {"N;0;S;2-3", {'N', 0, Trunmode::stored, 0, false, 2, 3}, [](TOptions&) {}},
        // Only exact "T", "R" and "Y" count; anything else is False, stored splits, no saving.
        {"I;0;50;0;t;True;1;r;1-2;", {'I', 0, Trunmode::stored, 0, false, 1, 2},
         [](TOptions& o) {
             o.overfitting = 0.05, o.partitionmerit = 0, o.withratio = false, o.postpruning = false, o.splitno = 1;
         }},
        {"N;0;R;2;y;", {'N', 0, Trunmode::random, 2, false}, [](TOptions&) {}},
        {"N; 1 ;S; 2 - 3 ;", {'N', 1, Trunmode::stored, 0, false, 2, 3}, [](TOptions&) {}},
    };
    for (const Case& c : cases) {
        Tbatchline line;
        ASSERT_TRUE(parsebatchline(c.text, current(), kDatasets, line).ok()) << c.text;
        // The expectation starts from the same options the parser was given, so an option the line
        // should not touch but does makes the comparison at the end fail, as does one it should
        // set but misses.
        TOptions want = current();
        c.options(want);
        EXPECT_EQ(line.text, c.text);
        EXPECT_EQ(line.letter, c.want.letter) << c.text;
        EXPECT_EQ(line.datasetindex, c.want.datasetindex) << c.text;
        EXPECT_EQ(line.mode, c.want.mode) << c.text;
        // The fields of the other run mode are left out, so the test does not fix what the parser
        // leaves in them.
        if (c.want.mode == Trunmode::random) {
            EXPECT_EQ(line.repetitions, c.want.repetitions) << c.text;
            EXPECT_EQ(line.savesplits, c.want.savesplits) << c.text;
        } else {
            EXPECT_EQ(line.firstsplit, c.want.firstsplit) << c.text;
            EXPECT_EQ(line.lastsplit, c.want.lastsplit) << c.text;
        }
        EXPECT_EQ(line.options, want) << c.text;
    }
}

// Fields count from 0, the learner letter being field 0. A closing semicolon ends the field before
// it and opens no new one, so "I;0;50;0;F;F;1;" is missing field 7, while two semicolons in a row
// enclose an empty field that is present and quoted as "". The same number can name different
// fields: field 6 is the split number for I, epsilon for C and the population size for G and M.
TEST(Batchline, NamesTheWrongFieldAndKeepsTheLine) {
    struct Case {
        std::string text;
        std::string message;
    };
    const Case cases[] = {
        {"", "field 0 (learner) is missing"},
        {"X;0;S;1-5;", "field 0 (learner) is \"X\", not one of I, N, C, G, M, L, E"},
        {"i;0;S;1-5;", "field 0 (learner) is \"i\""},
        {"IN;0;S;1-5;", "field 0 (learner) is \"IN\""},
        {"I", "field 1 (data set) is missing"},
        {"I;5;50;0;F;F;1;S;1-5;", "field 1 (data set) is \"5\", not a whole number from 0 to 4"},
        {"I;-1;50;0;F;F;1;S;1-5;", "field 1 (data set)"},
        {"I;x;50;0;F;F;1;S;1-5;", "field 1 (data set)"},
        {"I;0;1001;0;F;F;1;S;1-5;", "field 2 (overfitting criterion) is \"1001\", not a whole number from 0 to 1000"},
        {"I;0;0.5;0;F;F;1;S;1-5;", "field 2 (overfitting criterion)"},
        {"I;0;50;3;F;F;1;S;1-5;", "field 3 (partition merit) is \"3\", not a whole number from 0 to 2"},
        {"I;0;50;0;F", "field 5 (post-pruning) is missing"},
        {"I;0;50;0;F;F;6;S;1-5;", "field 6 (split number) is \"6\", not a whole number from 1 to 5"},
        {"I;0;50;0;F;F;0;S;1-5;", "field 6 (split number)"},
        {"I;0;50;0;F;F;1x;S;1-5;", "field 6 (split number) is \"1x\""},
        {"C;0;50;0;F;F;abc;0;S;1-5;", "field 6 (epsilon) is \"abc\", not a number"},
        {"C;0;50;0;F;F;-0.01;0;S;1-5;", "field 6 (epsilon) is \"-0.01\", not a number from 0 up"},
        {"C;0;50;0;F;F;0.1;2;S;1-5;", "field 7 (feature selection)"},
        {"G;0;50;0;F;F;3;10;0;S;1;", "field 6 (population size) is \"3\", not a whole number from 4 to 120"},
        {"G;0;50;0;F;F;20;501;0;S;1;", "field 7 (run size) is \"501\", not a whole number from 1 to 500"},
        {"G;0;50;0;F;F;20;10;11;S;1;", "field 8 (forest size) is \"11\", not a whole number from 0 to 10"},
        {"M;0;50;0;F;F;121;10;S;1;", "field 6 (population size)"},
        {"M;0;50;0;F;F;20;0;S;1;", "field 7 (run size)"},
        {"L;0;50;0;F;F;5;T;S;1;", "field 6 (class selection) is \"5\", not a whole number from 0 to 4"},
        {"L;0;50;0;F;F;-1;T;S;1;", "field 6 (class selection)"},
        {"E;0;50;0;F;F;0;;1;20;S;1;", "field 7 (learning rate) is \"\", not a number"},
        {"E;0;50;0;F;F;0;0.3;4;20;S;1;", "field 8 (layered) is \"4\", not a whole number from 0 to 3"},
        {"E;0;50;0;F;F;0;0.3;1;0;S;1;", "field 9 (run size) is \"0\", not a whole number from 1 to 500"},
        {"I;0;50;0;F;F;1;", "field 7 (run mode) is missing"},
        {"I;0;50;0;F;F;1;R;0;N;", "field 8 (repetitions) is \"0\", not a whole number from 1 to 100"},
        {"I;0;50;0;F;F;1;R;101;N;", "field 8 (repetitions)"},
        {"I;0;50;0;F;F;1;R;3;", "field 9 (save splits) is missing"},
        {"I;0;50;0;F;F;1;S;", "field 8 (split range) is missing"},
        {"I;0;50;0;F;F;1;S;5-2;", "field 8 (split range) is \"5-2\", not a range a-b of split numbers with 1 <= a <= b"},
        {"I;0;50;0;F;F;1;S;0-2;", "field 8 (split range)"},
        {"I;0;50;0;F;F;1;S;1-2-3;", "field 8 (split range)"},
        {"I;0;50;0;F;F;1;S;-3;", "field 8 (split range)"},
        {"I;0;50;0;F;F;1;S;../x;", "field 8 (split range)"},
        {"I;0;50;0;F;F;1;S;1-5;extra;", "field 9 is one too many: a line of the learner I with this run mode ends with field 8"},
        {"N;0;R;2;Y;N;", "field 5 is one too many"},
        // Tree fields on a nearest-mean line: "50" is read as the run mode, so "0" is the range.
        {"N;0;50;0;F;F;S;1-5;", "field 3 (split range) is \"0\""},
    };
    for (const Case& c : cases) {
        Tbatchline line;
        // Values other than the defaults, so that a parser which reset the line before failing
        // would be caught as well as one which filled in the fields before the bad one.
        line.text = "kept";
        line.letter = 'G';
        const Tbatchline before = line;
        const Status status = parsebatchline(c.text, current(), kDatasets, line);
        ASSERT_FALSE(status.ok()) << c.text;
        // Searching for a part lets some cases give the full wording with its limits and others
        // just the field that is blamed.
        EXPECT_NE(status.message().find(c.message), std::string::npos) << c.text << " -> " << status.message();
        EXPECT_EQ(line, before) << c.text;
    }
}

// With no data sets there is no valid index, so even 0 is refused, and the message still blames
// the data set field.
TEST(Batchline, RefusesEveryDatasetOfAnEmptyCatalogue) {
    Tbatchline line;
    const Status status = parsebatchline("N;0;S;1;", current(), 0, line);
    ASSERT_FALSE(status.ok());
    EXPECT_NE(status.message().find("field 1 (data set)"), std::string::npos);
}

TEST(Batchline, RealsReadWithEitherSeparatorWhateverTheLocale) {
    for (char separator : {'.', ','}) {
        setdecimalseparator(separator);
        Tbatchline line;
        ASSERT_TRUE(parsebatchline("C;0;50;0;F;F;0,25;1;S;1;", current(), kDatasets, line).ok());
        EXPECT_EQ(line.options.epsilon, 0.25);
        ASSERT_TRUE(parsebatchline("E;0;50;0;F;F;0;1.5E-2;0;10;S;1;", current(), kDatasets, line).ok());
        EXPECT_EQ(line.options.learningrate, 0.015);
    }
    setdecimalseparator('.');
}

TEST(Batchline, RunModeFieldOfEachLearner) {
    const std::pair<char, int> cases[] = {{'I', 7}, {'N', 2}, {'C', 8}, {'G', 9},
                                          {'M', 8}, {'L', 8}, {'E', 10}, {'X', -1}, {'i', -1}};
    for (const auto& [letter, field] : cases) EXPECT_EQ(runmodefield(letter), field) << letter;
}

// Parsing accepts a Cart line although the learner may not be available. The same parsed line is
// refused for "IN" and accepted for "INC", so the answer rests on the list passed in and not on
// the line alone.
TEST(Batchline, OnlyRunnableLearnersRun) {
    Tbatchline line;
    ASSERT_TRUE(parsebatchline("C;0;50;0;F;F;0.01;0;S;1-5;", current(), kDatasets, line).ok());
    const Status refused = runnable(line, "IN");
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.message(), "the Cart learner (C) is not available yet, so its line cannot run");
    EXPECT_TRUE(runnable(line, "INC").ok());
}

}  // namespace
}  // namespace varno
