#pragma once
// Instances, instance sets and tree nodes. An instance set and a tree node are
// one type: a node's instance list holds the members of the set, and a tree is
// a set whose node has children. A learner that splits a node moves the node's
// instances into the children it creates.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/matrix.h"

namespace varno {

enum Tfeaturekind : std::uint8_t { String = 0, Real = 1, Integer = 2, ClassDef = 3 };

inline const std::string kMissing = "?";

// One value of one instance.
struct Tfeature {
    Tfeaturekind kind = String;
    std::string text;         // the value as read; "?" is missing
    double realvalue = 0.0;   // Real values, z-scores and one-hot inputs
    std::int32_t intvalue = 0;
};

// One instance: features are used from index 1; index 0 exists and is never read.
struct Telement {
    bool marked = false;
    std::vector<Tfeature> features;
};

// The one-output network that decides a network branch; arrays are used from 1.
struct TNetwork {
    std::vector<double> hiddenweights;
    std::vector<double> hiddenbias;
    std::vector<double> outweights;
    double outbias = 0.0;
    std::vector<double> inputs;
    std::vector<double> hiddenout;
    double output = 0.0;
    std::int32_t netcode = 0;
};

// Hyperplane of a hyperplane branch, used from 1: coefficients, then the
// threshold, then the merit (a merit of -1.0 marks a node that becomes a leaf).
using Thyperplane = std::vector<double>;

class Tnode;
using Pnode = std::unique_ptr<Tnode>;

class Tnode {
public:
    Tnode() = default;
    Tnode(std::string name, std::string value, char op, Tnode* parent, int feature)
        : label(std::move(name)), op(op), value(std::move(value)), parent(parent), feature(feature) {}

    std::vector<Telement> instances;   // the members of the set, in list order
    std::string label;                 // "All" for a set, "Trees" for a forest root, else the branch condition
    double impurity = 0.0;
    char op = ' ';                     // '=', '<', '>', '!', 'L', 'N', or blank
    std::string value;
    std::string value2;
    std::vector<Pnode> children;       // in the order the split made them
    Tnode* parent = nullptr;
    std::int32_t majority = 0;
    TNetwork network;
    std::vector<double> msecurve;
    std::int32_t feature = 0;
    Thyperplane weights;
    TMatrix discriminant;
    std::vector<bool> used;            // input k takes part in the hyperplane, from 1
    double unimean = 0.0, multimean = 0.0;
    double univariance = 0.0, multivariance = 0.0;
    double fratio = 0.0;
    std::int32_t drawx = 0, drawy = 0;
    TMatrix transform;
    Telement centre;

    bool isleaf() const { return children.empty(); }
};

}  // namespace varno
