#include "learners/geneticoperators.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "learners/population.h"
#include "tests/support/scripteddraws.h"

namespace varno {
namespace {

using testing::Script;

Tchromosome individual(std::initializer_list<std::int32_t> genes, double fitness = 0.0, int nodecount = 0) {
    Tchromosome c;
    for (const std::int32_t g : genes) c.gene(++c.genecount) = g;
    c.fitness = fitness;
    c.nodecount = nodecount;
    return c;
}

Tchromosome run(int length, std::int32_t gene) {
    Tchromosome c;
    for (int i = 1; i <= length; ++i) c.gene(i) = gene;
    c.genecount = length;
    return c;
}

// The genes of an individual as "count:g1,g2,..." up to its last gene that
// is not 0, so stray genes past the count show.
std::string text(const Tchromosome& c) {
    int last = kMostgenes;
    while (last > 0 && c.gene(last) == 0) --last;
    std::string s = std::to_string(c.genecount) + ":";
    for (int i = 1; i <= last; ++i) s += (i > 1 ? "," : "") + std::to_string(c.gene(i));
    return s;
}

Tpopulation populationof(std::initializer_list<Tchromosome> individuals) {
    Tpopulation p(static_cast<int>(individuals.size()));
    int i = 0;
    for (const Tchromosome& c : individuals) p[++i] = c;
    return p;
}

std::vector<std::string> texts(const Tpopulation& p) {
    std::vector<std::string> all;
    for (int i = 1; i <= p.size(); ++i) all.push_back(text(p[i]));
    return all;
}

// Four features, the class the last: genes 1 to 3, the stop gene 5.
Tgenes classlast(Script& script) { return Tgenes{4, 4, script.draw()}; }

TEST(Geneticoperators, InsertDrawsThePlaceThenTheFeatureOfEachParent) {
    Script script({2, 3, 0, 0, 1});
    Tpopulation p = populationof({individual({1, 2}), individual({3}), individual({9}), individual({9})});
    insertgene(p, classlast(script));
    // Parent 1: place draw(3) + 1 = 3, feature draw(4) + 1 = 4 is the class,
    // drawn again: 1. Parent 2: place 1, feature 2.
    EXPECT_EQ(script.asked, (std::vector<std::int32_t>{3, 4, 4, 2, 4}));
    EXPECT_TRUE(script.done());
    EXPECT_EQ(texts(p), (std::vector<std::string>{"2:1,2", "1:3", "3:1,2,1", "2:2,3"}));

    // A parent of 50 genes makes no child and draws nothing.
    Script full({0, 0});
    Tpopulation q = populationof({run(50, 1), individual({3}), individual({9}), individual({9})});
    insertgene(q, classlast(full));
    EXPECT_EQ(full.asked, (std::vector<std::int32_t>{2, 4}));
    EXPECT_EQ(text(q[3]), "1:9");
    EXPECT_EQ(text(q[4]), "2:1,3");
}

TEST(Geneticoperators, DeleteTakesOutTheDrawnGeneOfParentsOfTwoOrMore) {
    Script script({1, 0});
    Tpopulation p = populationof({individual({1, 2, 3}), individual({3}), individual({9}), individual({9}),
                                  individual({8}), individual({8})});
    // Q = 3: parent 3 is the individual in slot 3.
    p[3] = individual({2, 1});
    deletegene(p, classlast(script));
    EXPECT_EQ(script.asked, (std::vector<std::int32_t>{3, 2}));
    EXPECT_EQ(texts(p), (std::vector<std::string>{"3:1,2,3", "1:3", "2:2,1", "2:1,3", "1:8", "1:1"}));
}

TEST(Geneticoperators, ChangeRedrawsTheClassAndTheGeneItReplaces) {
    // Three features, the class the second: genes 1 and 3, the stop gene 4.
    Script script({1, 1, 1, 3, 0, 2, 0, 0, 3});
    Tchromosome unset;
    Tpopulation p = populationof({individual({1, 2}), individual({3}), unset, individual({9}), individual({9}),
                                  individual({9})});
    changegene(p, Tgenes{3, 2, script.draw()});
    EXPECT_TRUE(script.done());
    // Parent 1: place 2; 2 is the class twice, then 4, the stop gene. Parent
    // 2: place 1; 3 is its gene, then 1. Parent 3 holds no gene: the place is
    // a draw over 0, so 1, which gets the stop gene while the count stays 0.
    EXPECT_EQ(script.asked, (std::vector<std::int32_t>{2, 4, 4, 4, 1, 4, 4, 0, 4}));
    EXPECT_EQ(text(p[4]), "2:1,4");
    EXPECT_EQ(text(p[5]), "1:1");
    EXPECT_EQ(text(p[6]), "0:4");
}

TEST(Geneticoperators, CrossoverCutsPairsWhosePartnersHoldTwoGenesOrMore) {
    // Q = 4, R = 2: pairs 1 with 4 and 2 with 3. The pair 2-3 is skipped
    // because its partner 3 holds one gene, though individual Q - p = 2 holds
    // two; the pair 1-4 is cut, though individual Q - p = 3 holds one.
    Script script({1, 0});
    Tpopulation p = populationof({individual({1, 2, 3}), individual({6, 7}), individual({8}), individual({4, 5}),
                                  individual({9}), individual({9}), individual({9}), individual({9})});
    crossover(p, classlast(script));
    // cut1 = draw(3) + 1 = 2, cut2 = draw(2) + 1 = 1.
    EXPECT_EQ(script.asked, (std::vector<std::int32_t>{3, 2}));
    EXPECT_EQ(texts(p), (std::vector<std::string>{"3:1,2,3", "2:6,7", "1:8", "2:4,5", "3:1,2,5", "1:9", "1:9",
                                                  "2:4,3"}));
}

TEST(Geneticoperators, CrossoverMakesNoChildOfMoreThanFiftyGenes) {
    struct Case {
        int la, lb;
        std::vector<std::int32_t> cuts;   // the answers: cut1 - 1, cut2 - 1
        std::string first, second;        // children Q+1 and P
    };
    const Case cases[] = {
        // cut1 26 + cut2 25 = 51: the pair is skipped after both draws.
        {30, 30, {25, 24}, "1:9", "1:9"},
        // cut1 10, cut2 5: 10 + 45 genes are too many, 5 + 40 are not.
        {50, 50, {9, 4}, "1:9", std::string("45:") + [] {
             std::string s;
             for (int i = 1; i <= 45; ++i) s += (i > 1 ? "," : "") + std::string(i <= 5 ? "2" : "1");
             return s;
         }()},
    };
    for (const Case& c : cases) {
        Script script(c.cuts);
        Tpopulation p = populationof({run(c.la, 1), run(c.lb, 2), individual({9}), individual({9})});
        crossover(p, classlast(script));
        EXPECT_EQ(script.asked, (std::vector<std::int32_t>{c.la, c.lb}));
        EXPECT_EQ(text(p[3]), c.first);
        EXPECT_EQ(text(p[4]), c.second);
    }
}

TEST(Geneticoperators, ConcatenationJoinsEachParentWithTheOneBeforeTheLastParent) {
    // Q = 2, R = 1: individual 1 is joined with itself.
    Tpopulation four = populationof({individual({1, 2}), individual({3}), individual({9}), individual({9})});
    concatenate(four);
    EXPECT_EQ(texts(four), (std::vector<std::string>{"2:1,2", "1:3", "4:1,2,1,2", "4:1,2,1,2"}));

    // Q = 4, R = 2: 1 with 3, 2 with itself; individual 4 takes no part. A
    // join of more than 50 genes is skipped.
    Tpopulation eight = populationof({individual({1}), run(26, 2), individual({3, 1}), individual({5}),
                                      individual({9}), individual({9}), individual({9}), individual({9})});
    concatenate(eight);
    EXPECT_EQ(text(eight[5]), "3:1,3,1");
    EXPECT_EQ(text(eight[8]), "3:3,1,1");
    EXPECT_EQ(text(eight[6]), "1:9");
    EXPECT_EQ(text(eight[7]), "1:9");
}

TEST(Geneticoperators, FeatureDrawsSkipTheClass) {
    Script script({0, 0, 2});
    const Tgenes genes{3, 1, script.draw()};
    EXPECT_EQ(genes.feature(), 3);
    EXPECT_EQ(script.asked, (std::vector<std::int32_t>{3, 3, 3}));
    EXPECT_TRUE((Tgenes{3, 1, {}}.drawable()));
    EXPECT_FALSE((Tgenes{1, 1, {}}.drawable()));
    EXPECT_FALSE((Tgenes{0, 0, {}}.drawable()));
}

TEST(Population, SortsByFitnessThenNodeCountAndDropsLaterDuplicates) {
    struct Case {
        const char* what;
        std::vector<Tchromosome> before;
        std::vector<std::string> after;
    };
    const Case cases[] = {
        {"fitness high to low, equal fitness by fewer nodes",
         {individual({1}, 0.5, 3), individual({2}, 0.9, 7), individual({3}, 0.5, 1), individual({4}, 0.7, 1)},
         {"1:2", "1:4", "1:3", "1:1"}},
        // The exchange sort is not stable: 3 swaps with 1, then 2 stays
        // before 1, so the equal ones come out in the order 2, 1.
        {"the exchange sort's order of equals",
         {individual({1}, 0.5, 2), individual({2}, 0.5, 2), individual({3}, 0.9, 2), individual({4}, 0.1, 2)},
         {"1:3", "1:2", "1:1", "1:4"}},
        {"a later duplicate goes, an empty individual takes the last slot",
         {individual({1, 2}, 0.9, 5), individual({3}, 0.8, 3), individual({1, 2}, 0.7, 9), individual({4}, 0.6, 3)},
         {"2:1,2", "1:3", "1:4", "0:"}},
        {"runs of duplicates go one after the other",
         {individual({2}, 0.9, 1), individual({2}, 0.9, 1), individual({2}, 0.9, 1), individual({1}, 0.5, 1),
          individual({1}, 0.5, 1)},
         {"1:2", "1:1", "0:", "0:", "0:"}},
        // Every slot is compared, not the counts: the same genes under
        // another count are a duplicate, a gene past the count tells two
        // apart, and two empty individuals both stay.
        {"slots past the count, empty individuals",
         {individual({3}, 0.5, 1),
          [] {
              Tchromosome c = individual({}, 0.5, 1);
              c.gene(1) = 3;
              return c;
          }(),
          [] {
              Tchromosome c = individual({3}, 0.5, 1);
              c.gene(2) = 2;
              return c;
          }(),
          Tchromosome{}, Tchromosome{}},
         {"1:3", "1:3,2", "0:", "0:", "0:"}},
    };
    for (const Case& c : cases) {
        Tpopulation p(static_cast<int>(c.before.size()));
        for (int i = 1; i <= p.size(); ++i) p[i] = c.before[static_cast<std::size_t>(i) - 1];
        sortpopulation(p);
        EXPECT_EQ(texts(p), c.after) << c.what;
    }
}

TEST(Population, HoldsExactlyItsSize) {
    EXPECT_THROW(Tpopulation(3), std::invalid_argument);
    Tpopulation five(5);
    EXPECT_EQ(five.size(), 5);
    EXPECT_EQ(five.parents(), 2);
    EXPECT_EQ(five.pairs(), 1);
    EXPECT_THROW(five[6], std::out_of_range);
    EXPECT_THROW(five[0], std::out_of_range);
    five[5] = individual({2});
    EXPECT_EQ(text(five.individual(5)), "1:2");
    EXPECT_EQ(five.individual(6), Tchromosome{});
}

}  // namespace
}  // namespace varno
