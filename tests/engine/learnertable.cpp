#include "workbench/engine/learnertable.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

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
    for (const char* text : {"i", "n", "", "IN", " I", "X", "I "}) EXPECT_EQ(learnernumber(text), -1) << text;
}

TEST(Learnertable, NumbersAndIndexesOutsideTheTableAreRefused) {
    for (int number : {0, 8, -1}) EXPECT_THROW(learnerindex(number), std::out_of_range);
    for (int index : {-1, 7}) EXPECT_THROW(learnerkind(index), std::out_of_range);
}

TEST(Learnertable, TheBuiltLearnersAreTheRunnableOnes) {
    std::string built;
    for (int index = 0; index < kLearnercount; ++index) {
        const Tlearnerkind& kind = learnerkind(index);
        if (kind.built()) built += kind.letter;
    }
    EXPECT_EQ(runnableletters(), built);
    EXPECT_EQ(runnableletters().substr(0, 2), "IN");
}

}  // namespace
}  // namespace varno
