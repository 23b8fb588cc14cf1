// Where the scatter plot puts each instance of a node's subtree, and when it
// draws nothing.
#include "workbench/engine/scatterplot.h"

#include <gtest/gtest.h>

#include "tests/support/kindeddata.h"
#include "tests/support/smalltree.h"

namespace varno {
namespace {

using testing::addchild;
using testing::kindeddata;

// Feature 1 Real, 2 Integer, 3 String, 4 the class.
TData plotdata() { return kindeddata({Real, Integer, String}, {"a", "b"}); }

Telement point(double x, int y, const std::string& cls) {
    Telement e;
    e.features.resize(5);
    e.features[1] = {Real, "", x, 0};
    e.features[2] = {Integer, "", 0.0, y};
    e.features[3] = {String, "s", 0.0, 0};
    e.features[4] = {ClassDef, cls, 0.0, 0};
    return e;
}

std::vector<std::tuple<int, int, int>> coordinates(const std::vector<Tscatterpoint>& points) {
    std::vector<std::tuple<int, int, int>> out;
    for (const Tscatterpoint& p : points) out.emplace_back(p.x, p.y, p.classindex);
    return out;
}

TEST(Scatterplot, InstancesStandByTheirValuesWithinTheMargins) {
    const TData data = plotdata();
    Tnode root;
    addinstance(root, point(0, 0, "a"));
    Tnode& child = addchild(root, "c", '<', "1", 1, 1);
    addinstance(child, point(100, 100, "B"));
    addinstance(child, point(50, 50, "zz"));
    const auto points = scatterpoints(root, {1, 2}, data, 220, 120);
    ASSERT_TRUE(points);
    // The node's own first, then its children's; 220 x 120 puts 50 at (110, 60).
    EXPECT_EQ(coordinates(*points),
              (std::vector<std::tuple<int, int, int>>{{10, 110, 1}, {210, 10, 2}, {110, 60, -1}}));
    // Only the subtree of the node plotted sets the ranges.
    EXPECT_EQ(coordinates(*scatterpoints(child, {1, 2}, data, 220, 120)),
              (std::vector<std::tuple<int, int, int>>{{210, 10, 2}, {10, 110, -1}}));
}

TEST(Scatterplot, OneValueStandsAtTheMarginAndHalvesGoToEven) {
    const TData data = plotdata();
    Tnode node;
    for (int y : {0, 1, 2, 3}) addinstance(node, point(7.5, y, "a"));
    const auto points = scatterpoints(node, {1, 2}, data, 25, 25);
    ASSERT_TRUE(points);
    // sy = 5 / 3: the values 1 and 2 fall on 13.333 and 11.667; x all at 10.
    EXPECT_EQ(coordinates(*points),
              (std::vector<std::tuple<int, int, int>>{{10, 15, 1}, {10, 13, 1}, {10, 12, 1}, {10, 10, 1}}));
    // A width of 22 gives one pixel per unit: 10.5 goes to 10 and 11.5 to 12.
    Tnode halves;
    for (double x : {0.0, 0.5, 1.5, 2.0}) addinstance(halves, point(x, 0, "a"));
    const auto placed = coordinates(*scatterpoints(halves, {1, 2}, data, 22, 40));
    EXPECT_EQ(std::get<0>(placed[1]), 10);
    EXPECT_EQ(std::get<0>(placed[2]), 12);
    EXPECT_EQ(std::get<0>(placed[3]), 12);
}

TEST(Scatterplot, AxesThatCannotBePlottedDrawNothing) {
    const TData data = plotdata();
    Tnode node;
    addinstance(node, point(1, 2, "a"));
    for (const Tscatteraxes axes : {Tscatteraxes{0, 0}, Tscatteraxes{1, 0}, Tscatteraxes{0, 2}, Tscatteraxes{1, 3},
                                    Tscatteraxes{4, 1}, Tscatteraxes{1, 5}, Tscatteraxes{-1, 2}, Tscatteraxes{1, 1000}}) {
        EXPECT_FALSE(plottable(axes, data)) << axes.x << "," << axes.y;
        EXPECT_FALSE(scatterpoints(node, axes, data, 100, 100)) << axes.x << "," << axes.y;
    }
    EXPECT_TRUE(plottable({2, 1}, data));
    // An instance too short for a feature is left out.
    Telement shorter = point(3, 4, "a");
    shorter.features.resize(2);
    addinstance(node, shorter);
    EXPECT_EQ(scatterpoints(node, {1, 2}, data, 100, 100)->size(), 1u);
}

}  // namespace
}  // namespace varno
