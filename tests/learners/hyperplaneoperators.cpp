#include "learners/hyperplaneoperators.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/tree/treefile.h"
#include "learners/weightpopulation.h"
#include "tests/support/scripteddraws.h"

namespace varno {
namespace {

using testing::Script;

std::size_t at(int i) { return static_cast<std::size_t>(i); }

// An individual whose entries 1.. are the given values (coefficients, then
// the threshold), with the count of non-zero coefficients as given.
Tweightchromosome individual(const std::vector<double>& entries, int nonzerocount, double merit = 0.0) {
    Tweightchromosome c;
    c.coefficients.assign(kRecordentries + 1, 0.0);
    for (std::size_t i = 0; i < entries.size(); ++i) c.coefficients[i + 1] = entries[i];
    c.nonzerocount = nonzerocount;
    c.merit = merit;
    return c;
}

// Individual i of P holds i * 10 + j at entry j of n = 3 coefficients and
// the threshold, counting three non-zero coefficients.
Tweightpopulation numbered(int size) {
    Tweightpopulation p(size);
    for (int i = 1; i <= size; ++i)
        p[i] = individual({i * 10 + 1.0, i * 10 + 2.0, i * 10 + 3.0, i * 10 + 4.0}, 3);
    return p;
}

// Entries 1..4 of each individual as "e1,e2,e3,e4/count".
std::vector<std::string> texts(const Tweightpopulation& p) {
    std::vector<std::string> all;
    for (int i = 1; i <= p.size(); ++i) {
        std::string s;
        for (int j = 1; j <= 4; ++j) s += (j > 1 ? "," : "") + std::to_string(static_cast<int>(p[i].coefficients[at(j)]));
        all.push_back(s + "/" + std::to_string(p[i].nonzerocount));
    }
    return all;
}

TEST(Hyperplaneoperators, ANewPopulationDrawsEveryEntryOfEveryIndividualInTurn) {
    const int n = 2;
    Script script({0, 999, 500, 1, 250, 750, 2, 3, 4, 5, 6, 7});
    Tweightpopulation p(4);
    p[2].merit = 7.0;
    newpopulation(p, n, script.draw());
    EXPECT_TRUE(script.done());
    EXPECT_EQ(script.asked, std::vector<std::int32_t>(12, 1000));
    // 2 x (500 - r) / 1000: the threshold is drawn like the coefficients.
    EXPECT_EQ(p[1].coefficients[1], 1.0);
    EXPECT_EQ(p[1].coefficients[2], -0.998);
    EXPECT_EQ(p[1].coefficients[3], 0.0);
    EXPECT_EQ(p[2].coefficients[1], 0.998);
    EXPECT_EQ(p[2].coefficients[2], 0.5);
    EXPECT_EQ(p[2].coefficients[3], -0.5);
    EXPECT_EQ(p[4].coefficients[3], 0.986);
    for (int i = 1; i <= 4; ++i) {
        ASSERT_GE(p[i].coefficients.size(), kRecordentries + 1);
        EXPECT_EQ(p[i].coefficients[4], 0.0);
        EXPECT_EQ(p[i].coefficients[kRecordentries], 0.0);
        EXPECT_EQ(p[i].nonzerocount, n);
    }

    // A coefficient drawn as 0.0 still counts.
    Script zero({500, 500, 500, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    newpopulation(p, n, zero.draw());
    EXPECT_EQ(p[1].coefficients[1], 0.0);
    EXPECT_EQ(p[1].nonzerocount, 2);
}

TEST(Hyperplaneoperators, CrossoverReplacesTheSlotsOfEachPairAtOneCut) {
    struct Case {
        int size;
        std::vector<std::int32_t> draws;   // cut - 2 of each pair
        std::vector<std::string> after;
    };
    const std::vector<Case> cases = {
        // P = 4: one pair, parents 1 and 2 give children 3 and 4.
        {4, {0}, {"11,12,13,14/3", "21,22,23,24/3", "11,12,23,24/3", "21,22,13,14/3"}},
        // P = 5: one pair gives 3 and 5; 4 stays.
        {5, {1}, {"11,12,13,14/3", "21,22,23,24/3", "11,12,13,24/3", "41,42,43,44/3", "21,22,23,14/3"}},
        // P = 8: parents 1 and 4 give 5 and 8, then 2 and 3 give 6 and 7; a
        // cut at n + 1 copies the parents.
        {8,
         {0, 2},
         {"11,12,13,14/3", "21,22,23,24/3", "31,32,33,34/3", "41,42,43,44/3", "11,12,43,44/3", "21,22,23,24/3",
          "31,32,33,34/3", "41,42,13,14/3"}},
    };
    for (const Case& c : cases) {
        Tweightpopulation p = numbered(c.size);
        Script script(c.draws);
        crossover(p, 3, script.draw());
        EXPECT_TRUE(script.done()) << c.size;
        EXPECT_EQ(script.asked, std::vector<std::int32_t>(c.draws.size(), 3)) << c.size;
        EXPECT_EQ(texts(p), c.after) << c.size;
    }
}

TEST(Hyperplaneoperators, CrossoverCountsTheChildrensCoefficientsAfresh) {
    Tweightpopulation p(4);
    // Counts as the operators left them, not as the coefficients are; the
    // threshold (entry 4) is no coefficient.
    p[1] = individual({0.0, 0.5, 0.25, 0.0}, 3);
    p[2] = individual({0.75, 0.0, 0.0, 0.5}, 3);
    Script script({1});   // cut 3
    crossover(p, 3, script.draw());
    EXPECT_EQ(p[3].coefficients, individual({0.0, 0.5, 0.25, 0.5}, 0).coefficients);
    EXPECT_EQ(p[3].nonzerocount, 2);
    EXPECT_EQ(p[4].nonzerocount, 1);       // 0.75, 0.0, 0.0 | 0.0
    EXPECT_EQ(p[1].nonzerocount, 3);       // the parents keep theirs
}

TEST(Hyperplaneoperators, APerturbationStepsOneEntryPastTheFirstByOneHundredth) {
    Tweightpopulation p(5);
    p[1] = individual({0.5, 0.25, -0.75, 0.125}, 3);
    p[2] = individual({0.5, 0.25, -0.75, 0.0}, 2);   // a zero threshold
    p[3] = individual({9.0, 9.0, 9.0, 9.0}, 3);
    p[4] = individual({8.0, 8.0, 8.0, 8.0}, 3);
    p[5] = individual({7.0, 7.0, 7.0, 7.0}, 3);
    // Parent 1: k = 0 + 2, down; parent 2: k = 2 + 2 (the threshold), up.
    Script script({0, 0, 2, 1});
    perturbcoefficient(p, 3, script.draw());
    EXPECT_TRUE(script.done());
    EXPECT_EQ(script.asked, (std::vector<std::int32_t>{3, 2, 3, 2}));

    // Child P - p + 1 of each parent; individual 3 is no child.
    const Tweightchromosome& first = p[5];
    EXPECT_EQ(first.coefficients[1], 0.5);
    EXPECT_EQ(first.coefficients[2], 0.25 - 0.01);
    EXPECT_EQ(first.coefficients[3], -0.75);
    EXPECT_EQ(first.coefficients[4], 0.125);
    EXPECT_EQ(first.nonzerocount, 3);
    const Tweightchromosome& second = p[4];
    EXPECT_EQ(second.coefficients[4], 0.01);
    EXPECT_EQ(second.coefficients[2], 0.25);
    // A step away from 0.0 counts one more, the threshold's as well.
    EXPECT_EQ(second.nonzerocount, 3);
    EXPECT_EQ(p[3].coefficients[1], 9.0);
    EXPECT_EQ(p[1].coefficients[2], 0.25);

    // A step onto 0.0 takes nothing away: the count only grows.
    Tweightpopulation q(4);
    q[1] = individual({0.5, 0.01, 0.0, 0.0}, 2);
    q[2] = individual({0.5, 0.0, 0.0, 0.0}, 1);
    Script down({0, 0, 0, 0});
    perturbcoefficient(q, 3, down.draw());
    EXPECT_EQ(q[4].coefficients[2], 0.01 - 0.01);
    EXPECT_EQ(q[4].nonzerocount, 2);
    EXPECT_EQ(q[3].coefficients[2], -0.01);
    EXPECT_EQ(q[3].nonzerocount, 2);
}

TEST(Hyperplaneoperators, ARemovalNeedsANonZeroEntryAndMoreThanOneCountedCoefficient) {
    Tweightpopulation p(8);
    p[1] = individual({0.5, 0.25, -0.75, 0.125}, 3);   // entry 1 goes
    p[2] = individual({0.5, 0.0, -0.75, 0.125}, 2);    // entry 2 is 0.0 already
    p[3] = individual({0.5, 0.25, -0.75, 0.125}, 1);   // counts one: the guard reads the count
    p[4] = individual({0.0, 0.25, 0.0, 0.125}, 2);     // counts two, holds one: it goes
    for (int i = 5; i <= 8; ++i) p[i] = individual({9.0, 9.0, 9.0, 9.0}, 3);
    Script script({0, 1, 2, 1});
    dropcoefficient(p, 3, script.draw());
    EXPECT_TRUE(script.done());
    EXPECT_EQ(script.asked, (std::vector<std::int32_t>{3, 3, 3, 3}));
    EXPECT_EQ(p[8].coefficients[1], 0.0);
    EXPECT_EQ(p[8].coefficients[2], 0.25);
    EXPECT_EQ(p[8].nonzerocount, 2);
    EXPECT_EQ(p[7].coefficients[1], 9.0);   // no child of parent 2
    EXPECT_EQ(p[6].coefficients[1], 9.0);   // nor of parent 3
    EXPECT_EQ(p[5].coefficients[2], 0.0);
    EXPECT_EQ(p[5].coefficients[4], 0.125);
    EXPECT_EQ(p[5].nonzerocount, 1);
}

TEST(Hyperplaneoperators, TheSortOrdersByMeritThenFewerCoefficientsAsTheExchangeSortLeavesThem) {
    struct Case {
        const char* name;
        std::vector<std::pair<double, int>> individuals;   // merit, count
        std::vector<int> order;                            // the original places, in the sorted order
    };
    const std::vector<Case> cases = {
        {"by merit", {{0.5, 1}, {0.25, 3}, {10000.0, 1}, {0.0, 2}}, {4, 2, 1, 3}},
        {"equal merits: fewer coefficients first", {{0.5, 3}, {0.5, 1}, {0.5, 2}, {0.75, 1}}, {2, 3, 1, 4}},
        // A stable sort would leave 1 before 2.
        {"equal individuals as the exchanges leave them", {{0.5, 3}, {0.5, 3}, {0.25, 1}, {0.75, 1}}, {3, 2, 1, 4}},
    };
    for (const Case& c : cases) {
        Tweightpopulation p(static_cast<int>(c.individuals.size()));
        for (int i = 1; i <= p.size(); ++i) {
            const auto& [merit, count] = c.individuals[at(i - 1)];
            p[i] = individual({static_cast<double>(i)}, count, merit);
        }
        sortpopulation(p);
        std::vector<int> order;
        for (int i = 1; i <= p.size(); ++i) order.push_back(static_cast<int>(p[i].coefficients[1]));
        EXPECT_EQ(order, c.order) << c.name;
    }
}

TEST(Hyperplaneoperators, ThePopulationHoldsExactlyItsSize) {
    EXPECT_THROW(Tweightpopulation(3), std::invalid_argument);
    const Tweightpopulation big(120);
    EXPECT_EQ(big.size(), 120);
    EXPECT_EQ(big.parents(), 60);
    EXPECT_EQ(big.pairs(), 30);
    EXPECT_NO_THROW(big[120]);
    EXPECT_THROW(big[121], std::out_of_range);
}

}  // namespace
}  // namespace varno
