#include "workbench/engine/rundriver.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <new>
#include <stdexcept>
#include <system_error>
#include <thread>
#include <tuple>
#include <utility>

#include "core/run/memoryerror.h"
#include "core/data/prepare.h"
#include "core/run/prompter.h"
#include "learners/multivariate.h"
#include "platform/inifile.h"
#include "platform/random.h"
#include "platform/sidebyside.h"
#include "platform/tablesource.h"

namespace varno {
namespace {

std::size_t at(int i) { return static_cast<std::size_t>(i); }

// Pairs read ahead at most at once.
constexpr std::size_t kAheadreads = 2;

// Holds the flag while the driver sets up or releases runs.
class Busy {
public:
    explicit Busy(bool& flag) : flag_(flag) { flag_ = true; }
    ~Busy() { flag_ = false; }
    Busy(const Busy&) = delete;
    Busy& operator=(const Busy&) = delete;

private:
    bool& flag_;
};

Pnode copyof(const Tnode& set) {
    Pnode copy;
    copyset(set, copy, true);
    return copy;
}

// Copies of both sets, made at once.
std::pair<Pnode, Pnode> copiesof(const Tnode& first, const Tnode& second) {
    std::pair<Pnode, Pnode> copies;
    sidebyside([&] { copies.first = copyof(first); }, [&] { copies.second = copyof(second); });
    return copies;
}

// One file read by a reader of its own, while another is read: what the read
// tells the user, and how it failed, are held until the reads before it have
// been told.
struct Theldread {
    Pnode set;
    TDatareader reader;
    std::vector<std::string> messages;
    std::exception_ptr error;
    bool read = false;

    void load(const std::filesystem::path& file, const TData& data) {
        try {
            Heldmessages held;
            read = reader.loaddatafile(set, file, data);
            messages = std::move(held.messages);
        } catch (...) {
            error = std::current_exception();
        }
    }
    // What a read in its turn would have told and thrown; true when it read.
    bool tell() const {
        if (error) std::rethrow_exception(error);
        varno::tell(messages);
        return read;
    }
};

// What a read in its turn would find of a file: whether it is there, its
// size and when it was written last.
struct Tstamp {
    bool exists = false;
    std::uintmax_t size = 0;
    std::filesystem::file_time_type written{};
    bool operator==(const Tstamp&) const = default;
};

Tstamp stampof(const std::filesystem::path& file) {
    std::error_code error;
    Tstamp stamp;
    stamp.size = std::filesystem::file_size(file, error);
    if (error) return Tstamp{};
    stamp.written = std::filesystem::last_write_time(file, error);
    if (error) return Tstamp{};
    stamp.exists = true;
    return stamp;
}

// Both files of a pair read at once, the training file on a helper thread,
// each held until its turn to be told.
struct Tpairread {
    Rundriver::Tfilepair files;
    Theldread train;
    Theldread test;

    void read(const TData& data) {
        sidebyside([&] { train.load(files.trainfile, data); }, [&] { test.load(files.testfile, data); });
    }
};

}  // namespace

// A pair read ahead on a thread of its own, by the definition of the run
// set up when it began and of the files as they stood then.
struct Rundriver::Taheadread {
    Tpairread pair;
    TData definition;
    Tstamp trainstamp;
    Tstamp teststamp;
    std::exception_ptr error;   // the thread's own, beyond what the reads hold
    std::atomic<bool> done{false};   // the thread is about to end
    std::thread thread;

