#pragma once
// The tree of dataset categories: five roots ("Features", "Instance Size",
// "Feature Size", "Class No", "Dominance"), their category nodes, and under
// each category node one node per dataset in it, named by the dataset. A
// dataset of integer or real features stands both under its own node and
// under "All". Every level is sorted by its texts, letter case of A-Z
// ignored, as the tree view shows it.
#include <string>
#include <vector>

#include "core/data/categories.h"

namespace varno {

class Tdatasetlist;

struct Tcategorynode {
    std::string text;
    std::vector<Tcategorynode> children;
};

std::vector<Tcategorynode> categorytree(const Tdatasetlist& datasets, const Tcategorylimits& limits);

}  // namespace varno
