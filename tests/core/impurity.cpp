/*
 * Checks the score of a split and the impurity of a node under criteria 0, 1 and 2 against worked
 * numbers. Literal rows of class counts, one row for each part, become a count table, and merit
 * reads that table with class weights, a criterion and a number of parts. The later tests settle
 * what scores zero and which parts and classes go uncounted.
 */
#include "core/tree/impurity.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace varno {
namespace {

// Row and column 0 of the literal become part 1 and class 1, since the table counts from 1. The
// first row sets the number of classes for the whole table.
Tcounttable tableof(const std::vector<std::vector<double>>& rows) {
    Tcounttable table(static_cast<int>(rows.size()), rows.empty() ? 0 : static_cast<int>(rows[0].size()));
    for (std::size_t p = 0; p < rows.size(); ++p)
        for (std::size_t c = 0; c < rows[p].size(); ++c)
            table.add(static_cast<int>(p) + 1, static_cast<int>(c) + 1, rows[p][c]);
    return table;
}

struct Meritcase {
    const char* name;
    std::vector<std::vector<double>> rows;
    std::vector<double> weights;   // from 1
    double expected[3];            // Information Gain, Gini Index, Square Root
};

TEST(Impurity, MeritOfWorkedTables) {
    // A merit is the impurity left in the parts, each weighted by its share. In the first case the
    // part {3, 1} holds half the instances and has a Gini index of 1 - 0.5625 - 0.0625 = 0.375,
    // giving 0.1875; the pure part {0, 4} adds 0.
    const std::vector<Meritcase> cases = {
        {"three and one against four", {{3, 1}, {0, 4}}, {0, 1, 1}, {0.4056390622295664, 0.1875, 0.4330127018922193}},
        {"an empty part adds nothing", {{3, 1}, {0, 0}, {0, 4}}, {0, 1, 1}, {0.4056390622295664, 0.1875, 0.4330127018922193}},
        {"even split", {{1, 1}}, {0, 1, 1}, {1.0, 0.5, 1.0}},
        {"weights make shares 0.75 and 0.25", {{1, 1}}, {0, 3, 1}, {0.8112781244591328, 0.375, 0.8660254037844386}},
        {"pure parts", {{5, 0, 0}, {0, 0, 2}}, {0, 1.5, 1, 0.25}, {0.0, 0.0, 0.0}},
        {"nothing counted", {{0, 0}, {0, 0}}, {0, 2, 1}, {0.0, 0.0, 0.0}},
        {"a class without a weight weighs 1", {{1, 1}}, {0}, {1.0, 0.5, 1.0}},
    };
    for (const Meritcase& c : cases) {
        const Tcounttable table = tableof(c.rows);
        for (int criterion = 0; criterion < 3; ++criterion) {
            const double m = merit(table, c.weights, criterion, table.parts());
            EXPECT_EQ(m, c.expected[criterion]) << c.name << ", criterion " << criterion;
        }
    }
}

TEST(Impurity, NoPartsOrUnknownCriterionScoreZero) {
    const Tcounttable table = tableof({{3, 1}, {0, 4}});
    const std::vector<double> weights = {0, 1, 1};
    for (int criterion = 0; criterion < 3; ++criterion) EXPECT_EQ(merit(table, weights, criterion, 0), 0.0);
    EXPECT_EQ(merit(table, weights, 3, 2), 0.0);
    EXPECT_EQ(merit(table, weights, -1, 2), 0.0);
    // Parts beyond the table are empty.
    EXPECT_EQ(merit(table, weights, 1, 5), 0.1875);
}

TEST(Impurity, ClassesOutsideTheTableAreCountedNowhere) {
    // Of the six adds only (1, 1) and (2, 2) name a part and a class the table has. Each part then
    // holds a single class, so the merit is 0.
    Tcounttable table(2, 2);
    table.add(1, 1);
    table.add(1, -1);
    table.add(1, 3);
    table.add(0, 1);
    table.add(3, 2);
    table.add(2, 2);
    EXPECT_EQ(table.at(1, 1), 1.0);
    EXPECT_EQ(table.at(1, 2), 0.0);
    EXPECT_EQ(table.at(2, 2), 1.0);
    EXPECT_EQ(table.at(1, -1), 0.0);
    EXPECT_EQ(merit(table, std::vector<double>{0, 1, 1}, InformationGain, 2), 0.0);
}

TEST(Impurity, NodeImpurityAndClassCounts) {
    const std::vector<double> weights = {0, 1, 1};
    for (int criterion = 0; criterion < 3; ++criterion) {
        EXPECT_EQ(nodeimpurity({}, 2, weights, criterion), 0.0);
        EXPECT_EQ(nodeimpurity(std::vector<int>{2, 2, 2}, 2, weights, criterion), 0.0);
        EXPECT_EQ(nodeimpurity(std::vector<int>{1, -1, 2, 7, 0}, 2, weights, criterion),
                  nodeimpurity(std::vector<int>{1, 2}, 2, weights, criterion));
        // Only unknown classes: nothing is counted, and nothing is NaN.
        EXPECT_EQ(nodeimpurity(std::vector<int>{-1, -1}, 2, weights, criterion), 0.0);
    }
    EXPECT_EQ(nodeimpurity(std::vector<int>{1, 2}, 2, weights, InformationGain), 1.0);

    EXPECT_EQ(classcounts({}, 3), (std::vector<std::int32_t>{0, 0, 0, 0}));
    // Slot 0 stays 0 even though a 0 occurs in the list, so a class number indexes the result
    // directly.
    EXPECT_EQ(classcounts(std::vector<int>{3, 1, -1, 3, 4, 0}, 3), (std::vector<std::int32_t>{0, 1, 0, 2}));
}

}  // namespace
}  // namespace varno
