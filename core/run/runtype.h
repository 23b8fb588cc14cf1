#pragma once
// One learning run: one learner on one dataset, in a thread of its own.
//
// Lifecycle, all on the main thread but for the body:
// 1. created (makerun): no thread exists yet, nothing of the run executes;
// 2. set up by the run driver: its dataset definition, its five sets, the
//    class weights, the option values, its name and numbers, the end handler;
// 3. start(): the thread runs the learner's Execute, which polls Terminated()
//    before each node or generation and returns normally when it is set;
// 4. ended: once Execute has returned, the end handler runs on the main
//    thread, exactly once, and the run is marked finished even when the body
//    or the end handler failed. A body that throws is never published: the
//    failure is shown instead (as the run's row in a batch), and an
//    allocation failure shows error 1007 and ends the program;
// 5. released (Runptr): a run still going is asked to stop and awaited, then
//    its sets are freed and it is destroyed.
//
// Fields set in step 2 are fixed before the thread starts and only read while
// it runs. While the thread runs only it touches the run's sets and tree;
// everything it shows is handed to the main thread (onmain), and the thread
// waits for it.
#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "core/data/dataset.h"
#include "core/tree/impurity.h"
#include "core/data/nodes.h"
#include "core/run/options.h"
#include "core/run/runview.h"
#include "platform/mainthread.h"
#include "platform/random.h"

namespace varno {

using Runclock = std::chrono::steady_clock;

// What a run reaches outside itself, given when it is created. They outlive
// the run; the run never owns them.
struct Runlinks {
    Mainbridge& bridge;
    Runview& view;
    Publisher& publisher;
    // "Active" was checked with "Run Mode" "Client" when the run was created;
    // later changes of those options do not reach the run.
    bool clientmode = false;
    // The generator the run draws from: the one every run of the program
    // shares, unless a test gives a run its own seeded one.
    TRandom& random = runtimerandom();
};

// The learner families. A run's family decides how its trees' numeric
// branches are tested (hyperplanes for the multivariate trees), how its tree
// grows and how it is published.
enum class Tfamily {
    univariate,     // ID3-style trees and the genetic search over them
    multivariate,   // hyperplane, discriminant and network trees
    nearestmean,    // the nearest-mean classifier, without a tree
};

// The column titles "F1" to "Fn" of an instance list; none for n below 1.
std::vector<std::string> columntitles(int n);

class TRuntype {
public:
    explicit TRuntype(const Runlinks& links);
    // Stops and awaits a thread still going. Release runs through Runptr, so
    // that this never meets a learner part already destroyed.
    virtual ~TRuntype();
    TRuntype(const TRuntype&) = delete;
    TRuntype& operator=(const TRuntype&) = delete;

    // Set up before start(); only read while the thread runs.
    TData data;                          // the run's own definition (one-hot layout for multivariate runs)
    std::int32_t datasize = 0;           // instances of the data file read last at set-up
    std::int32_t runno = 0;              // row of the batch result grid
    std::int32_t iteration = 0;          // repetition or split number
    std::int32_t splitno = 0;
    std::int32_t partitionmerit = 0;
    bool batchmode = false;
    bool savepending = false;            // the grown tree is to be saved; cleared once saved
    bool postpruning = false;
    std::vector<double> classweights;    // from 1, one per class
    Telement means;                      // of the z-score normalisation
    Telement deviations;
    Pnode pruneset;
    Pnode trainset;                      // also the root of the grown tree
    Pnode testset;
    Pnode traincopy;                     // kept for the accuracy curves
    Pnode testcopy;
    double prepruning = 0.0;             // with pre-pruning, a node below datasize * prepruning instances is a leaf
    std::string runname;
    std::filesystem::path treedir;
    std::filesystem::path trainfile;     // its stem names the saved tree
    std::string learnername;             // set by the learner
    // The end handler, carried out on the main thread after Execute returned.
    // The run driver attaches runterminate.
    std::function<void(TRuntype&)> OnTerminate;

    // The end handler of every learner: it has the run's publishresults
    // carried out on the main thread.
    static void runterminate(TRuntype& sender);

    virtual Tfamily family() const = 0;

    // Main thread, once Execute has returned: the family's publishing of the
    // finished run (the run time, the tree file, finished, then the result
    // message or the batch row).
    virtual void publishresults() = 0;

    // The option values a run keeps: prepruning, postpruning, splitno,
    // partitionmerit and treedir.
    void copyoptions(const TOptions& options);

