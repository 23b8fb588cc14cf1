#pragma once
// Small hand-built trees for the tests of tree code: a dataset of a colour, a
// size and a class, its instances, nodes added one at a time, and a tree's
// shape as one text.
#include <string>
#include <utility>

#include "core/data/dataset.h"
#include "core/data/nodes.h"

namespace varno::testing {

// Feature 1 a colour (String), feature 2 a size (Real), feature 3 the class
// a, b or c.
inline TData colours() {
    TData data;
    data.classes = {"a", "b", "c"};
    data.classfeature = 3;
    data.featurecount = 3;
    data.inputcount = 2;
    return data;
}

inline Telement instance(const std::string& colour, double size, const std::string& cls) {
    Telement e;
    e.features.resize(4);
    e.features[1].kind = String;
    e.features[1].text = colour;
    e.features[2].kind = Real;
    e.features[2].realvalue = size;
    e.features[3].kind = ClassDef;
    e.features[3].text = cls;
    return e;
}

inline Tnode& addchild(Tnode& parent, std::string label, char op, std::string value, int feature, int majority) {
    parent.children.push_back(newnode(std::move(label), std::move(value), op, &parent, {}, feature));
    parent.children.back()->majority = majority;
    return *parent.children.back();
}

// The tree's labels, each node's children in brackets.
inline std::string shape(const Tnode& node) {
    std::string text = node.label;
    if (node.isleaf()) return text;
    text += "(";
    for (const Pnode& child : node.children) text += shape(*child) + (child == node.children.back() ? "" : " ");
    return text + ")";
}

}  // namespace varno::testing
