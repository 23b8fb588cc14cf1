/*
 * Parses the result line that a client sends and turns it into the cells of a results row. Field 1
 * decides the layout: 1 stands for six fields without node counts, 2 for seven fields with them.
 * The first test follows good lines through parseresultmessage and resultcells; the second spoils
 * one part of a line at a time and checks the reason given and that the caller's result is kept.
 */
#include "workbench/engine/resultmessage.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace varno {
namespace {

TEST(Resultmessage, ParsesTreeAndNearestMeanResultsIntoTheirRows) {
    struct Case {
        std::string text;
        std::int32_t runno;
        // Split number, performance, nodes, run time. The last two change places, since the
        // message has the time in field 5 and the nodes in field 6. A six-field result leaves the
        // nodes cell empty, and the time keeps its text as sent, comma included.
        std::vector<Batchcell> cells;
    };
    const Case cases[] = {
        {"1;2;3;2;45/50;0.27;7/4", 3, {"2", "45/50", "7/4", "0.27"}},
        {"1;2;5;3;44/50;1.50;5/3/1/1", 5, {"3", "44/50", "5/3/1/1", "1.50"}},
        {"1;1;4;2;40/50;0.05", 4, {"2", "40/50", std::nullopt, "0.05"}},
        {"1;2;7;4;45/50;0,27;7/4", 7, {"4", "45/50", "7/4", "0,27"}},
        {"1;1;2147483647;1;0/0;0.00", 2147483647, {"1", "0/0", std::nullopt, "0.00"}},
        {"1;1;0;0;3/3;12.50;", 0, {"0", "3/3", std::nullopt, "12.50"}},
    };
    for (const Case& c : cases) {
        Tresult result;
        ASSERT_TRUE(parseresultmessage(c.text, result)) << c.text;
        EXPECT_EQ(result.runno, c.runno) << c.text;
        EXPECT_EQ(resultcells(result), c.cells) << c.text;
    }
}

TEST(Resultmessage, RefusesEveryWrongFieldAndKeepsTheResult) {
    struct Case {
        std::string text;
        std::string why;
    };
    // The run number must fit 32 signed bits: 2147483647 passes in the test above, and 2147483648
    // is refused here.
    const Case cases[] = {
        {"", "at least six fields"},
        {"1", "at least six fields"},
        {"2;2;3;2;45/50;0.27;7/4", "field 0"},
        {"1;3;3;2;45/50;0.27;7/4", "field 1"},
        {"1;2;3;2;45/50;0.27", "has 7 fields, this one has 6"},
        {"1;1;3;2;45/50;0.27;7/4", "has 6 fields, this one has 7"},
        {"1;2;-1;2;45/50;0.27;7/4", "field 2 (run number)"},
        {"1;2;2147483648;2;45/50;0.27;7/4", "field 2 (run number)"},
        {"1;2;;2;45/50;0.27;7/4", "field 2 (run number)"},
        {"1;2;3;x;45/50;0.27;7/4", "field 3 (split number)"},
        {"1;2;3;2;45;0.27;7/4", "field 4 (performance)"},
        {"1;2;3;2;45/50/1;0.27;7/4", "field 4 (performance)"},
        {"1;2;3;2;45/;0.27;7/4", "field 4 (performance)"},
        {"1;2;3;2;51/50;0.27;7/4", "more correct than tested"},
        {"1;2;3;2;45/50;-0.5;7/4", "field 5 (run time)"},
        {"1;2;3;2;45/50;fast;7/4", "field 5 (run time)"},
        {"1;2;3;2;45/50;inf;7/4", "field 5 (run time)"},
        {"1;2;3;2;45/50;0.27;7", "field 6 (nodes)"},
        {"1;2;3;2;45/50;0.27;7/4/1", "field 6 (nodes)"},
        {"1;2;3;2;45/50;0.27;7/-4", "field 6 (nodes)"},
    };
    for (const Case& c : cases) {
        Tresult result;
        // A mark that no case contains; if it is still there after the failure, the parser hasn't
        // written a part of the bad line into the result.
        result.runno = 99;
        const Status s = parseresultmessage(c.text, result);
        ASSERT_FALSE(s) << c.text;
        EXPECT_NE(s.message().find(c.why), std::string::npos) << c.text << ": " << s.message();
        EXPECT_EQ(result.runno, 99) << c.text;
    }
}

}  // namespace
}  // namespace varno
