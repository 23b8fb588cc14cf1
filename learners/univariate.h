#pragma once
// The tree learners whose branches test one feature at a time (ID3-style
// trees and the genetic search over them), and the end of their runs.
// Continuous features are cut by the shared split search of the tree learner
// base; the splits on discrete (String) features, one branch per value, are
// this class's.
#include <optional>
#include <span>

#include "core/tree/basetree.h"
#include "learners/publish.h"

namespace varno {

class TUnivariate : public TBasetree {
public:
    using TBasetree::TBasetree;

    // The merit of splitting the node by every value of discrete feature k:
    // the class-weighted impurity (criterion) of the partition of the node's
    // own instances by their exact text of feature k, one part per distinct
    // value in first-seen order. Instances whose text is "?", or differs from
    // the listed spelling of its value only in letter case, are counted in no
    // part; classes are read at classfeature. Nothing when no instance of the
    // node has a value of k: such a feature offers no split. The node is not
    // changed.
    std::optional<double> discretemerit(const Tnode& node, int k, int classfeature, int criterion) const;
    // The same with the class index of each of the node's instances
    // (classesof(node)), which a caller weighing every feature makes once.
    std::optional<double> discretemerit(const Tnode& node, int k, std::span<const int> classes, int criterion) const;
    // The same from each instance's part (from 1, 0 for none) among the
    // `parts` distinct values, as distinctvalues gives them.
    std::optional<double> discretemerit(std::span<const std::int32_t> places, int parts, std::span<const int> classes,
                                        int criterion) const;

    // Splits the node into one child per distinct value of discrete feature
    // k, in first-seen order, labelled "Feature" k "=" value and testing '='
    // on it. The instances whose text is the value exactly move, in their
    // order, into its child; the others stay in the node. Each child's
    // majority is that of its instances.
    void discretesplit(Tnode& node, int k);
    // The same split from each of the node's instances' part (from 1, 0 for
    // none) among the `parts` distinct values, in the node's order, as
    // distinctvalues(node, k, places) gives them; the children's majorities
    // are left to the caller.
    void discretesplit(Tnode& node, int k, std::span<const std::int32_t> places, int parts);

    Tfamily family() const override { return Tfamily::univariate; }

    // Main thread: publishes the finished run (learners/publish.h): the run
    // time in status panel 3, the tree file under the learner's folder, the
    // result message or the batch row with the test result counted afresh
    // and the tree's nodes and leaves.
    void publishresults() override;

protected:
    // The test result and the tree's nodes and leaves of a run that will
    // send a result message or write a batch row, counted by the run's
    // thread on the tree it has left: nothing touches the tree or the test
    // set between then and the publication.
    void bodyended() override;

    // End of an interactive run, in the run's thread: the page's tree view
    // shows the tree, its instance list is emptied with a column per feature,
    // status panel 2 shows the test result, the progress bar is hidden and the
    // View page's instance list gets this learner's popup.
    void showresults();

private:
    Runfigures countfigures();
    std::optional<Runfigures> counted_;   // by bodyended, for the publication
};

}  // namespace varno
