/*
 * Pins the random generator to known sequences, since a seed has to give the same draws each time.
 * It also checks the range of the draws, reseeding, the shared generator's starting state, and
 * that threads drawing from one generator split its sequence without losing or repeating a step.
 */
#include "platform/random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <thread>
#include <vector>

namespace varno {
namespace {

std::vector<std::int32_t> draws(TRandom& random, std::int32_t n, int count) {
    std::vector<std::int32_t> out;
    for (int i = 0; i < count; ++i) out.push_back(random.draw(n));
    return out;
}

TEST(Random, KnownSequencesFromTheStartSeed) {
    struct Case {
        std::int32_t n;
        std::vector<std::int32_t> expected;
    };
    // Both rows take the same steps, scaled to the range: 768 of 1000 becomes 76 of 100, where a
    // remainder would have given 68.
    const Case cases[] = {
        {1000, {768, 832, 238, 862, 962, 697}},
        {100, {76, 83, 23, 86}},
    };
    for (const auto& c : cases) {
        TRandom random(6876);
        EXPECT_EQ(draws(random, c.n, static_cast<int>(c.expected.size())), c.expected) << "over " << c.n;
    }
}

TEST(Random, DrawOverNothingGivesZeroAndStillAdvances) {
    TRandom random(6876);
    EXPECT_EQ(random.draw(0), 0);
    // The draw over 0 used up the first step, so this is the second number of the sequence; the
    // draw over 1 likewise uses up the third, 238.
    EXPECT_EQ(random.draw(1000), 832);
    EXPECT_EQ(random.draw(1), 0);
    EXPECT_EQ(random.draw(1000), 862);
}

TEST(Random, ReseedingRestartsTheSequence) {
    TRandom random(1);
    random.draw(10);
    random.seed(6876);
    EXPECT_EQ(random.state(), 6876u);
    EXPECT_EQ(random.draw(1000), 768);
}

TEST(Random, DrawsStayWithinTheRangeAtItsTop) {
    TRandom random(0xFFFFFFFFu);
    for (std::int32_t value : draws(random, INT32_MAX, 1000)) {
        EXPECT_GE(value, 0);
        EXPECT_LT(value, INT32_MAX);
    }
}

TEST(Random, SharedGeneratorStartsFromTheStartSeed) {
    EXPECT_EQ(&runtimerandom(), &runtimerandom());
    // Holds only as long as nothing in this process has drawn from the shared generator before.
    EXPECT_EQ(runtimerandom().state(), kStartseed);
}

TEST(Random, ConcurrentDrawsTakeEachStepOfTheSequenceOnce) {
    constexpr int kThreads = 4;
    constexpr int kPerThread = 20000;
    TRandom sequential(6876);
    std::vector<std::int32_t> expected = draws(sequential, INT32_MAX, kThreads * kPerThread);

    TRandom shared(6876);
    std::vector<std::vector<std::int32_t>> perthread(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] { perthread[t] = draws(shared, INT32_MAX, kPerThread); });
    for (auto& thread : threads) thread.join();

    std::vector<std::int32_t> together;
    for (const auto& part : perthread) together.insert(together.end(), part.begin(), part.end());
    // Which thread gets which step varies from run to run, so only the sorted collections can be
    // compared. A step lost or taken twice would still show.
    std::sort(expected.begin(), expected.end());
    std::sort(together.begin(), together.end());
    EXPECT_EQ(together, expected);
    EXPECT_EQ(shared.state(), sequential.state());
}

}  // namespace
}  // namespace varno
