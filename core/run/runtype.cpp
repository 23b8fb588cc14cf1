/*
 * Carries a learning run from start to release across its own thread and the main thread.
 * threadbody runs Execute, keeps any exception in bodyerror_ and hands DoTerminate to the main
 * thread, which publishes the result or records the failure. Only then is ended_ set, and waitfor
 * waits for that before it joins. The main thread must therefore keep serving the bridge while it
 * waits.
 */
#include "core/run/runtype.h"

#include <new>
#include <stdexcept>

#include "core/tree/classify.h"
#include "core/run/memoryerror.h"
#include "core/run/prompter.h"
#include "platform/numbertext.h"

namespace varno {
std::vector<std::string> columntitles(int n) {
    std::vector<std::string> titles;
    for (int k = 1; k <= n; ++k) titles.push_back(std::string("F").append(formatint(k)));
    return titles;
}

TRuntype::TRuntype(const Runlinks& links) : clientmode(links.clientmode), links_(links) {}

TRuntype::~TRuntype() {
    if (!thread_.joinable()) return;
    Terminate();
    try {
        waitfor();
    } catch (...) {
        // Not on the main thread, or inside a call a run waits for: a plain
        // join is all that is left.
        thread_.join();
    }
}

void TRuntype::copyoptions(const TOptions& options) {
    // With overfitting 0.049 and a datasize of 1000, pre-pruning makes a node of fewer than 49
    // instances a leaf.
    prepruning = options.overfitting;
    postpruning = options.postpruning;
    splitno = options.splitno;
    partitionmerit = options.partitionmerit;
    treedir = options.treedir;
}

void TRuntype::runterminate(TRuntype& sender) {
    sender.onmain([&sender] { sender.publishresults(); });
}

void TRuntype::start() {
    if (started_) throw std::logic_error("a run is started twice");
    if (!trainset || !testset || !traincopy || !testcopy)
        throw std::logic_error("a run is started without its training and test sets and their copies");
    if (!OnTerminate) throw std::logic_error("a run is started without its end handler");
    // Checked before the thread exists: a refusal leaves started_ false, so the run can be set up
    // again and started.
    checksetup();
    thread_ = std::thread([this] { threadbody(); });
    started_ = true;
}

void TRuntype::threadbody() {
    try {
        starttime = Runclock::now();
        Execute();
        bodyended();
    } catch (...) {
        bodyerror_ = std::current_exception();
    }
    Mainbridge& bridge = links_.bridge;
    try {
        bridge.runonmain([this] { DoTerminate(); });
    } catch (...) {
        // The call could not even be handed over; waitfor still returns.
    }
    // Stored before notify, since a waiter woken first would still read false and could go on
    // waiting.
    ended_.store(true);
    bridge.notify();
}

void TRuntype::DoTerminate() {
    try {
        // Rethrown here so that a failure of the body passes through the same catch clauses as one
        // of the end handler.
        if (bodyerror_) std::rethrow_exception(bodyerror_);
        OnTerminate(*this);
        finished = true;
    } catch (const std::bad_alloc&) {
        // Recorded before outofmemory, which normally does not return; if a replaced handler does,
        // the run is still marked as failed.
        finished = true;
        failed = true;
        failure = kOutofmemory;
        try {
            outofmemory();
        } catch (...) {
        }
    } catch (const std::exception& error) {
        fail(error.what());
    } catch (...) {
        fail("unknown error");
    }
}

void TRuntype::fail(const std::string& reason) {
    finished = true;
    failed = true;
    failure = reason;
    try {
        if (batchmode && !clientmode) {
            // The last two cells are empty strings, not none, so they blank the grid's cells
            // instead of keeping the old text.
            publisher().setbatchrow(runno, {runname + formatint(iteration), "Failed: " + reason, "", ""});
        } else {
            prompter().message(learnername + " run failed: " + reason);
            // The server's job is answered, or it would stay out for ever.
            if (clientmode && runno > 0) publisher().sendfailure(runno, iteration, reason);
        }
    } catch (...) {
        try {
            prompter().message(learnername + " run failed: " + reason);
        } catch (...) {
        }
    }
}

void TRuntype::waitfor(const std::function<void()>& alsoserve) {
    if (!thread_.joinable()) return;
    // A bare join on the main thread would deadlock, because the run's thread waits for that
    // thread to carry out DoTerminate.
    links_.bridge.waituntil([this] { return ended_.load(); }, alsoserve);
    thread_.join();
}

void TRuntype::stop(const std::function<void()>& alsoserve) {
    if (!thread_.joinable()) return;
    Terminate();
    waitfor(alsoserve);
}

void TRuntype::freesets() {
    // An ended thread not yet joined is accepted: after setting ended_ it only notifies the
    // bridge.
    if (thread_.joinable() && !ended()) throw std::logic_error("a run's sets are freed while its thread runs");
    freetree(trainset, true);
    freetree(testset, true);
    freetree(traincopy, true);
    freetree(testcopy, true);
    freetree(pruneset, true);
}

void TRuntype::stampend() {
    endtime = Runclock::now();
    seconds = std::chrono::duration<double>(endtime - starttime).count();
}

double TRuntype::merit(const Tcounttable& counts, int criterion, int parts) const {
    return varno::merit(counts, classweights, criterion, parts);
}

std::vector<int> TRuntype::classesof(const Tnode& set) const {
    std::vector<int> classes;
    classes.reserve(set.instances.size());
    for (const Telement& e : set.instances) classes.push_back(instanceclass(e, data));
    return classes;
}

double TRuntype::nodeimpurity(const Tnode& set, int criterion) const {
    return varno::nodeimpurity(classesof(set), static_cast<int>(data.classes.size()), classweights, criterion);
}

void TRuntype::showstatus(int panel, const std::string& text) {
    // Capturing by reference is sound because onmain returns only after the call is done.
    onmain([&] { view().setstatus(panel, text); });
}

void TRuntype::showbatchstatus(int panel, const std::string& text) {
    onmain([&] { publisher().setbatchstatus(panel, text); });
}

void TRuntype::showcolumns(int n) {
    onmain([&] { view().setcolumns(columntitles(n)); });
}

void Runrelease::operator()(TRuntype* run) const {
    // Stopped and freed before delete, while the learner's own part still exists for Execute and
    // the virtual freesets.
    run->stop();
    run->freesets();
    delete run;
}

}  // namespace varno
