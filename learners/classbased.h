#pragma once
// The class-grouping learners (discriminant and network trees) split a node
// by dividing the classes present there into two groups and training a
// two-group separator on the node's instances labelled by group. What they
// share lives here: the current division of the classes, the instances of
// each group and their means, the memory of divisions already tried, and the
// five class-selection methods built from those steps. A learner supplies
// the separator: its training on the groups as built, the merit of the
// division it trained, and which side of it an instance falls on.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/matrix.h"

namespace varno {

class TData;
class TRandom;
class Tnode;

// The side of one class at the node being split.
enum Tclassside : std::uint8_t { Firstgroup = 0, Secondgroup = 1, Unplaced = 2, Absent = 3 };

// A division of the classes, by class index from 1 (entry 0 unused).
using Tsides = std::vector<Tclassside>;

// The class-selection methods; the codes are the items of the pages' "Class
// Selection" lists and of a batch line's field.
enum Tclassselection : std::int32_t { Exchange = 0, Meanexchange = 1, Meanselection = 2, Selection = 3, Withall = 4 };

// Why a class-selection code cannot start a run, or nothing when it can.
std::optional<std::string> classselectionrefusal(std::int32_t code);

class TClassbased {
public:
    TClassbased() = default;
    TClassbased(const TClassbased&) = delete;
    TClassbased& operator=(const TClassbased&) = delete;
    virtual ~TClassbased() = default;

    std::int32_t classselection = Exchange;
    std::int32_t presentcount = 0;        // classes present at the node being split
    std::int32_t partcount = 0;           // divisions stored in triedsides
    Tsides classside;                     // the current division
    // Positions (from 0) in the node's list of the instances of each group:
    // [1] the first group, [2] the second, [3] both, [c + 3] class c while it
    // is not yet placed.
    std::vector<std::vector<int>> groupnode;
    // The mean input row (1 x n) of each group as last built; no matrix for an
    // empty group, whose distance to anything is 1000.0.
    std::vector<TMatrix> groupcentroid;
    // The divisions already tried, rows counted from 1 (row 0 holds nothing).
    std::vector<Tsides> triedsides;

    // Every class whose side is not Absent gets side Random(2).
    void randomsides(Tsides& sides);
    // True when no class has side 0, or none has side 1.
    bool onesided(const Tsides& sides) const;
    // True when a stored row 1..count equals sides, or sides with 0 and 1 exchanged.
    bool alreadytried(const Tsides& sides, int count) const;
    // Reads the node's inputs and classes once, marks every class Absent and
    // the present ones Unplaced, and counts them into presentcount. Instances
    // whose class is none of the dataset's mark no class.
    void markclasses(const Tnode& node);
    // Rebuilds the group sets and their means from the node's instances (read
    // by markclasses) and the current sides.
    void buildgroups();
    // The mean input row of the instances whose class is on side 0 (sel -1),
    // on side 1 (sel 0) or is class sel (sel >= 1).
    TMatrix groupmean(int sel) const;
    // Places one or two unplaced classes by distances between means; returns
    // whether any class was unplaced when called.
    bool meanselect();
    // Side of class c: 0 becomes 1, 1 becomes 0, 2 and 3 stay.
    static void flipside(Tsides& sides, int c);
    // True when flipping class c leaves both sides with at least one class.
    bool canflip(int c);

    // The input rows (r x n) of the instances at the given positions.
    TMatrix inputrows(const std::vector<int>& positions) const;
    // The node's input rows, as markclasses read them.
    const TMatrix& nodeinputs() const { return inputs_; }
    // The class index of the instance at position i, 0 for none.
    int classat(int i) const { return classes_[static_cast<std::size_t>(i)]; }

    // Divides the node's classes by the run's method and leaves the division
    // the learner kept in classside. False when no division can split the
    // node: fewer than two classes present, no grouping trained, or a stop
    // was asked for.
    bool choosegrouping(const Tnode& node);

protected:
    virtual const TData& groupingdata() const = 0;
    virtual TRandom& groupingrandom() = 0;
    virtual bool groupingstopped() const = 0;
    // The impurity of the node under the run's criterion.
    virtual double groupingimpurity(const Tnode& node) const = 0;
    // Trains the separator on the groups as built; false when this division
    // gives no split (it is then never split on).
    virtual bool traingrouping(const Tnode& node) = 0;
    // The merit of the latest training's split of the node (lower is better).
    virtual double groupingmerit(const Tnode& node) = 0;
    // The fraction of the given instances of the node that the latest
    // training sends to the first child.
    virtual double firstfraction(const Tnode& node, const std::vector<int>& positions) = 0;
    // The latest training becomes the one the split will use.
    virtual void keeptraining() = 0;

private:
    int classcount() const;
    bool exchangeclasses(const Tnode& node, bool usemean);
    bool selectclasses(const Tnode& node, bool usemean);
    bool allpartitions(const Tnode& node);
    bool trained(const Tnode& node);

    TMatrix inputs_;
    std::vector<int> classes_;
};

}  // namespace varno
