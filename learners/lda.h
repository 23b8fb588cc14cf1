#pragma once
// The discriminant tree: every internal node splits its instances in two by
// a linear discriminant between two groups of the node's classes, found in a
// whitened principal-component space of the node's inputs. The classes are
// divided by the run's class-selection method; each division tried is
// trained and scored by the impurity of the split it makes, and the node is
// split by the one kept when both sides then receive instances.
//
// A run is made with makerun<TLDA>(links, classselection, pcaalways), set up
// by the run driver as every multivariate run and started.
#include <cstdint>
#include <string>
#include <vector>

#include "learners/classbased.h"
#include "learners/discriminant.h"
#include "learners/multivariate.h"

namespace varno {

class TLDA : public TMultivariate, public TClassbased {
public:
    // Refused (invalid_argument) for a class selection that is none of the
    // five methods.
    TLDA(const Runlinks& links, std::int32_t classselection, bool pcaalways);

    bool pcaalways = false;   // "PCA" is "Always", not "When Required"
    bool splitvalid = false;  // both sides of the kept split receive instances

    // Grows the subtree below node through the growth walk, as every
    // multivariate tree but that the memory in use goes to panel 4 at every
    // node (in a batch run to the Batch Runs page as well), not after each
    // split.
    void buildtree(Tnode& node) override;

    // The label of both children of a split kept with k of n components.
    static std::string branchlabel(int k, int n);

protected:
    // The node's centre, its classes divided and the kept discriminant's side
    // counts shown; a leaf, its instances not counted as placed, when no
    // division trains or the kept one sends every instance to one side.
    Tsplitverdict choosesplit(Tnode& node) override;
    // The two children of the kept discriminant.
    void applysplit(Tnode& node) override;

    const TData& groupingdata() const override { return data; }
    TRandom& groupingrandom() override { return random(); }
    bool groupingstopped() const override { return Terminated(); }
    double groupingimpurity(const Tnode& node) const override { return nodeimpurity(node, partitionmerit); }
    bool traingrouping(const Tnode& node) override;
    double groupingmerit(const Tnode& node) override;
    double firstfraction(const Tnode& node, const std::vector<int>& positions) override;
    void keeptraining() override { chosen_ = latest_; }

private:
    // Whether the node's instance at position i goes to the first child of t.
    bool firstside(int i, const Tldatraining& t) const;

    TMatrix centre_;          // input row of the node's centre
    Tldatraining latest_;     // the latest training at the node
    Tldatraining chosen_;     // the training the split will use
    std::vector<bool> sides_; // first child or not, by position, of the kept split
    std::vector<bool> latestsides_;   // the same for the latest training
    std::vector<int> classes_;        // the node's class indexes, by position
};

}  // namespace varno
