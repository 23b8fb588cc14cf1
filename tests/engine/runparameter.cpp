/*
 * Turns a wizard's answers into a semicolon-separated batch line and walks the wizard's pages
 * forward and back, checking both against fixed tables. The line tests start from one set of
 * default answers, compare the text exactly and mostly feed it back through the batch parser, so
 * writer and reader must agree on the order of fields. The page tests depend on the method letter
 * and on the mode, which picks page 10 or page 11 as the last one.
 */
#include "workbench/engine/runparameter.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "platform/numbertext.h"
#include "workbench/engine/batchline.h"
#include "workbench/engine/learnertable.h"

namespace varno {
namespace {

// The answers the wizard's pages give with every control at its form
// default, the lists chosen at their first item.
TRunparameter defaults(char method) {
    TRunparameter a;
    a.method = method;
    a.dataset = 0;
    a.overfitting = 50;
    a.splitno = 1;
    a.epsilon = 0.01;
    a.populationsize = 20;
    // This value surfaces as the 20 before S in the 'E' line and as the 10 that follows the
    // population size in the 'G' and 'M' lines.
    a.runsize = method == 'E' ? 20 : 10;
    a.learningrate = 0.3;
    a.pcaalways = true;
    a.selected = true;
    a.runcount = 1;
    a.between = "1-5";
    return a;
}

TEST(Wizardline, everylearnersdefaultline) {
    setdecimalseparator('.');
    const std::pair<char, const char*> cases[] = {
        {'I', "I;0;50;0;F;F;1;S;1-5;"},
        {'N', "N;0;S;1-5;"},
        {'C', "C;0;50;0;F;F;0.01;0;S;1-5;"},
        {'G', "G;0;50;0;F;F;20;10;0;S;1-5;"},
        {'M', "M;0;50;0;F;F;20;10;S;1-5;"},
        {'L', "L;0;50;0;F;F;0;T;S;1-5;"},
        {'E', "E;0;50;0;F;F;0;0.3;0;20;S;1-5;"},
    };
    for (const auto& [letter, expected] : cases) {
        const std::string line = wizardbatchline(defaults(letter));
        // The comparison is of the whole text, so a swapped, missing or extra field fails even
        // where the parser would still accept the line.
        EXPECT_EQ(line, expected) << letter;
        // The runner reads every field back; its run-mode field stands where the learner's lines keep it.
        Tbatchline parsed;
        ASSERT_TRUE(parsebatchline(line, TOptions{}, 1, parsed)) << line;
        EXPECT_EQ(parsed.letter, letter);
        EXPECT_EQ(parsed.mode, Trunmode::stored);
        EXPECT_EQ(parsed.firstsplit, 1);
        EXPECT_EQ(parsed.lastsplit, 5);
    }
}

// Nearly every answer differs from its default here, so a field that is dropped or read from a
// neighbour's place shows up. With selected false the tail becomes R, the run count and the save
// flag instead of S and the range.
TEST(Wizardline, fieldsreachtheoptionstheystandfor) {
    // With a comma as separator the learning rate is written as 0,125 and must be read back as
    // 0.125; the fields themselves stay apart by semicolons.
    setdecimalseparator(',');
    TRunparameter a = defaults('E');
    a.dataset = 2;
    a.overfitting = 7;
    a.partitionmerit = 2;
    a.withratio = true;
    a.postpruning = true;
    a.classselection = 3;
    a.learningrate = 0.125;
    a.layered = 3;
    a.runsize = 42;
    a.selected = false;
    a.runcount = 4;
    a.savefile = true;
    const std::string line = wizardbatchline(a);
    EXPECT_EQ(line, "E;2;7;2;T;T;3;0,125;3;42;R;4;Y;");
    Tbatchline parsed;
    ASSERT_TRUE(parsebatchline(line, TOptions{}, 3, parsed)) << line;
    EXPECT_EQ(parsed.datasetindex, 2);
    // The line carries the overfitting answer in thousandths: 7 comes back as 0.007.
    EXPECT_DOUBLE_EQ(parsed.options.overfitting, 0.007);
    EXPECT_EQ(parsed.options.partitionmerit, 2);
    EXPECT_TRUE(parsed.options.withratio);
    EXPECT_TRUE(parsed.options.postpruning);
    EXPECT_EQ(parsed.options.neuralclassselection, 3);
    EXPECT_EQ(parsed.options.learningrate, 0.125);
    EXPECT_EQ(parsed.options.neurallayered, 3);
    EXPECT_EQ(parsed.options.neuralrunsize, 42);
    EXPECT_EQ(parsed.mode, Trunmode::random);
    EXPECT_EQ(parsed.repetitions, 4);
    EXPECT_TRUE(parsed.savesplits);
    // The separator outlives the test, so the point is put back for whatever runs next.
    setdecimalseparator('.');
}

TEST(Wizardline, ldarandomwithsavedsplits) {
    TRunparameter a = defaults('L');
    a.classselection = 3;
    a.pcaalways = false;
    a.selected = false;
    a.runcount = 3;
    a.savefile = true;
    EXPECT_EQ(wizardbatchline(a), "L;0;50;0;F;F;3;F;R;3;Y;");
}

// A method that is no learner's letter, the null character included, gives an empty line rather
// than a partial one.
TEST(Wizardline, noletternoline) {
    TRunparameter a = defaults('I');
    a.method = 'X';
    EXPECT_EQ(wizardbatchline(a), "");
    a.method = 0;
    EXPECT_EQ(wizardbatchline(a), "");
}

TEST(Wizardmethods, everylearneronceinsortedorder) {
    std::set<char> letters;
    for (std::size_t i = 0; i < wizardmethods.size(); ++i) {
        letters.insert(wizardmethods[i].letter);
        // The letter is a single char with no terminator, so the view is given its length of 1.
        EXPECT_GE(learnernumber(std::string_view(&wizardmethods[i].letter, 1)), 1);
        if (i > 0) {
            // The strict comparison rules out two equal names as well as a wrong order.
            EXPECT_LT(wizardmethods[i - 1].name, wizardmethods[i].name);
        }
    }
    // The set holds a repeated letter once, so a repeat in place of another learner leaves it too
    // small.
    EXPECT_EQ(letters.size(), learnerletters.size());
}

// The way through the pages, as pages shown in turn by Next.
std::vector<int> nextpath(const TRunparameter& a) {
    // The walk starts at page 1 and ends when nextpage gives 0, which is not stored. It relies on
    // nextpage never leading in a circle.
    std::vector<int> pages{1};
    while (int next = nextpage(pages.back(), a)) pages.push_back(next);
    return pages;
}

TEST(Wizardpages, nextleadsthroughthelearnerspages) {
    TRunparameter a;
    a.mode = Twizardmode::batchline;
    // Each learner passes through the shared page 3 and then one page of its own, except 'N',
    // which goes from page 2 straight to the last page.
    const std::pair<char, std::vector<int>> batch[] = {
        {'I', {1, 2, 3, 4, 10}}, {'C', {1, 2, 3, 5, 10}}, {'G', {1, 2, 3, 6, 10}}, {'M', {1, 2, 3, 7, 10}},
        {'E', {1, 2, 3, 8, 10}}, {'L', {1, 2, 3, 9, 10}}, {'N', {1, 2, 10}}};
    for (const auto& [letter, path] : batch) {
        a.method = letter;
        EXPECT_EQ(nextpath(a), path) << letter;
    }
    a.mode = Twizardmode::resultscolumn;
    const std::pair<char, std::vector<int>> results[] = {{'I', {1, 3, 4, 11}}, {'L', {1, 3, 9, 11}}, {'N', {1, 11}}};
    for (const auto& [letter, path] : results) {
        a.method = letter;
        EXPECT_EQ(nextpath(a), path) << letter;
    }
}

TEST(Wizardpages, backrules) {
    TRunparameter a;
    a.method = 'G';
    a.mode = Twizardmode::batchline;
    EXPECT_EQ(backpage(1, a), 0);
    EXPECT_EQ(backpage(2, a), 1);
    EXPECT_EQ(backpage(3, a), 2);
    // These pages lead back to page 3 whatever the method is; it stays 'G' throughout the loop.
    for (int page = 4; page <= 9; ++page) EXPECT_EQ(backpage(page, a), 3) << page;
    EXPECT_EQ(backpage(10, a), 6);
    a.mode = Twizardmode::resultscolumn;
    EXPECT_EQ(backpage(3, a), 1);
    EXPECT_EQ(backpage(11, a), 6);
    const std::pair<char, int> methodpages[] = {{'C', 5}, {'E', 8}, {'G', 6}, {'I', 4}, {'L', 9}, {'M', 7}, {'N', 0}};
    for (const auto& [letter, page] : methodpages) {
        a.method = letter;
        EXPECT_EQ(backpage(11, a), page) << letter;
        a.mode = Twizardmode::batchline;
        EXPECT_EQ(backpage(10, a), page) << letter;
        // The mode is set back so that the next letter's check of page 11 again runs in the
        // results mode.
        a.mode = Twizardmode::resultscolumn;
    }
}

}  // namespace
}  // namespace varno