    ~Taheadread() { finish(); }
    void finish() {
        if (thread.joinable()) thread.join();
    }
    // Whether a read in its turn by this definition would read the same.
    bool holds(const TData& data) const {
        return definition == data && stampof(pair.files.trainfile) == trainstamp &&
               stampof(pair.files.testfile) == teststamp;
    }
};

struct Rundriver::Tsetup {
    Mainbridge* bridge = nullptr;         // the run's, which the set-up's waits serve
    TData current;                        // made for this run; becomes its page's definition
    TData definition;                     // the same before the one-hot expansion: the run's own
    Pnode train;
    Pnode test;
    std::int32_t datasize = 0;            // instances of the data file read last
    std::string tag;
    bool savepending = false;             // the run reads the selected pair
    std::filesystem::path trainfile;      // the selected pair after any exchange
    std::filesystem::path testfile;
    std::optional<Thalves> halves;        // the half split this run drew
    bool finitesets = false;              // the sets hold finite numbers only, as their reads made them
};

Rundriver::Rundriver(const Rundriverlinks& links) : links_(links), slots_(1) {}

Rundriver::~Rundriver() {
    dropahead();
    terminateall();
    for (auto slot = slots_.rbegin(); slot != slots_.rend(); ++slot) slot->run.reset();
}

void Rundriver::terminateall() {
    for (Trunslot& slot : slots_)
        if (slot.run) slot.run->Terminate();
}

bool Rundriver::refuse(const std::string& why) {
    refusal_ = why;
    prompter().message(why);
    return false;
}

bool Rundriver::runall(char kind, Trunsource source, std::int32_t runno, std::int32_t iteration) {
    // A box shown while a run is set up runs the event loop, which may bring
    // another request; it must not release or take a slot half set up.
    if (busy_) return refuse("Runs are being set up or released, so no other run was started.");
    // The window is closing: nothing is left to tell.
    if (stopped_) {
        refusal_ = "The runs were stopped, so no run was started.";
        return false;
    }
    Busy busy(busy_);
    refusal_.clear();
    const int number = learnernumber(std::string_view(&kind, 1));
    if (number < 0) return refuse("\"" + std::string(1, kind) + "\" is no learner letter, so no run was started.");
    const std::uint8_t learner = learnerindex(number);
    const Tlearnerkind& facts = links_.learners.at(learner);
    if (!facts.built())
        return refuse("The " + std::string(facts.caption) + " learner (" + std::string(1, kind) +
                      ") is not available yet, so no run was started.");
    if (datasetindex < 0 || at(datasetindex) >= links_.datasets.size())
        return refuse("No dataset is chosen, so no run was started.");
    if (source == Trunsource::swaphalves && (!halves_ || halves_->datasetindex != datasetindex))
        return refuse("No half split of this dataset has been drawn, so no run on its halves exchanged was started.");
    // A run that does not start leaves the page showing what it showed.
    const int previous = lastslot_[learner];
    bool started = false;
    try {
        started = setup(learner, source, runno, iteration);
    } catch (const std::bad_alloc&) {
        outofmemory();
        refusal_ = kOutofmemory;
    } catch (const std::exception& error) {
        refuse(std::string("The run could not be set up: ") + error.what());
    }
    if (!started) {
        lastslot_[learner] = previous;
        dropahead();
    }
    return started;
}

bool Rundriver::setup(std::uint8_t learner, Trunsource source, std::int32_t runno, std::int32_t iteration) {
    const Tlearnerkind& kind = links_.learners.at(learner);
    const int slotno = findslot(learner);
    if (slotno < 0) return false;
    // Until the run starts it lives here, so a set-up that fails leaves its
    // slot free.
    Runptr<> run = kind.make(links_.host.runlinks(learner), links_.options);
    // The sets are prepared for the family the run says it is of; a table
    // that says otherwise would start it on sets it cannot read.
    const bool multivariate = run->family() == Tfamily::multivariate;
    if (multivariate != kind.multivariate)
        throw std::logic_error("the " + std::string(kind.caption) + " learner is not of the family its table entry gives");
    run->runno = runno;
    run->iteration = iteration;

    Tsetup s;
    s.bridge = &run->bridge();
    s.tag = kind.runtag;
    s.current = TData::Create(links_.catalogue, links_.datasets[at(datasetindex)].name, links_.datadir,
                              links_.searchroots);
    if (!s.current.catalogued)
        return refuse("The dataset " + s.current.name + " has no readable catalogue section, so no run was started.");
    // A tree file keeps a hyperplane of at most so many inputs.
    if (multivariate)
        if (const auto refusal = hyperplanerefusal(s.current)) return refuse(*refusal);
    s.definition = s.current;
    if (!readsets(s, source)) return false;
    if (countinstances(*s.train) == 0)
        return refuse("The training set holds no instance, so no run was started.");

    if (multivariate && !onehotsets(*s.train, *s.test, s.current)) {
        refusal_ = "The sets cannot be expanded into one-hot inputs, so no run was started.";
        return false;
    }
    // The curve copies keep the instances the prune set takes out.
    std::tie(run->traincopy, run->testcopy) = copiesof(*s.train, *s.test);
    links_.host.setviewcolumns(columntitles(s.current.featurecount));
    if (links_.options.postpruning)
        splitpruneset(*s.train, run->pruneset, links_.options.prunepercentage);
    else
        run->pruneset = newset();
    run->classweights = computeclassweights(*s.train, s.current, links_.options.withratio);
    run->trainset = std::move(s.train);
    run->testset = std::move(s.test);
    preparerun(*run, s, multivariate);
    if (multivariate) {
        normalizeset(*run->trainset, run->data, run->means, run->deviations);
        integertoreal(run->data);
    }
    // Sets read as their reads made them, with finite numbers only, need no
    // look: a run that is not z-scored changes no number of them (the
    // copies, the prune set and the class weights take and read instances
    // as they are), so the look would find none.
    std::vector<const Tnode*> sets;
    if (multivariate || !s.finitesets) sets = {run->trainset.get(), run->testset.get(), run->pruneset.get()};
    if (const auto refusal = nonfiniterefusal(run->data, sets, {&run->means, &run->deviations}))
        return refuse(*refusal);
    run->OnTerminate = &TRuntype::runterminate;
    run->start();

    slots_[at(slotno)] = Trunslot{learner, std::move(run)};
    latestslot_ = slotno;
    multivariate_ = multivariate;
    rundata_[learner] = std::move(s.current);
    currentlearner_ = learner;
    trainfile = std::move(s.trainfile);
    testfile = std::move(s.testfile);
    if (s.halves) halves_ = std::move(s.halves);
    return true;
}

int Rundriver::findslot(std::uint8_t learner) {
    int slotno = freerunslot(learner);
    if (slotno < 0 && batchmode) {
        // Every slot holds a run: the end of whichever ends first is awaited,
        // and it is published meanwhile, so the next search releases it. The
        // run in the first busy slot is no better guess than any: after a
        // round of the slots it is the run started last.
        const int n = slotcount();
        auto oneended = [&] {
            for (int i = 1; i <= n; ++i)
                if (slots_[at(i)].run && slots_[at(i)].run->ended()) return true;
            return stopped_;
        };
        slots_[at(busyslot_)].run->bridge().waituntil(oneended, serving());
        if (stopped_) {
            refusal_ = "The runs were stopped, so no run was started.";
            return -1;
        }
        slotno = freerunslot(learner);
    }
    if (slotno >= 0) return slotno;
    const std::string caption(links_.learners.at(learner).caption);
    if (batchmode)
        refuse("Every run slot still holds an unfinished run, so no " + caption + " run was started.");
    else
        refuse("Every run slot holds a run of another learner, so no " + caption +
               " run was started. Raise \"Max Threads\" to run more learners at once.");
    return -1;
}

bool Rundriver::readsets(Tsetup& s, Trunsource source) {
    s.trainfile = trainfile;
    s.testfile = testfile;
    const TData& data = s.definition;
    switch (source) {
        case Trunsource::separatefiles:
        case Trunsource::swapfiles:
            if (source == Trunsource::swapfiles) {
                s.tag += "-RV";
                std::swap(s.trainfile, s.testfile);
            } else {
                s.tag += "-S";
            }
            s.savepending = true;
            return readpair(s, data);
        case Trunsource::splitdata: {
            s.tag += "-R";
            if (!readfile(s.train, data.datafile, data)) return false;
            s.datasize = reader_.instancecount();
            reader_.halfsplit(*s.train, s.test, links_.random);
            auto [train, test] = copiesof(*s.train, *s.test);
            s.halves = Thalves{datasetindex, s.datasize, std::move(train), std::move(test)};
            return true;
        }
        case Trunsource::swaphalves:
            s.tag += "-RV";
            std::tie(s.train, s.test) = copiesof(*halves_->test, *halves_->train);
            s.datasize = halves_->datasize;
            return true;
    }
    return false;
}

bool Rundriver::readpair(Tsetup& s, const TData& data) {
    // The libraries that read database tables are not known to read two at
    // once, so a pair with a table in it is read one after the other.
    if (istablefile(s.trainfile) || istablefile(s.testfile)) {
        if (!readfile(s.train, s.trainfile, data) || !readfile(s.test, s.testfile, data)) return false;
        s.datasize = reader_.instancecount();   // of the test file, read last
        return true;
    }
    // Both files are read at once, or were read ahead. The test file counts
    // as read only when the training file reads, so what its read told is
    // told, and its failure counts, only then; the driver's reader is left as
    // reading one after the other leaves it.
    const Tfilepair files{s.trainfile, s.testfile};
    std::unique_ptr<Taheadread> ahead = takeahead(files, data, *s.bridge);
    // Closing while the read was awaited: nothing is told, and no run starts.
    if (stopped_) {
        refusal_ = "The runs were stopped, so no run was started.";
        return false;
    }
    launchahead(data, *s.bridge);
    Tpairread inturn{files, {}, {}};
    if (!ahead) inturn.read(data);
    Tpairread& pair = ahead ? ahead->pair : inturn;
    if (!pair.train.tell()) return unread(s.trainfile);
    const bool finitetrain = pair.train.reader.finitenumbers();
    reader_ = std::move(pair.train.reader);
    if (!pair.test.tell()) return unread(s.testfile);
    s.finitesets = finitetrain && pair.test.reader.finitenumbers();
    reader_ = std::move(pair.test.reader);
    s.train = std::move(pair.train.set);
    s.test = std::move(pair.test.set);
    s.datasize = reader_.instancecount();   // of the test file, read last
    return true;
}

void Rundriver::readahead(std::vector<Tfilepair> pairs) {
    dropahead();
    // What a box shown during a set-up brings names nothing: the runs read in their turn.
    if (busy_) return;
    for (Tfilepair& files : pairs) coming_.push_back(Tcoming{std::move(files), nullptr});
}

std::unique_ptr<Rundriver::Taheadread> Rundriver::takeahead(const Tfilepair& files, const TData& data,
                                                            Mainbridge& bridge) {
    // The pairs named before this one were not read here (their runs went
    // elsewhere, or the runs no longer go as named): their reads are dropped.
    const auto next = std::find_if(coming_.begin(), coming_.end(), [&](const Tcoming& c) { return c.files == files; });
    if (next == coming_.end()) {
        dropahead();
        return nullptr;
    }
    std::unique_ptr<Taheadread> read = std::move(next->read);
    coming_.erase(coming_.begin(), next + 1);
    if (!read) return nullptr;
    // The runs going meanwhile are served: one that has just started, or
    // has ended, waits for the main thread to show what it reports.
    bridge.waituntil([&] { return read->done.load() || stopped_; }, serving());
    read->finish();
    if (!read->holds(data)) return nullptr;
    if (read->error) std::rethrow_exception(read->error);
    return read;
}

void Rundriver::launchahead(const TData& data, Mainbridge& bridge) {
    // "Max Threads" 1 runs one thing at a time: no read goes on beside the run.
    // Beyond it, two reads ahead give the most pairs a second, and more only
    // make many threads parse and grow their allocator's heaps at once, which
    // the kernel serializes: with the runs' own work left out, a pair came
    // every 17-22 ms with two, 24-28 ms with four and 30 ms with six (a batch
    // of 30 runs on 15 slots spent four times the system time with fourteen).
    const std::size_t due = std::min<std::size_t>(at(std::max(links_.host.maxthreads(), 1) - 1), kAheadreads);
    std::size_t going = 0;
    for (const Tcoming& coming : coming_)
        if (coming.read) ++going;
    for (std::size_t i = 0; i < coming_.size() && going < due; ++i) {
        Tcoming& coming = coming_[i];
        if (coming.read || istablefile(coming.files.trainfile) || istablefile(coming.files.testfile)) continue;
        auto read = std::make_unique<Taheadread>();
        read->pair.files = coming.files;
        read->definition = data;
        read->trainstamp = stampof(coming.files.trainfile);
        read->teststamp = stampof(coming.files.testfile);
        Taheadread& r = *read;
        try {
            read->thread = std::thread([&r, &bridge] {
                try {
                    r.pair.read(r.definition);
                } catch (...) {
                    r.error = std::current_exception();
                }
                r.done.store(true);
                bridge.notify();
            });
        } catch (const std::system_error&) {
            return;   // no thread to be had: the runs read in their turn
        }
        coming.read = std::move(read);
        ++going;
    }
}

void Rundriver::dropahead() { coming_.clear(); }

bool Rundriver::unread(const std::filesystem::path& file) {
    refusal_ = "The file " + file.string() + " could not be read, so no run was started.";
    return false;
}

bool Rundriver::readfile(Pnode& set, const std::filesystem::path& file, const TData& data) {
    return reader_.loaddatafile(set, file, data) || unread(file);
}

void Rundriver::preparerun(TRuntype& run, const Tsetup& s, bool multivariate) const {
    run.data = s.definition;
    if (multivariate) expandfeatures(run.data);
    run.batchmode = batchmode;
    run.datasize = s.datasize;
    run.copyoptions(links_.options);
    run.runname = s.tag;
    run.savepending = s.savepending;
    run.trainfile = s.trainfile;
}

int Rundriver::slotcount() {
    // "Max Threads" 0, the value of a first start, still runs one learner at a
    // time: a workbench that can run nothing until an option is found is broken.
    const int n = std::max(links_.host.maxthreads(), 1);
    fit(n);
    return n;
}

void Rundriver::fit(int maxthreads) {
    const std::size_t wanted = at(std::max(maxthreads, 1)) + 1;
    if (wanted > slots_.size()) slots_.resize(wanted);
}

int Rundriver::freerunslot(std::uint8_t learner) {
    const int n = slotcount();
    for (int i = 1; i <= n; ++i)
        if (slots_[at(i)].run) {
            busyslot_ = i;
            break;
        }
    if (batchmode) {
        for (int i = 1; i <= n; ++i)
            if (slots_[at(i)].run && slots_[at(i)].run->finished) release(i);
    } else {
        for (int i = 1; i <= n; ++i)
            if (slots_[at(i)].run && slots_[at(i)].learner == learner) {
                release(i);
                break;
            }
    }
    for (int i = 1; i <= n; ++i)
        if (!slots_[at(i)].run) {
            lastslot_[learner] = i;
            return i;
        }
    return -1;
}

void Rundriver::release(int i) {
    Trunslot& slot = slots_[at(i)];
    // The slot is empty before the wait, so nothing served meanwhile finds
    // the run through it.
    Runptr<> run = std::move(slot.run);
    const int learner = slot.learner;
    if (latestslot_ == i) latestslot_ = 0;
    run->stop(serving());
    links_.host.forgetrun(learner, *run);
    disposal_.dispose(std::move(run));
}

std::function<void()> Rundriver::serving() {
    return [this] { links_.host.servewhilewaiting(); };
}

void Rundriver::stopall() {
    stopped_ = true;
    terminateall();
    dropahead();
}

void Rundriver::releaseall() {
    if (busy_) throw std::logic_error("runs are released while a run is being set up");
    Busy busy(busy_);
    dropahead();
    terminateall();
    for (int i = usable(); i >= 1; --i)
        if (slots_[at(i)].run) release(i);
}

Status Rundriver::startbatchrun(const Tbatchline& line, const Tbatchrun& run) {
    datasetindex = line.datasetindex;
    Trunsource source = Trunsource::splitdata;
    switch (run.source) {
        case Tbatchsource::halfsplit: source = Trunsource::splitdata; break;
        case Tbatchsource::exchangedhalfsplit: source = Trunsource::swaphalves; break;
        case Tbatchsource::storedsplit:
            trainfile = run.trainfile;
            testfile = run.testfile;
            source = Trunsource::separatefiles;
            break;
    }
    if (runall(line.letter, source, run.runno, run.iteration)) return Status::success();
    return Status::failure(refusal_);
}

Status Rundriver::storesplit(const std::filesystem::path& train, const std::filesystem::path& test) {
    if (reader_.writesplitfiles(train, test)) return Status::success();
    return Status::failure("The split could not be stored in " + train.string() + " and " + test.string() + ".");
}

TRuntype* Rundriver::pagerun(int learner) {
    const Trunslot& slot = slots_.at(at(lastslot(learner)));
    return slot.run && slot.learner == learner ? slot.run.get() : nullptr;
}

const TData* Rundriver::rundata(int learner) const {
    const auto& data = rundata_.at(at(learner));
    return data ? &*data : nullptr;
}

const TData* Rundriver::currentdata() const { return currentlearner_ < 0 ? nullptr : rundata(currentlearner_); }

TRuntype* Rundriver::latestrun() { return slots_[at(latestslot_)].run.get(); }

}  // namespace varno
