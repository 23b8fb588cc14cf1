#pragma once
// Instances, instance sets and tree nodes. An instance set and a tree node are
// one type: a node's instance list holds the members of the set, and a tree is
// a set whose node has children. A learner that splits a node moves the node's
// instances into the children it creates.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/data/featurerow.h"
#include "core/data/valuetext.h"
#include "platform/matrix.h"

namespace varno {

enum Tfeaturekind : std::uint8_t { String = 0, Real = 1, Integer = 2, ClassDef = 3 };

inline const std::string kMissing = "?";

// One value of one instance, in 24 bytes (a set holds one per value): the
// number, the integer, then the text and the kind packed behind them.
struct Tfeature {
    Tfeature() = default;
    Tfeature(Tfeaturekind kind, std::string_view text, double realvalue, std::int32_t intvalue)
        : realvalue(realvalue), intvalue(intvalue), text(text), kind(kind) {}

    double realvalue = 0.0;   // Real values, z-scores and one-hot inputs
    std::int32_t intvalue = 0;
    Tvaluetext text;          // the value as read; "?" is missing
    Tfeaturekind kind = String;
};
static_assert(sizeof(Tfeature) == 24);

// A number a learner gives an instance while it grows a tree from the set,
// which moves with the instance and is not copied: a copy starts unnumbered.
class Tinstancetag {
public:
    static constexpr std::int32_t kNone = -1;
    Tinstancetag() = default;
    Tinstancetag(const Tinstancetag&) {}
    Tinstancetag& operator=(const Tinstancetag&) {
        value = kNone;
        return *this;
    }
    Tinstancetag(Tinstancetag&&) = default;
    Tinstancetag& operator=(Tinstancetag&&) = default;
    std::int32_t value = kNone;
};

// One instance: features are used from index 1; index 0 exists and is never read.
struct Telement {
    bool marked = false;
    Tinstancetag tag;
    Tsharedrow<Tfeature> features;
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

// The number a value text holds, kept with the text it was read from, so a
// branch reads each text once however many instances it tests.
struct Tvaluenumber {
    std::string text;
    std::optional<double> number;
    bool read = false;
};

class Tnode;
using Pnode = std::unique_ptr<Tnode>;

class Tnode {
public:
    Tnode() = default;
    Tnode(std::string name, std::string value, char op, Tnode* parent, int feature)
        : label(std::move(name)), op(op), value(std::move(value)), parent(parent), feature(feature) {}
    Tnode(Tnode&&) = default;
    Tnode& operator=(Tnode&&) = default;
    // Releases the subtree without recursion, so a degenerate tree of any depth
    // cannot exhaust the stack.
    ~Tnode();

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
    mutable Tvaluenumber valuenumber, value2number;   // filled by the branch tests

    bool isleaf() const { return children.empty(); }
};

// A new node; children start empty and every other field empty or zero.
Pnode newnode(std::string name, std::string value, char op, Tnode* parent, std::vector<Telement> instances,
              int feature);
// A new empty instance set: label "All", blank operator, no links, feature 0.
Pnode newset();

// The number of instances in the node's own list (descendants not counted).
int countinstances(const Tnode& node);
// The i-th instance, counted from 1; nullptr when i is below 1 or above the count.
Telement* getinstance(Tnode& node, int i);
const Telement* getinstance(const Tnode& node, int i);
// The last instance; nullptr for an empty set.
Telement* lastinstance(Tnode& node);
const Telement* lastinstance(const Tnode& node);

// A copy that owns its own features, index 0 included.
Telement copyelement(const Telement& src);
// Appends e itself (moved: nothing is copied) or a copy of it; returns the
// appended instance, valid until the node's list next grows or shrinks.
Telement& addinstance(Tnode& node, Telement&& e);
Telement& addinstance(Tnode& node, const Telement& e);
// Appends a copy of every instance of src, in order, behind dst's own; with
// create (or a null dst) dst first becomes a new empty set.
void copyset(const Tnode& src, Pnode& dst, bool create);

// Releases the tree under the cell. With keeproot the root stays, without
// children and instances; without it the cell becomes null.
void freetree(Pnode& cell, bool keeproot);

// The distinct texts of feature k in first-seen order, "?" excluded; texts
// that differ only in the letter case of A-Z count as one, the first spelling kept.
std::vector<std::string> distinctvalues(const Tnode& node, int k);
// The same, with the place (from 1) among them of each instance's text, in
// the instances' order: 0 for "?" and for a text that is not the listed
// spelling exactly.
std::vector<std::string> distinctvalues(const Tnode& node, int k, std::vector<std::int32_t>& places);

struct Tfeaturedef;

// The centre of the set over features 1..n with the kinds of the feature
// table: the most frequent text of a String feature, the mean of a Real or
// Integer one (as Real with realint, else rounded half to even). An empty set
// marks res and fills nothing. The instances hold features 1..n and the table
// entries 1..n, as every set of a run does.
void meaninstance(const Tnode& node, int n, const std::vector<Tfeaturedef>& featuredefs, Telement& res,
                  bool realint);
// The centres of groups of the set's instances, taken in one walk along
// them: groups holds a group per instance, and res[g] (g from 1 to
// res.size() - 1; entry 0 unused) becomes what meaninstance makes of a set
// of group g's instances in their order. An instance of a group outside
// 1..res.size() - 1 (0 for none) is in no centre. Throws invalid_argument
// when groups does not hold one entry per instance.
void meaninstances(const Tnode& node, const std::vector<int>& groups, int n,
                   const std::vector<Tfeaturedef>& featuredefs, std::vector<Telement>& res, bool realint);
// The sample standard deviation of each numeric feature 1..n as Real; other
// features, and every feature of an empty set, keep res's entry.
void stdinstance(const Tnode& node, int n, const std::vector<Tfeaturedef>& featuredefs, Telement& res);
// The same about the set's mean instance as meaninstance made it with
// realint, for a caller that has it already.
void stdinstance(const Tnode& node, int n, const Telement& mean, Telement& res);
// Dissimilarity of two instances over features 1..n by a's kinds: 1 per
// differing text, the squared difference of numbers; 1000 when either is marked.
double distance(const Telement& a, const Telement& b, int n);

class TRandom;
// Fills a and b (emptied first) with copies of the node's instances: percent
// of them, drawn at random, go to a and the rest to b; the node keeps its own.
void randomsplit(const Tnode& node, Tnode& a, Tnode& b, int percent, TRandom& random);

}  // namespace varno