    // Written by the run's thread: starttime just before Execute begins.
    Runclock::time_point starttime;
    std::int32_t placedcount = 0;        // training instances placed in leaves

    // Written on the main thread once Execute has returned.
    Runclock::time_point endtime;
    double seconds = 0.0;
    bool finished = false;               // lets a batch release the run
    bool failed = false;                 // the body or the end handler failed; nothing was published as a result
    std::string failure;                 // why

    const bool clientmode;

    // Main thread: starts the thread. Refused (logic_error) when started
    // before or set up without its training and test sets, their copies or
    // its end handler, and by the learner's checksetup.
    void start();
    bool started() const { return started_; }
    // The thread has run the body and the end of the run.
    bool ended() const { return ended_.load(); }

    // Any thread: asks the body to stop; a run asked before it starts still
    // runs its body, which stops at once, and still publishes.
    void Terminate() { terminated_.store(true); }
    bool Terminated() const { return terminated_.load(); }

    // Main thread: waits until the thread has ended, serving every run's
    // calls to the main thread meanwhile, and alsoserve when given (see
    // Mainbridge::waituntil).
    void waitfor(const std::function<void()>& alsoserve = {});
    // Main thread: asks a thread still going to stop and waits for it.
    void stop(const std::function<void()>& alsoserve = {});

    // Main thread, after the thread has ended (logic_error while it runs):
    // releases the five sets, keeping their roots, which end up empty.
    virtual void freesets();

    // endtime := now; seconds := the run time from starttime.
    void stampend();

    // The class-weighted impurity of parts 1..parts of the table under the
    // criterion, with the run's class weights.
    double merit(const Tcounttable& counts, int criterion, int parts) const;
    // The class index (from 1; -1 for an unknown class) of each of the set's
    // instances, in list order.
    std::vector<int> classesof(const Tnode& set) const;
    // The impurity of the set's instances taken as one part; 0.0 when empty.
    double nodeimpurity(const Tnode& set, int criterion) const;

    // The run's page and where its results go: use them on the main thread
    // (an end handler) or through onmain.
    Runview& view() { return links_.view; }
    Publisher& publisher() { return links_.publisher; }
    Mainbridge& bridge() { return links_.bridge; }
    // Any thread: the generator the run draws from.
    TRandom& random() { return links_.random; }

    // Carries out fn on the main thread and waits for it.
    template <class F>
    decltype(auto) onmain(F&& fn) {
        return links_.bridge.runonmain(std::forward<F>(fn));
    }
    // A report the run need not wait for (progress at every node): carried
    // out on the main thread later, before the run's end handler; a report
    // of the same channel still waiting is replaced by this one. fn owns
    // what it shows.
    enum class Tchannel { progress, growth };
    void postmain(Tchannel channel, std::function<void()> fn) {
        links_.bridge.post(&channels_[static_cast<int>(channel)], std::move(fn));
    }
    // From the run's thread or the main thread.
    void showstatus(int panel, const std::string& text);
    void showbatchstatus(int panel, const std::string& text);
    // The page's instance list: emptied, with columns "F1" to "Fn".
    void showcolumns(int n);

    // Refused (invalid_argument, saying why) when the learner cannot run on
    // the dataset it was set up with; start() asks before the thread exists.
    virtual void checksetup() const {}

protected:
    // The learner's thread body.
    virtual void Execute() = 0;
    // The run's thread, once Execute has returned normally: what the end
    // handler will read that the thread can work out itself. Every run's end
    // passes through the one main thread, which also sets up the next runs,
    // so what is done here keeps it free for them. A failure here counts as
    // the body's.
    virtual void bodyended() {}

private:
    void threadbody();
    // The end of the run, on the main thread; never throws.
    void DoTerminate();
    void fail(const std::string& reason);

    Runlinks links_;
    std::array<char, 2> channels_{};   // their addresses key the run's posted reports
    std::thread thread_;
    bool started_ = false;
    std::atomic<bool> terminated_{false};
    std::atomic<bool> ended_{false};
    std::exception_ptr bodyerror_;       // written by the thread before the end of the run
};

// Owns a run: releasing stops a run still going, waits for it (serving its
// calls to the main thread), frees its sets and destroys it.
struct Runrelease {
    void operator()(TRuntype* run) const;
};
template <class Run = TRuntype>
using Runptr = std::unique_ptr<Run, Runrelease>;

// A new run, not started.
template <class Run, class... Args>
Runptr<Run> makerun(Args&&... args) {
    return Runptr<Run>(new Run(std::forward<Args>(args)...));
}

}  // namespace varno
