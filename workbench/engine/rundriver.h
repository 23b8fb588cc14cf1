#pragma once
// The run driver: the one road by which a learning run starts. Given a
// learner letter and where the run's sets come from, it finds the run a slot,
// makes the learner, reads and prepares its sets, copies the option values
// into it and starts its thread; nothing of the run executes before that.
//
// It owns the run slots and the policy that releases the runs done with: in
// batch mode every published run; interactively the previous run of the same
// learner, finished or not, while runs of other learners keep their slots so
// that their pages keep showing their trees.
//
// Main thread only. Wherever it waits for a run (a free slot in a batch, the
// release of a run still going) or for a pair read ahead, it serves the runs'
// calls to the main thread, so a run ending meanwhile is published before the
// driver goes on, and lets its host serve the window's own events (paint,
// timers, sockets), so the window stays live. A call that reaches the driver from what is served
// meanwhile, or from a box shown while it sets up a run, is refused; closing
// the window stops the runs instead (stopall).
#include <array>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "workbench/engine/batchline.h"
#include "workbench/engine/batchplan.h"
#include "core/data/datafile.h"
#include "core/data/dataset.h"
#include "core/data/nodes.h"
#include "core/run/options.h"
#include "core/run/runtype.h"
#include "workbench/engine/learnertable.h"
#include "workbench/engine/rundisposal.h"
#include "platform/status.h"

namespace varno {

class TIniFile;
class TRandom;

// Where a run's training and test sets come from.
enum class Trunsource {
    splitdata,       // the dataset's data file, a random half of it moved into the test set
    separatefiles,   // the selected training and test files
    swapfiles,       // the selected pair exchanged; the exchange stays once the run has started
    swaphalves,      // the half split the latest splitdata run drew, trained on its test half
};

struct Trunslot {
    std::uint8_t learner = 0;   // learner index of the run in the slot
    Runptr<> run;               // none when the slot is free
};

// What the driver reaches on the window that owns it.
class Rundriverhost {
public:
    virtual ~Rundriverhost() = default;
    // The links of a new run of the learner's page: its run view, the
    // publisher, the bridge, and the client mode as the options stand now.
    virtual Runlinks runlinks(int learner) = 0;
    // "Max Threads" as its control shows it now.
    virtual int maxthreads() = 0;
    // Called again and again while the driver waits for a run to end, between
    // the serving of the runs' calls: the window serves its paint, timer and
    // socket events, and no user input but closing. Nothing served may start
    // or release a run: the driver refuses it.
    virtual void servewhilewaiting() {}
    // Told when a run is about to be freed: its thread has ended and its end
    // handler has run, and the run and its tree still exist. The learner's
    // page, and the View page where it lists the run's sets, forget what they
    // show of it (the selected node, tree items, popups into the tree).
    virtual void forgetrun(int learner, const TRuntype& run) = 0;
    // The View page's instance list is emptied and gets these columns.
    virtual void setviewcolumns(const std::vector<std::string>& titles) = 0;
};

// What the driver reads besides its host. They outlive the driver.
struct Rundriverlinks {
    Rundriverhost& host;
    const TIniFile& catalogue;
    // By data-set index, in the order of the dataset lists; runs take their
    // dataset's name from here.
    const std::vector<TData>& datasets;
    // Replaced when the user shows where a missing data file lies.
    std::filesystem::path& datadir;
    // Mirrored from the option controls, or set by a batch line or a job;
    // each run copies them when it is set up.
    const TOptions& options;
    // The program's one generator, which the half splits draw from.
    TRandom& random;
    // How each learner's runs are made, named, prepared and ended.
    const Tlearnertable& learners;
    // Where a missing data file is looked for; none: the user's home and the
    // data directory's ancestors.
    std::vector<std::filesystem::path> searchroots = {};
};

class Rundriver {
public:
    explicit Rundriver(const Rundriverlinks& links);
    // Releases every run left, without telling the pages (releaseall does).
    ~Rundriver();
    Rundriver(const Rundriver&) = delete;
    Rundriver& operator=(const Rundriver&) = delete;

    // Set by the callers before a run is set up.
    std::int32_t datasetindex = 0;     // the current dataset
    std::filesystem::path trainfile;   // the selected pair
    std::filesystem::path testfile;
    bool batchmode = false;            // a batch or a client job is running

    // Sets up and starts one run of the learner of letter kind on the current
    // dataset; runno is its row of the batch result grid and iteration its
    // repetition or split number (both 0 outside a batch). Returns as soon as
    // the run's thread has started: true. When no run starts the reason has
    // been told through the prompter, refusal() holds it, and the slot is
    // free: a letter whose learner is not built, no dataset,
    // every slot held by another learner's run outside batch mode, sets that
    // cannot be read or hold no training instance.
    bool runall(char kind, Trunsource source, std::int32_t runno, std::int32_t iteration);
    const Tlearnertable& learners() const { return links_.learners; }
    // Why the latest runall or batch run started nothing.
    const std::string& refusal() const { return refusal_; }

    // A run of a batch: the line's dataset; for a stored split its two files
    // become the selected pair (they stay so after the batch); run 2i of a
    // random line trains on the test half of the split run 2i - 1 drew and
    // tests on its training half. Call with batchmode set and the line's
    // option values in force; the failure says why no run started.
    Status startbatchrun(const Tbatchline& line, const Tbatchrun& run);
    // A pair of files a run reads: the training file and the test file.
    struct Tfilepair {
        std::filesystem::path trainfile;
        std::filesystem::path testfile;
        bool operator==(const Tfilepair&) const = default;
    };
    // The pairs the coming runs read, in the order of the runs, each after
    // any exchange (a batch's stored splits). While a run is set up, the
    // pairs of the next runs, two at most and fewer than "Max Threads", are
    // read ahead on helper threads, each file by a reader of its own, so that
    // a run's set-up finds its pair read. A run that reads the next pair named
    // takes its read ahead when it was made by the run's own definition and
    // neither file has changed since; else it reads the pair in its turn.
    // What a read ahead tells, and its failure, count only when the run that
    // takes it is set up, so the runs tell what reading each pair in its turn
    // would; a read no run takes is dropped untold. A run that reads a pair
    // named further on drops the ones before it; a run that reads a pair not
    // named, or that does not start, drops them all, and so do releaseall
    // and stopall. While a run is set up nothing is named.
    void readahead(std::vector<Tfilepair> pairs);

