#pragma once
// The end of every learning run. Once a run's thread has left Execute (also
// after a stop request, so a stopped run publishes what it has), its end
// handler publishes it on the main thread, in this order: the run time goes
// to the page's status bar; a run that reads the selected files saves its
// tree file when it is neither a batch run nor in client mode; the run is
// marked finished; then a run in client mode sends its result message to the
// server, and otherwise a batch run writes its row of the batch result grid.
// Each learner family says where its run time goes, which tree it saves and
// how it counts its figures; the order and the texts are shared.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/data/nodes.h"
#include "core/run/runtype.h"
#include "core/run/runview.h"

namespace varno {

// The test result of a finished run.
struct Runfigures {
    int correct = 0;
    int testcount = 0;
    // A tree learner's node cell (nodes "/" leaves, with more figures for
    // some trees); none for a learner without a tree.
    std::optional<std::string> nodes;
};

// How a learner family publishes its runs.
struct Publishing {
    int timepanel = 3;                   // the status panel of the run time
    // The tree saved when the run asks for its tree file, in the learner
    // folder given; none for a learner without a tree, which saves nothing.
    const Tnode* tree = nullptr;
    std::string learnerfolder;
    // Counts the figures of the result message or the batch row, once, and
    // only for a run that sends or writes one.
    std::function<Runfigures()> figures;
};

// The run time as it is shown and sent: seconds with two decimals in fixed
// notation and the locale's decimal separator.
std::string runtimetext(double seconds);

// correct + " OUT OF " + count, the test result of a learner page.
std::string testresulttext(int correct, int count);

// The node cell of a tree: its nodes, "/", its leaves.
std::string nodefigures(const Tnode& root);

// The result message a client sends for a finished run: "1;2;" (a tree
// learner) or "1;1;" (no node figures), the run number, the iteration,
// correct "/" test count and the run time, each ended by ";" but the last,
// and for a tree learner ";" and its node cell.
std::string resultmessage(const TRuntype& run, const Runfigures& figures, const std::string& runtime);

// The cells of a run's batch row: its name directly followed by its
// iteration, correct "/" test count, the node cell (none without one, which
// leaves the grid's cell as it was) and the run time.
std::vector<Batchcell> batchrow(const TRuntype& run, const Runfigures& figures, const std::string& runtime);

// The publishing procedure above, on the main thread. A tree file that
// cannot be saved is told through the prompter, the run keeps savepending
// and is published and finished all the same. An empty tree directory saves
// nothing rather than a file below the working folder.
void publishresults(TRuntype& run, const Publishing& how);

}  // namespace varno
