#pragma once
// The tree learners whose nodes are split in two by a hyperplane over the
// run's inputs (the one-hot expanded, z-scored features): the hyperplane
// searchers (CART's coordinate search, the genetic search of hyperplanes) and
// the class-grouping learners (discriminant and network trees). What they
// share is here: the merit of a hyperplane at a threshold and at its best
// threshold, the split by a hyperplane, the start hyperplane of a node, the
// coordinate search with its backward elimination of inputs, and the end of a
// run, which z-scores the prune and test sets with the training statistics
// before they meet the tree.
//
// A hyperplane h holds, with n the dataset's input count, the coefficients at
// 1..n, the threshold at n + 1 and the merit at n + 2, where -1.0 marks a node
// that stays a leaf. Every projection is the one of core/tree/projection.h.
#include <cstdint>
#include <optional>
#include <string>

#include "core/tree/basetree.h"
#include "core/tree/treefile.h"

namespace varno {

// A hyperplane and its threshold and merit fit the tree record's weights.
inline constexpr int kMosthyperplaneinputs = static_cast<int>(kRecordentries) - 2;

// Why a multivariate run on the definition cannot be set up (more inputs
// than a tree file can keep with a hyperplane), or nothing when it can.
std::optional<std::string> hyperplanerefusal(const TData& data);

// The hyperplane's merit when it stays a leaf.
inline constexpr double kLeafmerit = -1.0;

class TMultivariate : public TBasetree {
public:
    using TBasetree::TBasetree;

    // The feature selection of the coordinate search: 0 "None", 1 "Cart"
    // (backward elimination of inputs). Only CART sets it.
    std::int32_t featureselection = 0;
    // The coordinate search goes on while a pass lowers the merit by more.
    double epsilon = 0.0;

    Tfamily family() const override { return Tfamily::multivariate; }
    // Grows the subtree below node: the growth walk with the family's policy,
    // or the learner's own.
    virtual void buildtree(Tnode& node) { grow(node); }

    // The dataset's input count: the coefficients of a hyperplane.
    int inputs() const { return data.inputcount; }

    // The merit of sending the node's instances whose projection on h over
    // n inputs is at most t to one side and the rest to the other: the
    // impurity of each side under the criterion (with the run's class
    // weights), weighted by the plain instance counts of the sides. 10000.0
    // when a side is empty. The node is not changed.
    double hyperplanemerit(const Tnode& node, const Thyperplane& h, int n, int criterion, double t) const;
    // The merit of the best threshold along the node's projections on h; the
    // threshold is left in the run's threshold (unchanged when the
    // projections offer none).
    double besthyperplanemerit(const Tnode& node, const Thyperplane& h);
    // Splits the node by h at its threshold h[n + 1] (core/tree/hyperplanesplit.h);
    // the run's threshold becomes that threshold.
    void hyperplanesplit(Tnode& node, const Thyperplane& h);
    // h[1..m] := the square root of 1/n, every other entry up to the record's
    // 120 := 0.0: equal weights of length 1 for m = n, threshold and merit 0.
    static void equalweights(Thyperplane& h, int m, int n);
    // Marks the node's inputs 1..n used (the others not); with mode 1 h
    // becomes the backward elimination's hyperplane (cartselect), which may
    // clear used flags; any other mode leaves h to the caller.
    void findhyperplane(Tnode& node, int mode, Thyperplane& h);
    // The start hyperplane of a node that the growth walk did not make a
    // leaf (its class, curve point and leaf test are the walk's): the
    // backward elimination's with feature selection "Cart", else equal
    // weights, its inputs marked used.
    Thyperplane startnode(Tnode& node);

    // The coordinate search from h's coefficients (its threshold and merit
    // are not read): each used coefficient in turn moved by the best of three
    // trial shifts, the threshold searched again along the new projection,
    // passes repeated while the merit falls by more than epsilon, a pass
    // that raised the merit undone. The result carries its threshold and
    // merit, the merit -1.0 when the node is pure or no split gains 0.0001.
    Thyperplane cartlinear(const Tnode& node, const Thyperplane& h);
    // The backward elimination around the coordinate search: from equal
    // weights, the search is run, and the used input whose removal costs
    // least is dropped (its used flag cleared) while removing it lowers the
    // merit or costs less than a tenth of the costliest removal, as long as
    // more than one input is in use. The result is the last search's.
    Thyperplane cartselect(Tnode& node);

    // Main thread: publishes the finished run: the run time in status panel
    // 3; the tree file under "Cart" (feature selection "None") or "fsCart"
    // ("Cart"), none for another selection; the test set z-scored once with
    // the training statistics before it is counted for the result message
    // or the batch row; a network tree's node cell with its counts of
    // single-layer and hidden-layer splits.
    void publishresults() override;

protected:
    // Interactive: the page's progress and curves start, the tree grows and
    // the run ends as every interactive multivariate run (pruned, shown,
    // counted). Batch: the tree grows and, with post-pruning, is pruned on
    // the z-scored prune set.
    void Execute() override;

    // The end of an interactive run, in the run's thread: with post-pruning
    // the prune set z-scored and the tree pruned on it; the tree view filled,
    // the instance list emptied with a column per feature, the test set
    // z-scored and counted into status panel 2, panels 0 and 1 emptied, the
    // progress bar hidden and the View page's list given this page's popup.
    void showresults();
    // With post-pruning: the prune set z-scored with the training statistics,
    // then the tree pruned on it.
    void prunezscored();
    // The test set z-scored with the training statistics, once whatever path
    // the run's end takes.
    void zscoretestset();

    // A split kept with an empty child: one more "+" in status panel 1.
    void emptysplitkept(Tnode& node) override;

private:
    bool testzscored_ = false;
    std::string plusmarks_;
};

}  // namespace varno
