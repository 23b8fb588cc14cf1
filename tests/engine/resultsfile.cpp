/*
 * Reads lines of stored results, keeps those whose settings equal the given answers, and turns the
 * chosen figure of each into a value per run. matchrunparameter compares the settings,
 * readresultsline adds the value, and readresultsfile applies this to a whole file, collecting
 * reasons for the lines it skips. The values by run then go to rowstatistics for mean and
 * variance, and Tresultstable lines up columns of them by dataset name. The number 150 passed
 * along is the size of the dataset, of which half is tested.
 */
#include "workbench/engine/resultsfile.h"

#include <gtest/gtest.h>

#include "platform/numbertext.h"
#include "platform/textkit.h"
#include "tests/support/tempfolder.h"
#include "workbench/engine/resultstable.h"

namespace varno {
namespace {

// Method I, post-pruning, criterion 0, split number 2, With Ratio.
TRunparameter idtreeanswers() {
    TRunparameter a;
    a.method = 'I';
    a.postpruning = true;
    a.partitionmerit = 0;
    a.splitno = 2;
    a.withratio = true;
    return a;
}

struct Matchcase {
    const char* what;
    TRunparameter answers;
    const char* line;
    bool matches;
};

// The answers come in by value, so a change touches this copy alone. A plain function pointer is
// enough because the lambdas capture nothing.
TRunparameter with(TRunparameter a, void (*change)(TRunparameter&)) {
    change(a);
    return a;
}

TEST(Resultsline, matchertable) {
    TRunparameter cart;
    cart.method = 'C';
    cart.epsilon = 0.01;
    cart.featureselection = 1;
    TRunparameter genetic;
    genetic.method = 'G';
    genetic.populationsize = 20;
    genetic.runsize = 10;
    genetic.forestsize = 3;
    TRunparameter multi;
    multi.method = 'M';
    multi.populationsize = 20;
    multi.runsize = 10;
    TRunparameter neural;
    neural.method = 'E';
    neural.classselection = 2;
    neural.learningrate = 0.3;
    neural.layered = 1;
    neural.runsize = 20;
    TRunparameter lda;
    lda.method = 'L';
    lda.classselection = 3;
    // Fields 0 to 2 are run number, post-pruning and partition merit, and field 4 is With Ratio.
    // Field 3 is the learner's first own setting and the rest start at field 5, so E has its class
    // selection in 3 and its learning rate, layering and run size in 5 to 7. Four result figures
    // follow. In field 4 just 1 means With Ratio, so a 2 matches answers without it.
    const Matchcase cases[] = {
        {"the Part's line", idtreeanswers(), "3;1;0;2;1;45;7;4;12;", true},
        {"pre-pruning answered", with(idtreeanswers(), [](TRunparameter& a) { a.postpruning = false; }),
         "3;1;0;2;1;45;7;4;12;", false},
        {"no With Ratio answered", with(idtreeanswers(), [](TRunparameter& a) { a.withratio = false; }),
         "3;1;0;2;1;45;7;4;12;", false},
        {"field 4 neither 0 nor 1", with(idtreeanswers(), [](TRunparameter& a) { a.withratio = false; }),
         "3;1;0;2;2;45;7;4;12;", true},
        {"a pre-pruned line", idtreeanswers(), "3;0;0;2;1;45;7;4;12;", false},
        {"another criterion", idtreeanswers(), "3;1;1;2;1;45;7;4;12;", false},
        {"another split number", idtreeanswers(), "3;1;0;3;1;45;7;4;12;", false},
        {"Cart", cart, "1;0;0;0.01;0;1;45;7;4;12;", true},
        {"Cart, the epsilon with a comma", cart, "1;0;0;0,01;0;1;45;7;4;12;", true},
        {"Cart, another epsilon", cart, "1;0;0;0.02;0;1;45;7;4;12;", false},
        {"Cart, another feature selection", cart, "1;0;0;0.01;0;0;45;7;4;12;", false},
        {"GeneticID3", genetic, "1;0;0;20;0;10;3;45;7;4;12;", true},
        {"GeneticID3, another forest", genetic, "1;0;0;20;0;10;0;45;7;4;12;", false},
        {"MultiGenetic", multi, "1;0;0;20;0;10;45;7;4;12;", true},
        {"MultiGenetic, another run size", multi, "1;0;0;20;0;11;45;7;4;12;", false},
        {"Multineural", neural, "1;0;0;2;0;0.3;1;20;45;7;4;12;", true},
        {"Multineural, another layering", neural, "1;0;0;2;0;0.3;2;20;45;7;4;12;", false},
        {"Multineural, another run size", neural, "1;0;0;2;0;0.3;1;21;45;7;4;12;", false},
        {"LDA", lda, "1;0;0;3;0;45;7;4;12;", true},
        {"LDA, another class selection", lda, "1;0;0;2;0;45;7;4;12;", false},
    };
    for (const Matchcase& c : cases) {
        // Starts as the opposite of what is expected, so a call that succeeds without setting it
        // fails the check.
        bool matches = !c.matches;
        ASSERT_TRUE(matchrunparameter(splitfields(c.line), c.answers, matches)) << c.what;
        EXPECT_EQ(matches, c.matches) << c.what;
    }
}

TEST(Resultsline, malformedlinesfailandsaywhy) {
    // A missing field 4 is reported before field 3 is looked at, as the first row shows. The
    // literal with \\x01 is cut in two because a hex escape would take the 9 as a further digit;
    // the message shows the control character in escaped form.
    const std::pair<const char*, const char*> cases[] = {
        {"3;1;0;", "field 4 is missing"},
        {"3;1;x;2;1;45;7;4;12;", "field 2 \"x\" is no whole number"},
        {"3;1;\x01" "9;2;1;45;7;4;12;", "field 2 \"\\x019\" is no whole number"},
        {"3;1;0;2;1;45;7;", "field 8 is missing"},
        {"x;1;0;2;1;45;7;4;12;", "field 0 \"x\" is no whole number"},
        {"0;1;0;2;1;45;7;4;12;", "run number 0 is below 1"},
    };
    for (const auto& [line, why] : cases) {
        TRunparameter a = idtreeanswers();
        a.resultkind = 3;
        bool counted = false;
        Tresultvalue value;
        const Status read = readresultsline(line, a, 150, counted, value);
        ASSERT_FALSE(read) << line;
        EXPECT_EQ(read.message(), why) << line;
    }
}

TEST(Resultsline, valuebyresultkind) {
    // Kind 0 is the accuracy over the tested half: 45 of 150 / 2 = 75 instances is 60 percent.
    // Kinds 1 to 3 give the next three figures unchanged.
    const std::pair<std::int32_t, double> kinds[] = {{0, 60.0}, {1, 7.0}, {2, 4.0}, {3, 12.0}};
    for (const auto& [kind, expected] : kinds) {
        TRunparameter a = idtreeanswers();
        a.resultkind = kind;
        bool counted = false;
        Tresultvalue value;
        ASSERT_TRUE(readresultsline("3;1;0;2;1;45;7;4;12;", a, 150, counted, value));
        EXPECT_TRUE(counted);
        EXPECT_EQ(value.run, 3);
        EXPECT_DOUBLE_EQ(value.value, expected) << kind;
    }
    // The nearest-mean classifier: every line counts, as accuracy whatever the kind.
    TRunparameter n;
    n.method = 'N';
    // Kind 2 would ask for a figure that a two-field line doesn't have. For N it is ignored, and
    // 33 of 75 gives 44 percent.
    n.resultkind = 2;
    bool counted = false;
    Tresultvalue value;
    ASSERT_TRUE(readresultsline("4;33;", n, 150, counted, value));
    EXPECT_TRUE(counted);
    EXPECT_EQ(value.run, 4);
    EXPECT_DOUBLE_EQ(value.value, 44.0);
}

TEST(Resultsfile, pathundertheresultsdirectory) {
    // The last argument chooses between selected.txt and random.txt. Backslashes in the dataset
    // name become folder separators, and a leading one is dropped, since joining an absolute path
    // would replace the results directory.
    EXPECT_EQ(resultsfilepath("/r", "IRIS", 'I', true), std::filesystem::path("/r/IRIS/ID3/selected.txt"));
    EXPECT_EQ(resultsfilepath("/r", "a\\b", 'N', false), std::filesystem::path("/r/a/b/Nearestmean/random.txt"));
    EXPECT_EQ(resultsfilepath("/r", "\\x", 'E', true), std::filesystem::path("/r/x/Multineural/selected.txt"));
}

TEST(Resultsfile, skipsmalformedlinesandkeepsthelastofarun) {
    testing::TempFolder folder;
    const std::filesystem::path file = folder / "selected.txt";
    // Run 2 is first 30 of 75, or 40 percent, and its later line with 60 replaces that by 80. The
    // run 3 line is pre-pruned, so it is left out without a report, as the empty line is. The
    // empty line still counts in the numbering, which makes the short last line number 8.
    testing::writebytes(file,
                        "1;1;0;2;1;45;7;4;12;\r\n"
                        "2;1;0;2;1;30;7;4;12;\r\n"
                        "2;1;0;oops;1;30;7;4;12;\r\n"
                        "\r\n"
                        "2;1;0;2;1;60;7;4;12;\r\n"
                        "3;0;0;2;1;15;7;4;12;\r\n"
                        "12;1;0;2;1;75;7;4;12;\r\n"
                        "4;1;0;2\r\n");
    const Tresultsfile read = readresultsfile(file, idtreeanswers(), 150);
    EXPECT_TRUE(read.found);
    const Truns expected{{1, 60.0}, {2, 80.0}, {12, 100.0}};
    EXPECT_EQ(read.runs, expected);
    ASSERT_EQ(read.skipped.size(), 2u);
    EXPECT_EQ(read.skipped[0], "line 3: field 3 \"oops\" is no whole number");
    EXPECT_EQ(read.skipped[1], "line 8: field 4 is missing");
    EXPECT_FALSE(readresultsfile(folder / "none.txt", idtreeanswers(), 150).found);
}

TEST(Resultstable, statisticsanddisplay) {
    // The variance divides by the count less one: deviations of -5 and 5 give 50 / 1, whose root
    // is the 7.07 shown below. A single value shows a deviation of 0.00, and no values a mean of
    // 0.00.
    const Trowstatistics two = rowstatistics({{1, 80.0}, {2, 90.0}});
    EXPECT_EQ(resultdisplay(two, 0), "85.00");
    EXPECT_DOUBLE_EQ(two.variance, 50.0);
    EXPECT_EQ(resultdisplay(two, 1), "85.00+-7.07");
    EXPECT_EQ(resultdisplay(rowstatistics({{4, 70.0}}), 1), "70.00+-0.00");
    EXPECT_EQ(resultdisplay(rowstatistics({}), 0), "0.00");
    // The mean is rounded to five significant digits before the two decimals are written, so
    // 123456.7 becomes 123460.00.
    EXPECT_EQ(resultdisplay(rowstatistics({{1, 123456.7}}), 0), "123460.00");
    setdecimalseparator(',');
    EXPECT_EQ(resultdisplay(two, 1), "85,00+-7,07");
    // The separator is a setting outside this test and lasts beyond the call, so the point is put
    // back for the tests that run later.
    setdecimalseparator('.');
}

TEST(Resultstable, rowsmatchdatasetsbyname) {
    Tresultstable table;
    EXPECT_EQ(table.addcolumn({{"iris", {{1, 80.0}}}, {"wine", {{1, 60.0}}}}), 0u);
    // WINE falls into the row of wine because names match whatever their case, and the row keeps
    // its first spelling. The new name glass adds a row at the end, where the first column has no
    // cell.
    EXPECT_EQ(table.addcolumn({{"WINE", {{1, 70.0}}}, {"glass", {{1, 50.0}}}}), 1u);
    const std::vector<std::string> rows{"iris", "wine", "glass"};
    EXPECT_EQ(table.rows(), rows);
    EXPECT_DOUBLE_EQ(table.cell(0, 1)->mean, 60.0);
    // cell takes the column first, then the row. A dataset absent from a column gives an empty
    // cell, which differs from a mean of 0.
    EXPECT_FALSE(table.cell(0, 2).has_value());
    EXPECT_FALSE(table.cell(1, 0).has_value());
    EXPECT_DOUBLE_EQ(table.cell(1, 1)->mean, 70.0);
    EXPECT_DOUBLE_EQ(table.cell(1, 2)->mean, 50.0);
    table.clear();
    EXPECT_EQ(table.columncount(), 0u);
    EXPECT_TRUE(table.rows().empty());
}

}  // namespace
}  // namespace varno
