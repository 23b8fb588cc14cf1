#pragma once
// What a page's instance list shows of a tree node, and what the page says
// about it: the listed rows (at most Max Elements + 1, while every instance
// walked is counted by its class), the order of a sorted column, the parts of
// a division the user makes by selecting rows, the size of the node's subtree
// and the class symbols of its legend. Nothing here holds a node: the rows
// are texts, so a list outlives the run whose tree it showed.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/data/dataset.h"
#include "core/data/nodes.h"
#include "core/tree/impurity.h"

namespace varno {

// Which instances a node's listing shows.
enum class Tlistmode : std::int32_t {
    trainset = 0,   // the training instances under the node
    testset = 1,    // the test instances whose path reaches the node
    pruneset = 2,   // the prune instances whose path reaches it
};

// One row: the texts of features 1..n of the listing's definition, and the
// flag that counting a set's correct classifications left on the instance.
struct Tlistedrow {
    std::vector<std::string> texts;
    bool marked = false;
};

struct Tlisting {
    std::vector<Tlistedrow> rows;
    // By class index from 1 (entry 0 unused), one per class of the definition.
    std::vector<std::int32_t> classcounts;
    std::int32_t listedcount = 0;
};

// The sets a listing of the test or prune instances goes through, and how
// their paths are tested.
struct Tlistsets {
    const Tnode* testset = nullptr;
    const Tnode* pruneset = nullptr;
    bool multivariate = false;
};

// The row of an instance: its texts of features 1..featurecount of data (an
// instance too short shows empty texts past its end).
Tlistedrow listedrow(const Telement& instance, const TData& data);

// Lists the instances of the cell by mode into listing, behind the rows it
// already holds: a row is added while the listing holds at most maxelements
// rows, and every instance walked is counted, in listedcount and by the
// class its class text names (an unknown class in none). The trainset mode
// walks the cell's subtree in pre-order; the other two walk the set once,
// taking the instances whose path from the tree's root reaches the cell, so
// each is listed once. A missing set lists nothing.
void listinstances(const Tnode& cell, Tlistmode mode, const TData& data, const Tlistsets& sets, int maxelements,
                   Tlisting& listing);

// A list's sort: its column (0 the first) and direction, 0 descending and 2
// ascending; a click on the column sorted last turns the direction round, a
// click on another column sorts it descending.
struct Tlistsort {
    int column = 0;
    int direction = 0;
    void click(int clicked);
};

// The kind of the feature shown in list column `column`, by the definition;
// a column past its features counts as text.
Tfeaturekind columnkind(const TData& data, int column);

// The order of two cells of a column of the given kind: below 0 when a comes
// first in ascending order. Real and Integer columns compare the numbers the
// texts hold, and a text that holds no number ("?" of a filled value) comes
// after every number; texts compare byte by byte.
int comparecells(std::string_view a, std::string_view b, Tfeaturekind kind);

// The division the selection of a list makes: each run of consecutive rows
// of the same selection state is one part, in the list's order. classes: the
// class index of each row's class text; the counts are by part and class.
Tcounttable divisioncounts(const std::vector<bool>& selected, const std::vector<int>& classes, int classcount);

// The size of the node's subtree for the status bar: "n Nodes m Leaves ",
// for a network node followed by "u Uni h Multi".
std::string subtreetext(const Tnode& node);
// The count of the listing and its classes 1..classcount: "n Data (a,b,c)".
std::string listedtext(const Tlisting& listing, int classcount);

// The symbol of class c in legends and scatter plots; classes past the
// symbols, and an unknown class, share a dot.
std::string_view classsymbol(int c);
// The legend of the classes: each symbol, a blank, the class name, a blank.
std::string legendtext(const std::vector<std::string>& classes);
// The network-type test figures of a node for its tree view's hint.
std::string networkhint(const Tnode& node);

}  // namespace varno
