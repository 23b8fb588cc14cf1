#pragma once
// The passes of the coordinate search over a hyperplane: a pass moves every
// coefficient in turn and searches the threshold again; passes go on while
// the merit falls, by more than the tolerance, and a pass that made the split
// worse is undone. The pass itself is the caller's.
#include <functional>

#include "core/data/nodes.h"

namespace varno {

struct Tpassstate {
    Thyperplane h;
    double threshold = 0.0;
};

struct Tpassresult {
    Tpassstate state;
    double merit = 0.0;
    int passes = 0;   // passes run, the undone one included
};

// From start, whose merit is the node's impurity: while the merit differs
// from the previous pass's (100.0 before the first) by more than epsilon and
// is below it, one pass (pass changes the state and returns its merit); a
// merit of exactly 0.0 ends the passes at once. When the last pass raised the
// merit, the state and merit before it are restored; an equal merit stays.
Tpassresult coordinatepasses(Tpassstate start, double impurity, double epsilon,
                             const std::function<double(Tpassstate&)>& pass);

}  // namespace varno
