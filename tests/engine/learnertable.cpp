/*
 * Checks the table of learners from several sides: a letter gives a number, the number an index,
 * and the index an entry with run tag, caption and batch fields. Text goes through learnernumber,
 * learnerindex and learnerkind in that order, while byletter goes straight from a character to the
 * entry. The last tests make changed copies with with(), check that the table copied from stays as
 * it was, and build a table from an array whose order of letters matters.
 */
#include "workbench/engine/learnertable.h"

#include <gtest/gtest.h>

#include <array>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace varno {
namespace {

TEST(Learnertable, EachLetterHasItsNumberIndexAndRunTag) {
    struct Case {
        const char* letter;
        int number;
        const char* runtag;
        bool multivariate;
    };
    const Case cases[] = {
        {"I", 1, "-Idtree-", false},    {"N", 2, "-Nearestmean-", false}, {"C", 3, "-Cart-", true},
        {"G", 4, "-Geneticid3-", false}, {"M", 5, "-Multigenetic-", true}, {"L", 6, "-LDA-", true},
        {"E", 7, "-Neural-", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.letter);
        EXPECT_EQ(learnernumber(c.letter), c.number);
        const int index = learnerindex(c.number);
        EXPECT_EQ(index, c.number - 1);
        const Tlearnerkind& kind = learnerkind(index);
        EXPECT_EQ(kind.letter, c.letter[0]);
        EXPECT_EQ(kind.runtag, c.runtag);
        EXPECT_EQ(kind.multivariate, c.multivariate);
    }
}

TEST(Learnertable, OnlyAnExactSingleLetterHasANumber) {
    // The match is exact in case and length, so padding or a second letter gives -1, as the empty
    // text does. learnerindex refuses that -1 in the next test, so an unknown letter can't slip
    // through to an entry.
    for (const char* text : {"i", "n", "", "IN", " I", "X", "I "}) EXPECT_EQ(learnernumber(text), -1) << text;
}

TEST(Learnertable, NumbersAndIndexesOutsideTheTableAreRefused) {
    // Numbers run from 1 to 7 and indexes from 0 to 6, so 0 is a bad number but a good index, and
    // 7 the other way round.
    for (int number : {0, 8, -1}) EXPECT_THROW(learnerindex(number), std::out_of_range);
    for (int index : {-1, 7}) EXPECT_THROW(learnerkind(index), std::out_of_range);
}

TEST(Learnertable, TheBuiltLearnersAreTheRunnableOnes) {
    std::string built;
    for (int index = 0; index < kLearnercount; ++index) {
        const Tlearnerkind& kind = learnerkind(index);
        if (kind.built()) built += kind.letter;
    }
    // The letters are gathered in index order, so runnableletters must give them in table order
    // too, without separators.
    EXPECT_EQ(runnableletters(), built);
    EXPECT_EQ(runnableletters().substr(0, 2), "IN");
}

// Each learner's page caption and the fields of its batch lines, as the
// batch wizard writes them: the tree fields 2 to 5 for all but N, then the
// learner's own, then the run mode.
TEST(Learnertable, EachLetterHasItsCaptionAndBatchFields) {
    struct Case {
        char letter;
        const char* caption;
        bool treefields;
        std::vector<std::string> fields;
        int runmodefield;
    };
    const Case cases[] = {
        {'I', "Id Tree", true, {"split number"}, 7},
        {'N', "Nearest Mean", false, {}, 2},
        {'C', "Cart", true, {"epsilon", "feature selection"}, 8},
        {'G', "GeneticID3", true, {"population size", "run size", "forest size"}, 9},
        {'M', "MultiGenetic", true, {"population size", "run size"}, 8},
        {'L', "LDA", true, {"class selection", "PCA always"}, 8},
        {'E', "Multineural", true, {"class selection", "learning rate", "layered", "run size"}, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.letter);
        const Tlearnerkind* kind = learnertable().byletter(c.letter);
        // A null entry has to end the test here, because the lines below dereference it.
        ASSERT_NE(kind, nullptr);
        EXPECT_EQ(kind->letter, c.letter);
        EXPECT_EQ(kind->caption, c.caption);
        EXPECT_EQ(learnercaption(c.letter), c.caption);
        EXPECT_EQ(kind->treefields, c.treefields);
        EXPECT_EQ(growsnotree(c.letter), !c.treefields);
        std::vector<std::string> names;
        for (const Tbatchfield& field : kind->fields) names.emplace_back(field.name);
        EXPECT_EQ(names, c.fields);
        EXPECT_EQ(kind->runmodefield(), c.runmodefield);
    }
    std::vector<std::string> tree;
    for (const Tbatchfield& field : treebatchfields()) tree.emplace_back(field.name);
    EXPECT_EQ(tree, (std::vector<std::string>{"overfitting criterion", "partition merit", "with ratio", "post-pruning"}));
    for (char letter : {'i', 'X', '\0'}) {
        EXPECT_EQ(learnertable().byletter(letter), nullptr);
        EXPECT_EQ(learnercaption(letter), "");
        // An unknown letter also gives false, so false from growsnotree doesn't prove that the
        // letter names a learner that grows a tree.
        EXPECT_FALSE(growsnotree(letter));
    }
}

Runptr<> nolearner(const Runlinks&, const TOptions&) { return nullptr; }

TEST(Learnertable, AStandInReplacesOneLearnerOfACopy) {
    // An empty builder turns the entry at index 4 (number 5, letter M) into one that isn't built,
    // while its place in the table remains.
    const Tlearnertable bare = learnertable().with('M', {});
    EXPECT_FALSE(bare.at(4).built());
    EXPECT_EQ(bare.runnableletters().find('M'), std::string::npos);
    const Tlearnertable table = bare.with('M', &nolearner);
    // The entry counts as built although nolearner returns null, so built() says nothing about
    // what the builder will return.
    EXPECT_TRUE(table.at(4).built());
    EXPECT_EQ(table.at(4).caption, "MultiGenetic");
    EXPECT_NE(table.runnableletters().find('M'), std::string::npos);
    EXPECT_FALSE(bare.at(4).built());             // the copy it was made from is left as it is
    EXPECT_TRUE(learnertable().at(4).built());    // and so is the program's table
    EXPECT_THROW(learnertable().with('x', &nolearner), std::logic_error);
}

TEST(Learnertable, LearnersOutOfTheOrderOfTheirLettersAreRefused) {
    std::array<Tlearnerkind, kLearnercount> kinds = {
        learnerkind(0), learnerkind(1), learnerkind(2), learnerkind(3),
        learnerkind(4), learnerkind(5), learnerkind(6)};
    EXPECT_NO_THROW(Tlearnertable{kinds});
    // Swapping C and G keeps all seven entries valid in themselves, so the order alone causes the
    // refusal.
    std::swap(kinds[2], kinds[3]);
    EXPECT_THROW(Tlearnertable{kinds}, std::logic_error);
}

}  // namespace
}  // namespace varno
