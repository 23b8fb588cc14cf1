/*
 * Brings out what a finished run has to report: the free publishresults fixes the time text, saves
 * the tree and only then, for a client or batch run, calls the figures function it was handed.
 * TUnivariate answers that call from counted_, which bodyended fills in the run's thread, and
 * counts on the spot when counted_ is empty. An interactive run puts its tree, sizes and
 * accuracies on the page through showresults.
 */
#include "learners/publish.h"

#include <filesystem>

#include "core/run/prompter.h"
#include "core/tree/percent.h"
#include "core/tree/treefile.h"
#include "core/tree/treemeasures.h"
#include "learners/univariate.h"
#include "platform/numbertext.h"

namespace varno {
namespace {

// Saves the run's tree file; false, with the reason told, when it is not saved.
bool savetreefile(TRuntype& run, const Tnode& tree, const std::string& learnerfolder) {
    // Finding the path and writing the file fail separately: the first catch puts its own words
    // before the reason, the second tells the error's text alone.
    std::filesystem::path file;
    try {
        if (run.treedir.empty()) throw Treefileerror("no tree directory is set");
        file = treefilepath(run.treedir, run.data.directory, learnerfolder, run.postpruning, run.splitno,
                            run.trainfile.string());
    } catch (const Treefileerror& error) {
        prompter().message(std::string("The tree is not saved: ") + error.what() + ".");
        return false;
    }
    try {
        const Treesave save = savetree(tree, file);
        if (const std::string note = save.note(file); !note.empty()) prompter().message(note);
    } catch (const Treefileerror& error) {
        prompter().message(error.what());
        return false;
    }
    run.publisher().treesaved(file);
    return true;
}

// The percent of the copy that the tree of root classifies correctly; the
// copy's marked flags stay as they were, as the curves' points leave them.
int percentcorrect(const TUnivariate& run, const Tnode& root, const Pnode& copy) {
    if (!copy) return 0;
    return percentof(run.countcorrectkeepingmarks(root, *copy), static_cast<std::int64_t>(copy->instances.size()));
}

std::string score(const Runfigures& figures) {
    return formatint(figures.correct) + "/" + formatint(figures.testcount);
}

}  // namespace

std::string runtimetext(double seconds) { return formatfixed(seconds, 2); }

std::string testresulttext(int correct, int count) { return formatint(correct) + " OUT OF " + formatint(count); }

std::string nodefigures(const Tnode& root) {
    return formatint(countnodes(root, false)) + "/" + formatint(countnodes(root, true));
}

std::string resultmessage(const TRuntype& run, const Runfigures& figures, const std::string& runtime) {
    // Whether nodes is set decides both the opening and the last cell: run 3, iteration 2, 45 of
    // 50 correct in 1.25 with nodes 7/4 gives "1;2;3;2;45/50;1.25;7/4", without nodes
    // "1;1;3;2;45/50;1.25".
    std::string message = figures.nodes ? "1;2;" : "1;1;";
    message += formatint(run.runno) + ";" + formatint(run.iteration) + ";" + score(figures) + ";" + runtime;
    if (figures.nodes) message += ";" + *figures.nodes;
    return message;
}

std::vector<Batchcell> batchrow(const TRuntype& run, const Runfigures& figures, const std::string& runtime) {
    return {run.runname + formatint(run.iteration), score(figures), figures.nodes, runtime};
}

void publishresults(TRuntype& run, const Publishing& how) {
    run.stampend();
    // Made once, before the save and the figures call below, so neither adds to the time, and
    // panel, message and row carry the same text.
    const std::string runtime = runtimetext(run.seconds);
    run.view().setstatus(how.timepanel, runtime);

    // Stays true only when there was a tree and its save failed; a learner without a tree clears
    // it, and batch or client runs leave it untouched.
    if (run.savepending && !run.batchmode && !run.clientmode)
        run.savepending = how.tree != nullptr && !savetreefile(run, *how.tree, how.learnerfolder);

    run.finished = true;

    // Client mode wins when both modes are set, and how.figures() is called at most once, which
    // matters to a function that moves its result out.
    if (run.clientmode) {
        run.publisher().sendresult(resultmessage(run, how.figures(), runtime));
    } else if (run.batchmode) {
        run.publisher().setbatchrow(run.runno, batchrow(run, how.figures(), runtime));
    }
}

Runfigures TUnivariate::countfigures() {
    return Runfigures{countcorrect(*trainset, *testset), countinstances(*testset), nodefigures(*trainset)};
}

void TUnivariate::bodyended() {
    if (batchmode || clientmode) counted_ = countfigures();
}

void TUnivariate::publishresults() {
    const Publishing how{3, trainset.get(), learnername,
                         [this] { return counted_ ? std::move(*counted_) : countfigures(); }};
    // The qualifier is needed: inside the class the plain name finds this member, which takes no
    // arguments.
    varno::publishresults(*this, how);
}

void TUnivariate::showresults() {
    showtree();
    // Pruning took back what the growth reported last: the size panel and
    // the gauges describe the pruned tree that is shown.
    if (postpruning && trainset) {
        showstatus(0, treesizetext(countnodes(*trainset, false), countnodes(*trainset, true)));
        // Counted here in the run's thread and captured by value, so the function handed to onmain
        // only passes two numbers to the view.
        const int train = percentcorrect(*this, *trainset, traincopy);
        const int test = percentcorrect(*this, *trainset, testcopy);
        onmain([this, train, test] { view().showtreeaccuracy(train, test); });
    }
    showcolumns(data.featurecount);
    showstatus(2, testresulttext(countcorrect(*trainset, *testset), countinstances(*testset)));
    hideprogress();
    onmain([this] { view().offerlistpopup(); });
}

}  // namespace varno
