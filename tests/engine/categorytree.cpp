// The tree of dataset categories, written as indented text.
#include "workbench/engine/categorytree.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/counteddata.h"
#include "workbench/engine/datasetlist.h"

namespace varno {
namespace {

using testing::counted;

// Writes a node before its children and each child before its next sibling, two spaces deeper per
// level. One string comparison thus checks order, nesting and empty categories together.
std::string astext(const std::vector<Tcategorynode>& nodes, int depth = 0) {
    std::string text;
    for (const Tcategorynode& node : nodes)
        text += std::string(static_cast<std::size_t>(2 * depth), ' ') + node.text + "\n" + astext(node.children, depth + 1);
    return text;
}

// iris: 150 instances, 4 Real features and the class, 3 classes of 50; vote:
// 435 instances of 16 String features, two classes; "small": a dataset whose
// definition file was not read (no instances), named as a category is.
void define(Tdatasetlist& list) {
    // Only names are given here, and the list sorts them, so positions must be looked up by name
    // afterwards.
    list.assign({"vote", "iris", "small", "cars"});
    const auto give = [&list](const std::string& name, TData d) {
        // The name goes in before define, which throws when a definition's name is not the one
        // already at that position.
        d.name = name;
        list.define(list.find(name), std::move(d));
    };
    give("iris", counted(0, 0, 4, {50, 50, 50}));
    give("vote", counted(16, 0, 0, {267, 168}));
    give("small", counted(0, 0, 0, {0, 0}));
    // 390 instances in all. String features beside numeric ones are what put cars under Mixed.
    give("cars", counted(3, 2, 1, {200, 150, 30, 10}));
}

TEST(Categorytree, EveryDatasetUnderEachRootSorted) {
    Tdatasetlist list;
    define(list);
    // Categories without datasets keep their line. Under Continuous a dataset appears twice, in
    // All and in its own kind. The dataset small, with no instances and no features, is still
    // placed under every root.
    EXPECT_EQ(astext(categorytree(list, Tcategorylimits{})),
              "Class No\n"
              "  2\n    small\n    vote\n"
              "  2-Medium\n"
              "  Medium-Large\n    cars\n    iris\n"
              "Dominance\n"
              "  Dominant\n    cars\n    iris\n    vote\n"
              "  No Dominance\n    small\n"
              "Feature Size\n"
              "  Large\n    cars\n    iris\n    vote\n"
              "  Medium\n"
              "  Small\n    small\n"
              "Features\n"
              "  Continuous\n"
              "    All\n      iris\n      small\n"
              "    Integer\n      small\n"
              "    Real\n      iris\n"
              "  Discrete\n    vote\n"
              "  Mixed\n    cars\n"
              "Instance Size\n"
              "  Large\n    vote\n"
              "  Medium\n    cars\n"
              "  Small\n    iris\n    small\n");
}

TEST(Categorytree, LimitsMoveDatasets) {
    Tdatasetlist list;
    define(list);
    Tcategorylimits limits;
    // Instance counts are 150 for iris, 390 for cars and 435 for vote, so limits of 100 and 500
    // bring all three into Medium. The class limit of 3 takes in iris, while cars with 4 classes
    // stays above it. The largest class of vote is 267 of 435, 61.4 percent, and passes 60; that
    // of cars is 200 of 390, 51.3 percent, and does not.
    limits.instancea = 100;
    limits.instanceb = 500;
    limits.classa = 3;
    limits.dominance = 60;
    const std::vector<Tcategorynode> tree = categorytree(list, limits);
    // Joins the names directly below one category. A category that does not exist gives the same
    // empty string as an empty one, so the checks below each expect at least one name.
    const auto under = [&](const std::string& root, const std::string& category) {
        std::string names;
        for (const Tcategorynode& r : tree)
            if (r.text == root)
                for (const Tcategorynode& c : r.children)
                    if (c.text == category)
                        for (const Tcategorynode& d : c.children) names += d.text + " ";
        return names;
    };
    EXPECT_EQ(under("Instance Size", "Medium"), "cars iris vote ");
    EXPECT_EQ(under("Class No", "2-Medium"), "iris ");
    EXPECT_EQ(under("Class No", "Medium-Large"), "cars ");
    EXPECT_EQ(under("Dominance", "Dominant"), "vote ");
    EXPECT_EQ(under("Dominance", "No Dominance"), "cars iris small ");
}

TEST(Categorytree, WithoutDatasetsOnlyCategories) {
    Tdatasetlist list;
    // The categories come from the function itself and not from the datasets, so an empty list
    // still gives the full frame.
    EXPECT_EQ(astext(categorytree(list, Tcategorylimits{})),
              "Class No\n  2\n  2-Medium\n  Medium-Large\nDominance\n  Dominant\n  No Dominance\n"
              "Feature Size\n  Large\n  Medium\n  Small\nFeatures\n  Continuous\n    All\n    Integer\n    Real\n"
              "  Discrete\n  Mixed\nInstance Size\n  Large\n  Medium\n  Small\n");
}

}  // namespace
}  // namespace varno
