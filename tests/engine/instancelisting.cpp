// What a node's instance list shows and says: rows up to Max Elements + 1
// with every instance counted, the test or prune instances that reach a
// node, the order of a sorted column, the division a selection makes, the
// subtree's size, the legend and the network hint.
#include "workbench/engine/instancelisting.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/numbertext.h"
#include "tests/support/smalltree.h"

namespace varno {
namespace {

using testing::addchild;
using testing::colours;
using testing::instance;

// A colour, a size and a class as the list shows them: the size's text too.
Telement row(const std::string& colour, double size, const std::string& cls, bool marked = false) {
    // The listing shows a feature's text, which the size needs in addition to its number; 15
    // significant digits keep whole sizes such as 0 short.
    Telement e = instance(colour, size, cls);
    e.features[2].text = formatgeneral(size, 15);
    e.marked = marked;
    return e;
}

class ListingTest : public ::testing::Test {
protected:
    void SetUp() override {
        setdecimalseparator('.');
        data.classcount = 3;
        // Three features, colour, size and class, numbered from 1 with entry 0 unused. The kinds
        // are set here over what colours() gave.
        data.featuredefs.resize(4);
        data.featuredefs[1].kind = String;
        data.featuredefs[2].kind = Real;
        data.featuredefs[3].kind = ClassDef;
    }
    TData data = colours();
};

TEST_F(ListingTest, MaxElementsLimitsTheRowsWhileEveryInstanceIsCounted) {
    Tnode node;
    // Sizes 0 to 29: the first 20 are of class a, the last 10 of class c, and only the very first
    // is marked.
    for (int i = 0; i < 30; ++i) addinstance(node, row("red", i, i < 20 ? "a" : "c", i == 0));
    // The limit allows one row more than its number, so 1 gives 2 rows and 0 still gives 1. At 100
    // the 30 instances run out first.
    for (const auto& [most, rows] : std::vector<std::pair<int, std::size_t>>{{1, 2}, {0, 1}, {5, 6}, {100, 30}}) {
        Tlisting listing;
        listinstances(node, Tlistmode::trainset, data, {}, most, listing);
        EXPECT_EQ(listing.rows.size(), rows) << most;
        EXPECT_EQ(listing.listedcount, 30);
        EXPECT_EQ(listedtext(listing, 3), "30 Data (20,0,10)");
    }
    Tlisting listing;
    listinstances(node, Tlistmode::trainset, data, {}, 1, listing);
    EXPECT_EQ(listing.rows[0].texts, (std::vector<std::string>{"red", "0", "a"}));
    EXPECT_TRUE(listing.rows[0].marked);
    EXPECT_FALSE(listing.rows[1].marked);
}

TEST_F(ListingTest, ATrainingListingWalksTheSubtreeAndCountsOnlyKnownClasses) {
    Tnode root;
    Tnode& left = addchild(root, "Feature1=red", '=', "red", 1, 1);
    Tnode& right = addchild(root, "Feature1=blue", '=', "blue", 1, 3);
    // The root holds no instances itself, so everything listed for it has to come from its
    // children, left before right.
    for (int i = 0; i < 5; ++i) addinstance(left, row("red", i, "a"));
    // The capital "C" is counted as class c. The "unknown" instance added below counts towards the
    // 13 but towards none of the three class figures.
    for (int i = 0; i < 7; ++i) addinstance(right, row("blue", i, "C"));
    addinstance(right, row("blue", 9, "unknown"));
    Tlisting listing;
    listinstances(root, Tlistmode::trainset, data, {}, 100, listing);
    EXPECT_EQ(listedtext(listing, 3), "13 Data (5,0,7)");
    ASSERT_EQ(listing.rows.size(), 13u);
    EXPECT_EQ(listing.rows.front().texts[0], "red");
    EXPECT_EQ(listing.rows.back().texts[2], "unknown");

    // A leaf's own; rows already in the listing (a mean row) count against the limit.
    Tlisting leaf;
    // With a limit of 3 there is room for 4 rows. The mean row takes one, so only three of the
    // eight instances are shown while all eight are counted.
    leaf.rows.push_back({{"mean", "", ""}, false});
    listinstances(right, Tlistmode::trainset, data, {}, 3, leaf);
    EXPECT_EQ(leaf.rows.size(), 4u);
    EXPECT_EQ(listedtext(leaf, 3), "8 Data (0,0,7)");
}

TEST_F(ListingTest, TestAndPruneListingsTakeTheInstancesThatReachTheNodeOnce) {
    Tnode root;
    Tnode& red = addchild(root, "Feature1=red", '=', "red", 1, 1);
    Tnode& blue = addchild(root, "Feature1=blue", '=', "blue", 1, 2);
    Tnode& small = addchild(blue, "Feature2<5", '<', "5", 2, 2);
    addchild(blue, "Feature2>=5", '>', "5", 2, 3);
    // The test set is a node outside the tree; its instances are sent down the tree's tests to
    // find which ones reach the listed node.
    Tnode test;
    // The green instance matches neither child, so it is counted at the root only. Three are blue,
    // and of those sizes 2 and 3 pass the test below 5, which leaves one b and one c at small.
    for (const Telement& e : {row("red", 1, "a"), row("blue", 2, "b"), row("blue", 7, "c"), row("blue", 3, "c"),
                              row("green", 1, "a")})
        addinstance(test, e);
    Tnode prune;
    addinstance(prune, row("red", 4, "b"));
    const Tlistsets sets{&test, &prune, false};

    struct Case {
        const Tnode* node;
        Tlistmode mode;
        std::string text;
    };
    for (const Case& c : {Case{&root, Tlistmode::testset, "5 Data (2,1,2)"}, Case{&blue, Tlistmode::testset, "3 Data (0,1,2)"},
                          Case{&small, Tlistmode::testset, "2 Data (0,1,1)"}, Case{&red, Tlistmode::testset, "1 Data (1,0,0)"},
                          Case{&red, Tlistmode::pruneset, "1 Data (0,1,0)"}, Case{&blue, Tlistmode::pruneset, "0 Data (0,0,0)"}}) {
        Tlisting listing;
        listinstances(*c.node, c.mode, data, sets, 100, listing);
        EXPECT_EQ(listedtext(listing, 3), c.text) << c.node->label;
        // The limit of 100 is never reached, so a row count equal to the instance count shows that
        // nothing is listed twice or left out.
        EXPECT_EQ(listing.rows.size(), static_cast<std::size_t>(listing.listedcount));
    }
    Tlisting none;
    // A missing prune set is allowed and gives an empty listing.
    listinstances(root, Tlistmode::pruneset, data, {&test, nullptr, false}, 100, none);
    EXPECT_EQ(none.listedcount, 0);
}

TEST(Listsort, TheFirstClickSortsDescendingTheNextAscending) {
    Tlistsort sort;
    EXPECT_EQ((std::pair{sort.column, sort.direction}), (std::pair{0, 0}));
    // Direction 0 is descending and 2 ascending. Clicking the same column switches between them,
    // while another column starts again at 0.
    sort.click(3);
    EXPECT_EQ((std::pair{sort.column, sort.direction}), (std::pair{3, 0}));
    sort.click(3);
    EXPECT_EQ((std::pair{sort.column, sort.direction}), (std::pair{3, 2}));
    sort.click(3);
    EXPECT_EQ((std::pair{sort.column, sort.direction}), (std::pair{3, 0}));
    sort.click(1);
    EXPECT_EQ((std::pair{sort.column, sort.direction}), (std::pair{1, 0}));
}

TEST(Listsort, CellsCompareByTheirColumnsKind) {
    setdecimalseparator('.');
    struct Case {
        const char* a;
        const char* b;
        Tfeaturekind kind;
        int order;
    };
    // 9 comes before 10 as a number but after it as text. "2,5" reads as 2.5 although the
    // separator is a point. A "?" ranks above any number and equal to another "?". Text compares
    // by character code, so "B" precedes "a".
    for (const Case& c : {Case{"9", "10", Real, -1}, Case{"9", "10", String, 1}, Case{"-2.5", "-2.50", Real, 0},
                          Case{"1e3", "999", Integer, 1}, Case{"2,5", "2.4", Real, 1}, Case{"?", "100", Real, 1},
                          Case{"100", "?", Integer, -1}, Case{"?", "?", Real, 0}, Case{"abc", "abd", ClassDef, -1},
                          Case{"B", "a", String, -1}, Case{"", "a", String, -1}})
        EXPECT_EQ(comparecells(c.a, c.b, c.kind), c.order) << c.a << " " << c.b;
    TData data = colours();
    data.featuredefs.resize(4);
    data.featuredefs[2].kind = Real;
    // Columns count from 0 and features from 1, so column 1 is feature 2. A column outside the
    // features is compared as text.
    EXPECT_EQ(columnkind(data, 1), Real);
    EXPECT_EQ(columnkind(data, 7), String);
    EXPECT_EQ(columnkind(data, -1), String);
}

TEST(Division, EachRunOfOneSelectionStateIsAPart) {
    // Five rows, rows 2 and 3 selected: row 1, rows 2 and 3, rows 4 and 5.
    const Tcounttable counts = divisioncounts({false, true, true, false, false}, {1, 2, 2, 1, 3}, 3);
    // The arguments are the selection state of each row, the class of each row and the number of
    // classes; at() takes the part and then the class, both from 1.
    ASSERT_EQ(counts.parts(), 3);
    EXPECT_EQ(counts.at(1, 1), 1.0);
    EXPECT_EQ(counts.at(2, 2), 2.0);
    EXPECT_EQ(counts.at(3, 1), 1.0);
    EXPECT_EQ(counts.at(3, 3), 1.0);
    EXPECT_EQ(counts.at(1, 2) + counts.at(2, 1) + counts.at(3, 2), 0.0);

    // A row of class -1 belongs to its part but is counted under no class.
    EXPECT_EQ(divisioncounts({true, true}, {1, -1}, 2).parts(), 1);
    EXPECT_EQ(divisioncounts({true, true}, {1, -1}, 2).at(1, 1), 1.0);
    EXPECT_EQ(divisioncounts({}, {}, 2).parts(), 0);
    // Alternations without end: one part per row, more than a hundred.
    std::vector<bool> alternating;
    for (int i = 0; i < 150; ++i) alternating.push_back(i % 2 == 0);
    EXPECT_EQ(divisioncounts(alternating, std::vector<int>(150, 1), 2).parts(), 150);
}

TEST(Subtree, TheSizeTextWithTheNetworkKindsOfANetworkNode) {
    Tnode root;
    Tnode& a = addchild(root, "a", '=', "a", 1, 1);
    Tnode& b = addchild(root, "b", '=', "b", 1, 1);
    addchild(a, "a1", '=', "1", 1, 1);
    addchild(a, "a2", '=', "2", 1, 1);
    addchild(b, "b1", '=', "1", 1, 1);
    addchild(b, "b2", '=', "2", 1, 1);
    // The root, two children and four leaves make 7. These nodes carry no network code, so the
    // text ends after the leaves.
    EXPECT_EQ(subtreetext(root), "7 Nodes 4 Leaves ");
    EXPECT_EQ(subtreetext(a), "3 Nodes 2 Leaves ");

    // Two single-layer splits and one with a hidden layer below a network
    // root: a split's kind is its first child's network code div 10.
    Tnode net;
    // The root's own code decides whether kinds are counted at all. The splits of net and n1 have
    // first children with code 10, so 10 div 10 = 1 makes two Uni; the first child of n11 has code
    // 20, which makes one Multi.
    net.network.netcode = 10;
    Tnode& n1 = addchild(net, "N", 'N', "0", 0, 1);
    addchild(net, "N", 'N', "1", 0, 1);
    n1.network.netcode = 10;
    Tnode& n11 = addchild(n1, "N", 'N', "0", 0, 1);
    addchild(n1, "N", 'N', "1", 0, 1);
    n11.network.netcode = 10;
    addchild(n11, "N", 'N', "0", 0, 1).network.netcode = 20;
    addchild(n11, "N", 'N', "1", 0, 1);
    EXPECT_EQ(subtreetext(net), "7 Nodes 4 Leaves 2 Uni 1 Multi");
    // The networks further down are unchanged, yet the counts disappear because the listed node
    // itself is no longer a network node.
    net.network.netcode = 0;
    EXPECT_EQ(subtreetext(net), "7 Nodes 4 Leaves ");
}

TEST(Legend, SymbolsByClassAndTheLegendText) {
    EXPECT_EQ(legendtext({"yes", "no", "maybe"}), "+ yes - no * maybe ");
    const std::vector<std::string_view> first = {"+", "-", "*", "o", "@", "$", "\"", "!", "&", ">"};
    std::vector<std::string_view> symbols;
    for (int c = 1; c <= 20; ++c) symbols.push_back(classsymbol(c));
    // Compared before the sort below, which destroys the order by class.
    EXPECT_EQ(std::vector<std::string_view>(symbols.begin(), symbols.begin() + 10), first);
    // Twenty classes, twenty different symbols; outside them a dot.
    std::sort(symbols.begin(), symbols.end());
    // unique only finds equal neighbours, which is why the symbols were sorted; it returns the end
    // when none repeat.
    EXPECT_EQ(std::unique(symbols.begin(), symbols.end()), symbols.end());
    for (int c : {0, -1, 21, 1000}) EXPECT_EQ(classsymbol(c), ".");
}

TEST(Networkhint, TheNodesTestFiguresWithTwoDecimals) {
    setdecimalseparator('.');
    Tnode node;
    node.unimean = 0.126;
    node.univariance = 0.01;
    node.multimean = 0.2;
    node.multivariance = 1.0 / 3.0;
    node.fratio = 4.7449;
    // The figure after +- is the variance as stored, not its root: 1/3 gives 0.33, where the root
    // would give 0.58. The ratio 4.7449 is rounded once, to 4.74.
    EXPECT_EQ(networkhint(node), "Uni 0.13+-0.01;Multi 0.20+-0.33;Ratio 4.74;");
}

}  // namespace
}  // namespace varno
