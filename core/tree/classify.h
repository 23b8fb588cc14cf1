#pragma once
// Classification by a grown tree or a voting forest, and the count of a set's
// instances classified correctly.
//
// An instance goes down from the node it starts at: at every inner node the
// first child that admits it (core/treemeasures.h, admits) is entered, until
// a leaf, whose majority class is the prediction. When no child of a node
// admits the instance it reaches no leaf and is classified as not correct.
// An instance whose class text names no class of the dataset is never
// correct. Classification changes nothing in the tree.
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "core/data/dataset.h"
#include "core/data/nodes.h"

namespace varno {

// The class index of the instance's class text in the dataset (from 1); -1
// when the text names no class or the instance has no class feature.
int instanceclass(const Telement& instance, const TData& data);

// The path of one instance as the tree popup lists it: at every level passed,
// the labels of all children of the node, the path going on under the child
// entered; last the name of the class of the leaf reached. Discriminant and
// network branches list no level: the path goes on under the level before.
struct Tpathlevel {
    std::vector<std::string> captions;   // the children's labels, in order
    std::size_t entered = 0;             // the position (from 0) of the child entered
};
struct Tpathlisting {
    std::vector<Tpathlevel> levels;
    // None when no leaf is reached, or when the leaf's majority is not one of
    // the dataset's classes.
    std::optional<std::string> leafclass;
};

// The leaf the instance reaches from node; nullptr when no child of some node
// on the way admits it. multivariate chooses how numeric branches test
// (hyperplane projections for the multivariate learners' trees). With path,
// the way taken is listed into it.
const Tnode* reachleaf(const Tnode& node, const Telement& instance, const TData& data, bool multivariate,
                       Tpathlisting* path = nullptr);

// The instance reaches a leaf whose majority is the instance's class.
bool classify(const Tnode& node, const Telement& instance, const TData& data, bool multivariate,
              Tpathlisting* path = nullptr);

// The class a voting forest predicts: each child of root is one tree, entered
// at its own root without testing that root's branch condition, and votes for
// the class of the leaf it reaches. The class with the most votes wins, ties
// going to the lowest class index, which is also the prediction when no tree
// votes (a tree in which the instance finds no branch, or whose leaf has no
// class, casts no vote); 0 only for a dataset without classes.
int forestvote(const Tnode& root, const Telement& instance, const TData& data, bool multivariate);

// The number of the set's instances that the tree of root (with forest, the
// voting forest under root) classifies correctly. Each instance's marked flag
// becomes whether it was.
int countcorrect(const Tnode& root, Tnode& set, const TData& data, bool forest, bool multivariate);

}  // namespace varno
