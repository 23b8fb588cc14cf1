#pragma once
// The scatter plot of a node's instances on two features: where each
// instance's class symbol stands in a box, larger values higher, a margin of
// 10 pixels kept on every side. The points are worked out afresh for the
// box's size from the node, which the page holds only while its run lives.
#include <optional>
#include <vector>

#include "core/data/dataset.h"
#include "core/data/nodes.h"

namespace varno {

// The plotted features, by their positions among the run's features from 1
// (the class feature included); 0 is not chosen.
struct Tscatteraxes {
    int x = 0;
    int y = 0;
};

struct Tscatterpoint {
    int x = 0;
    int y = 0;
    int classindex = -1;   // of the instance's class text; -1 for none
};

// Whether the axes can be plotted with the definition: both chosen, each a
// Real or Integer feature of it.
bool plottable(const Tscatteraxes& axes, const TData& data);

// The points of the instances of the cell's subtree, the cell's own first,
// then each child's subtree in order, in a box of width by height pixels:
// x = (value - least) * (width - 20) / range + 10 and y = height - (value -
// least) * (height - 20) / range - 10, each to the nearest pixel, halves to
// the even one; a feature whose values are all the same stands at 10. None
// when the axes are not plottable; an instance that lacks a numeric value
// of either feature is left out.
std::optional<std::vector<Tscatterpoint>> scatterpoints(const Tnode& cell, const Tscatteraxes& axes, const TData& data,
                                                        int width, int height);

}  // namespace varno