    // Writes the half split that the latest run on the data file drew as a
    // stored split: its training half to trainfile, its test half to testfile.
    Status storesplit(const std::filesystem::path& trainfile, const std::filesystem::path& testfile);

    // The slots follow "Max Threads": at least maxthreads usable slots. They
    // never shrink, so a run above a lowered value keeps its slot and still
    // publishes. A slot search fits them to the control first.
    void fit(int maxthreads);
    // Slots 1..usable() exist; slot 0 is never used.
    int usable() const { return static_cast<int>(slots_.size()) - 1; }
    const Trunslot& slot(int i) const { return slots_.at(static_cast<std::size_t>(i)); }
    // The first occupied slot the latest slot search found.
    int busyslot() const { return busyslot_; }

    // The slot of the learner's latest run; 0 before its first run.
    int lastslot(int learner) const { return lastslot_.at(static_cast<std::size_t>(learner)); }
    // The learner's latest run while it holds its slot, else none: what the
    // learner's page shows.
    TRuntype* pagerun(int learner);
    // The definition of the learner's latest run that started, which its
    // page's views read until the learner runs again; none before.
    const TData* rundata(int learner) const;
    // The definition of the run started last (one-hot layout for a
    // multivariate run); none before the first run.
    const TData* currentdata() const;
    // The run started last while it holds its slot, else none: the View
    // page lists its training, test and prune sets, which only the run's
    // thread touches until it has ended().
    TRuntype* latestrun();
    // The run started last is a multivariate one.
    bool multivariate() const { return multivariate_; }

    // What the last read of a data file left: its lines and the flags of its
    // latest half split (the data definition page reads through it too).
    TDatareader& reader() { return reader_; }

    // Shutdown: asks every run to stop, then releases each once it has ended,
    // serving the runs' calls meanwhile, each forgotten by its page first.
    // Refused (logic_error) while a run is being set up.
    void releaseall();
    // Closing while runs are set up or awaited: every run is asked to stop, a
    // wait for a free slot ends at once, and from now on no run starts (the
    // refusal is told to no one). Callable from what a wait serves; the runs
    // are released by releaseall once the waiting caller has returned.
    void stopall();
    bool stopped() const { return stopped_; }
    // Runs are being set up or released: the caller is inside a driver call.
    bool busy() const { return busy_; }

private:
    struct Tsetup;
    struct Taheadread;
    // A pair named for a coming run, and its read once started.
    struct Tcoming {
        Tfilepair files;
        std::unique_ptr<Taheadread> read;
    };
    struct Thalves {
        std::int32_t datasetindex = -1;
        std::int32_t datasize = 0;
        Pnode train;
        Pnode test;
    };

    bool setup(std::uint8_t learner, Trunsource source, std::int32_t runno, std::int32_t iteration);
    // A free slot for the learner, awaiting one in batch mode; -1, told,
    // when none can be had.
    int findslot(std::uint8_t learner);
    // Releases the runs done with (see the file comment) among slots 1..n,
    // n = "Max Threads", and returns the first free slot 1..n, recorded as
    // the learner's latest slot; -1 when all n hold runs. Slots above a
    // lowered "Max Threads" are neither released nor reused.
    int freerunslot(std::uint8_t learner);
    bool readsets(Tsetup& s, Trunsource source);
    // The selected pair (after any exchange) into the set-up's sets.
    bool readpair(Tsetup& s, const TData& data);
    // The read ahead of the pair, when the pair is named and its read still
    // holds for the definition; the pairs named before it are dropped.
    // The wait for it serves the runs' calls through the bridge; closing
    // meanwhile ends it.
    std::unique_ptr<Taheadread> takeahead(const Tfilepair& files, const TData& data, Mainbridge& bridge);
    // Starts the reads ahead that are due, by the definition; each tells the
    // bridge when it is done.
    void launchahead(const TData& data, Mainbridge& bridge);
    void dropahead();
    bool readfile(Pnode& set, const std::filesystem::path& file, const TData& data);
    // Records that the file could not be read; false.
    bool unread(const std::filesystem::path& file);
    // Gives the run its own definition, the option values, the figures of its
    // set-up and its name.
    void preparerun(TRuntype& run, const Tsetup& s, bool multivariate) const;
    void release(int i);
    // What the driver's waits serve besides the runs' calls.
    std::function<void()> serving();
    int slotcount();
    // Asks every run in a slot to stop.
    void terminateall();
    bool refuse(const std::string& why);

    Rundriverlinks links_;
    std::vector<Trunslot> slots_;
    int busyslot_ = 0;
    std::array<int, kLearnercount> lastslot_{};
    std::array<std::optional<TData>, kLearnercount> rundata_;
    int currentlearner_ = -1;
    int latestslot_ = 0;
    bool multivariate_ = false;
    TDatareader reader_;
    std::optional<Thalves> halves_;
    std::string refusal_;
    bool busy_ = false;   // a run is being set up, or runs are being released
    bool stopped_ = false;
    std::deque<Tcoming> coming_;   // the pairs named for the coming runs
    Rundisposal disposal_;   // frees the released runs
};

}  // namespace varno
