#pragma once
// The tree learners whose branches test one feature at a time (ID3-style
// trees and the genetic search over them), and the end of their runs.
#include "core/basetree.h"

namespace varno {

class TUnivariate : public TBasetree {
public:
    using TBasetree::TBasetree;

    // The end handler the run driver attaches to a univariate run
    // (run.OnTerminate = &TUnivariate::runterminate): on the main thread it
    // carries out the run's publishresults. Refused (logic_error) for a run
    // of another family.
    static void runterminate(TRuntype& sender);

    // Main thread: publishes the finished run (learners/publish.h): the run
    // time in status panel 3, the tree file under the learner's folder, the
    // result message or the batch row with the test result counted afresh
    // and the tree's nodes and leaves.
    void publishresults();

protected:
    // End of an interactive run, in the run's thread: the page's tree view
    // shows the tree, its instance list is emptied with a column per feature,
    // status panel 2 shows the test result, the progress bar is hidden and the
    // View page's instance list gets this learner's popup.
    void showresults();
};

}  // namespace varno
