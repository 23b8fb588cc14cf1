// varno-compare [--folder DIR] [--repeat N] [--batch N] [--large N]
//               [--only continuous|mixed|batch]
//
// Generates the comparison data (10,000 x 100 continuous with 2 classes, and
// 20,000 x 50 mixing String, Integer and Real features with 4 classes), writes
// each as a data file with its catalogue, definition and a stored split
// RUN1.tra / RUN1.tes, and times on the stored split's halves, through the run
// driver in batch mode as a batch or a client job runs them: ID3 grown out
// (Overfitting Criteria 0) and with the default options at Split No 1 and 5,
// nearest mean, reading the training file, and a batch of runs with one run
// slot and with a slot per core. Each run's own time is taken, the best of
// --repeat runs; a dataset's four ID3 settings take turns run by run, so
// that their ratios are of the same minutes. Where python3 with scikit-learn and pandas is installed,
// peers.py times their tree, scaler with nearest centroid and file reader on
// the same files in the same sitting, and each pair is printed with its ratio.
//
// --only times one dataset's lines or the batch alone (without the peers for
// the batch).
//
// --large N instead generates N instances of the continuous kind (in a child
// process), grows one ID3 tree grown out at Split No 1 on its split and prints
// the process's peak memory, which is that of reading the split and the run,
// per data value the run's sets and copies hold.
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "bench/compare/generate.h"
#include "bench/driverhost.h"
#include "core/data/catalogue.h"
#include "core/data/datafile.h"
#include "core/data/dataset.h"
#include "core/run/options.h"
#include "core/run/prompter.h"
#include "core/tree/basetree.h"
#include "core/tree/treefile.h"
#include "platform/heapgrowth.h"
#include "platform/inifile.h"
#include "platform/mainthread.h"
#include "platform/numbertext.h"
#include "platform/random.h"
#include "workbench/engine/learnertable.h"
#include "workbench/engine/rundriver.h"

extern char** environ;

namespace varno::compare {
namespace fs = std::filesystem;
namespace {

using Clock = std::chrono::steady_clock;

// A batch long enough that the slots fill and empty many times over, so its
// start and its last runs weigh little in the speed-up.
constexpr int kBatchruns = 200;

class Quietprompter final : public Prompter {
public:
    bool quiet = false;   // while the datasets are defined, before their definition files exist
    void message(const std::string& text) override {
        if (!quiet) std::cerr << "varno-compare: " << text << '\n';
    }
    bool confirm(const std::string&) override { return false; }
    std::string input(const std::string&, const std::string& defaulttext) override { return defaulttext; }
};

Quietprompter& boxes() {
    static Quietprompter prompter;
    return prompter;
}

// A digest of a tree file's bytes (64-bit FNV-1a), so two builds' trees can
// be compared. The bytes are the records a save writes, made in memory: a
// save's file, written and flushed to disk for every run on the main thread,
// was the comparison's own cost, not the program's.
std::string digest(std::string_view bytes) {
    std::uint64_t h = 1469598103934665603ULL;
    for (const char c : bytes) {
        h ^= static_cast<unsigned char>(c);
        h *= 1099511628211ULL;
    }
    std::ostringstream out;
    out << std::hex << h;
    return out.str();
}

// What one published run leaves: its batch row and its own time.
struct Tended {
    std::string score, nodes, tree;
    double seconds = 0.0;
};

class Publishing final : public Silentpublisher {
public:
    std::map<int, Tended> rows;   // by run number
    void setbatchrow(int row, const std::vector<Batchcell>& cells) override {
        Tended& ended = rows[row];
        if (cells.size() > 1 && cells[1]) ended.score = *cells[1];
        if (cells.size() > 2 && cells[2]) ended.nodes = *cells[2];
    }
};

class Host final : public Benchhost<Publishing> {
public:
    using Benchhost::Benchhost;
    void forgetrun(int, const TRuntype& run) override {
        Tended& ended = publisher.rows[run.runno];
        ended.seconds = run.seconds;
        if (const auto* tree = dynamic_cast<const TBasetree*>(&run); tree && tree->trainset)
            ended.tree = digest(encodetree(*tree->trainset));
    }
};

class Bench {
public:
    explicit Bench(const fs::path& datadir) : host_(bridge_), datadir_(datadir) {
        if (!catalogue_.load(datadir / kCataloguename)) throw std::runtime_error("the catalogue does not read");
        for (const std::string& name : datasetnames(catalogue_)) {
            fs::path dir = datadir;
            datasets_.push_back(TData::Create(catalogue_, name, dir, {datadir}));
            names_.push_back(name);
        }
        options_.treedir = datadir / "trees";
        driver_ = std::make_unique<Rundriver>(
            Rundriverlinks{host_, catalogue_, datasets_, datadir_, options_, random_, learnertable(), {datadir}});
        driver_->batchmode = true;
    }

    TOptions& options() { return options_; }
    const TData& dataset(const Tgenerated& g) const { return datasets_.at(index(g)); }

    // Runs runs of the learner on the split's halves with `slots` run slots
    // at once; returns the published rows by run number and the wall time.
    std::pair<std::vector<Tended>, double> batch(char letter, const Tgenerated& g, int runs, int slots) {
        host_.threads = slots;
        host_.publisher.rows.clear();
        driver_->fit(slots);
        driver_->datasetindex = static_cast<std::int32_t>(index(g));
        driver_->trainfile = g.trainfile;
        driver_->testfile = g.testfile;
        // As a batch line on stored splits names its runs' pairs before it starts them.
        driver_->readahead(std::vector<Rundriver::Tfilepair>(static_cast<std::size_t>(runs), {g.trainfile, g.testfile}));
        const auto start = Clock::now();
        for (int r = 1; r <= runs; ++r)
            if (!driver_->runall(letter, Trunsource::separatefiles, ++runno_, 1))
                throw std::runtime_error("no run started: " + driver_->refusal());
        bridge_.waituntil([&] {
            for (int i = 1; i <= driver_->usable(); ++i)
                if (driver_->slot(i).run && !driver_->slot(i).run->finished) return false;
            return true;
        });
        const double wall = std::chrono::duration<double>(Clock::now() - start).count();
        driver_->releaseall();
        std::vector<Tended> ended;
        for (const auto& [row, e] : host_.publisher.rows) ended.push_back(e);
        return {ended, wall};
    }

    // The best own time of `repeat` single runs, with the last one's row and tree digest.
    struct Tbest {
        double seconds = 1e300;
        Tended row;
        std::string tree;
        // Takes another sitting's best, keeping the later row and tree.
        void keep(const Tbest& other) {
            seconds = std::min(seconds, other.seconds);
            row = other.row;
            tree = other.tree;
        }
    };
    Tbest best(char letter, const Tgenerated& g, int repeat) {
        Tbest result;
        for (int r = 0; r < repeat; ++r) {
            auto [rows, wall] = batch(letter, g, 1, 1);
            if (rows.empty()) throw std::runtime_error("a run did not publish");
            result.seconds = std::min(result.seconds, rows.back().seconds);
            result.row = rows.back();
            result.tree = rows.back().tree;
        }
        return result;
    }

    // The best time of reading the file by the dataset's definition.
    double read(const Tgenerated& g, const fs::path& file, int repeat) {
        double best = 1e300;
        for (int r = 0; r < repeat; ++r) {
            TDatareader reader;
            Pnode set;
            const auto start = Clock::now();
            if (!reader.loaddatafile(set, file, dataset(g))) throw std::runtime_error("cannot read " + file.string());
            best = std::min(best, std::chrono::duration<double>(Clock::now() - start).count());
        }
        return best;
    }

private:
    std::size_t index(const Tgenerated& g) const {
        const auto at = std::find(names_.begin(), names_.end(), g.name);
        if (at == names_.end()) throw std::runtime_error(g.name + " is not catalogued");
        return static_cast<std::size_t>(at - names_.begin());
    }

    Mainbridge bridge_;
    Host host_;
    fs::path datadir_;
    TIniFile catalogue_;
    std::vector<TData> datasets_;
    std::vector<std::string> names_;
    TOptions options_;
    TRandom random_;
    std::unique_ptr<Rundriver> driver_;
    std::int32_t runno_ = 0;
};

// The peer's figures by name, as peers.py prints them ("name seconds [note]");
// none when python3 or its libraries are missing, with the reason.
struct Tpeers {
    std::map<std::string, std::pair<double, std::string>> figures;
    std::string missing;
};

Tpeers runpeers(const std::vector<std::string>& arguments) {
    Tpeers peers;
    const std::string script = std::string(VARNO_SOURCE_DIR) + "/bench/compare/peers.py";
    int out[2];
    if (pipe(out) != 0) {
        peers.missing = "no pipe for python3";
        return peers;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    std::vector<std::string> args{"python3", script};
    args.insert(args.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    // Debian's own interpreter, where its python3-sklearn and python3-pandas are installed.
    const char* const python = fs::exists("/usr/bin/python3") ? "/usr/bin/python3" : "python3";
    const int spawned = posix_spawnp(&pid, python, &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    std::string text;
    if (spawned == 0) {
        char buffer[4096];
        for (ssize_t n; (n = ::read(out[0], buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<std::size_t>(n));
    }
    close(out[0]);
    int status = 0;
    if (spawned != 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        peers.missing = spawned != 0 ? "python3 is not installed" : "peers.py failed";
        return peers;
    }
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream fields(line);
        std::string name, seconds, note;
        fields >> name >> seconds;
        std::getline(fields, note);
        if (name == "missing") {
            peers.missing = seconds + note;
            return peers;
        }
        if (const auto v = parsereal(seconds)) peers.figures[name] = {*v, note};
    }
    return peers;
}

double meanseconds(const std::vector<Tended>& rows) {
    double sum = 0.0;
    for (const Tended& row : rows) sum += row.seconds;
    return rows.empty() ? 0.0 : sum / static_cast<double>(rows.size());
}

// The rows as published, in run order, without the times.
std::vector<std::string> rowtexts(const std::vector<Tended>& rows) {
    std::vector<std::string> texts;
    for (const Tended& row : rows) texts.push_back(row.score + " " + row.nodes + " " + row.tree);
    return texts;
}

std::string ms(double seconds) { return formatfixed(seconds * 1000.0, 1) + " ms"; }

void pair(const std::string& what, double varno, const std::string& varnonote, const Tpeers& peers,
          const std::string& peer, const std::string& goal) {
    std::cout << "  " << what << ": Varno " << ms(varno) << varnonote;
    const auto at = peers.figures.find(peer);
    if (at == peers.figures.end()) {
        std::cout << "; peer " << (peers.missing.empty() ? "not measured" : peers.missing) << '\n';
        return;
    }
    std::cout << "; " << peer << " " << ms(at->second.first) << at->second.second << "; ratio "
              << formatfixed(varno / at->second.first, 3) << " (goal " << goal << ")\n";
}

std::int64_t peakkilobytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// The data is generated by a child process, which then ends, so the peak is
// that of reading the stored split and the run alone.
int large(const fs::path& datadir, int instances) {
    std::cout.flush();
    const pid_t child = fork();
    if (child < 0) {
        std::cerr << "cannot start the process that generates the data\n";
        return 1;
    }
    if (child == 0) {
        int rc = 0;
        try {
            boxes().quiet = true;
            writecontinuous(datadir, instances);
        } catch (const std::exception& error) {
            std::cerr << error.what() << '\n';
            rc = 1;
        }
        std::_Exit(rc);
    }
    int status = 0;
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::cerr << "the data could not be generated\n";
        return 1;
    }
    const Tgenerated g = continuousfiles(datadir, instances);
    Bench bench(datadir);
    bench.options().splitno = 1;
    bench.options().overfitting = 0.0;
    const std::int64_t before = peakkilobytes();
    const auto run = bench.best('I', g, 1);
    const std::int64_t peak = peakkilobytes();
    // The run holds its two sets and their curve copies.
    const double values = 2.0 * instances * (g.features + 1);
    std::cout << instances << " x " << g.features << " continuous, ID3 grown out at Split No 1: " << run.seconds
              << " s, " << run.row.nodes << " nodes\n"
              << "  peak memory " << peak / 1024 << " MB (" << before / 1024 << " MB before the run), "
              << formatfixed(peak * 1024.0 / values, 1) << " bytes per value held (goal at most 24)\n";
    return 0;
}

int compare(const fs::path& datadir, int repeat, int batchruns, const std::string& part) {
    std::cout << "Generating into " << datadir.string() << '\n';
    boxes().quiet = true;
    const Tgenerated cont = writecontinuous(datadir, 10000);
    const Tgenerated mixed = writemixed(datadir, 20000);
    boxes().quiet = false;
    Bench bench(datadir);

    std::cout << "Peers (python3, scikit-learn, pandas)...\n";
    const Tpeers peers = part == "batch" ? Tpeers{{}, "not asked for"} : runpeers({cont.trainfile.string(), cont.testfile.string(), mixed.trainfile.string(),
                                   mixed.testfile.string(), formatint(repeat)});
    if (!peers.missing.empty()) std::cout << "  the peers are not timed: " << peers.missing << '\n';

    for (const Tgenerated* g : {&cont, &mixed}) {
        const std::string tag = g == &cont ? "continuous" : "mixed";
        if (!part.empty() && part != tag) continue;
        std::cout << g->name << " (" << g->instances << " x " << g->features << ", stored split "
                  << g->instances / 2 << " / " << g->instances - g->instances / 2 << "), one thread:\n";
        // The four settings take turns, one run each a round, so that a ratio
        // between two of them compares runs made in the same minutes.
        struct Tsetting {
            int splitno;
            bool grown;
            Bench::Tbest best;
        };
        std::vector<Tsetting> settings{{1, true, {}}, {1, false, {}}, {5, true, {}}, {5, false, {}}};
        for (int r = 0; r < repeat; ++r) {
            for (auto& s : settings) {
                bench.options() = TOptions{};
                bench.options().treedir = datadir / "trees";
                bench.options().splitno = s.splitno;
                if (s.grown) bench.options().overfitting = 0.0;
                s.best.keep(bench.best('I', *g, 1));
            }
        }
        std::map<std::string, double> id3;
        for (const auto& [splitno, grown, b] : settings) {
            const std::string key = std::string(grown ? "grown" : "default") + formatint(splitno);
            id3[key] = b.seconds;
            const std::string what = std::string("ID3 ") + (grown ? "grown out" : "default options") +
                                     ", Split No " + formatint(splitno);
            const std::string note = " (" + b.row.nodes + " nodes, " + b.row.score + " correct, tree " + b.tree + ")";
            if (grown && splitno == 1)
                pair(what, b.seconds, note, peers, "tree_" + tag, "at most 0.25, aim 0.1");
            else
                std::cout << "  " << what << ": Varno " << ms(b.seconds) << note << '\n';
        }
        std::cout << "  Split No 5 / Split No 1 grown out: " << formatfixed(id3["grown5"] / id3["grown1"], 3)
                  << " (goal at most 1.5); default / grown out at Split No 1: "
                  << formatfixed(id3["default1"] / id3["grown1"], 3) << " (goal at most 1)\n";
        bench.options() = TOptions{};
        bench.options().treedir = datadir / "trees";
        const auto nm = bench.best('N', *g, repeat);
        pair("nearest mean", nm.seconds, " (" + nm.row.score + " correct)", peers, "nearestcentroid_" + tag,
             "at most 2");
        pair("reading the training file", bench.read(*g, g->trainfile, repeat), "", peers, "read_csv_" + tag,
             "at most 1");
    }

    if (!part.empty() && part != "batch") return 0;
    const int cores = std::clamp(static_cast<int>(std::thread::hardware_concurrency()), 1, 16);
    const int runs = batchruns > 0 ? batchruns : kBatchruns;
    bench.options() = TOptions{};
    bench.options().treedir = datadir / "trees";
    std::cout << "A batch of " << runs << " ID3 runs with the default options on " << cont.name << ":\n";
    const auto [onerows, one] = bench.batch('I', cont, runs, 1);
    const auto [allrows, all] = bench.batch('I', cont, runs, cores);
    std::cout << "  Max Threads 1: " << ms(one) << "; Max Threads " << cores << ": " << ms(all) << "; speed-up "
              << formatfixed(one / all, 2) << " (goal at least " << formatfixed(cores / 2.0, 1) << ")\n";
    // What the runs themselves took: the rest of the wall time is their set-up, publishing and release.
    std::cout << "  runs' own time, mean: " << ms(meanseconds(onerows)) << " with 1 slot, " << ms(meanseconds(allrows))
              << " with " << cores << "\n";
    // How much of the batch's time the slots held a running run: what is
    // left is the set-ups and releases the runs waited for.
    auto held = [&](const std::vector<Tended>& rows, double wall, int slots) {
        return formatfixed(100.0 * meanseconds(rows) * static_cast<double>(rows.size()) / (wall * slots), 0) + " %";
    };
    std::cout << "  slots running a run: " << held(onerows, one, 1) << " of the time with 1 slot, "
              << held(allrows, all, cores) << " with " << cores << "\n";
    if (rowtexts(onerows) != rowtexts(allrows)) {
        std::cout << "  the two batches' rows differ\n";
        return 1;
    }
    return 0;
}

}  // namespace
}  // namespace varno::compare

int main(int argc, char** argv) {
    varno::keepheapsgrown();
    namespace fs = std::filesystem;
    std::vector<std::string> args(argv + 1, argv + argc);
    fs::path folder;
    int repeat = 3, batchruns = 0, largecount = 0;
    std::string part;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const bool more = i + 1 < args.size();
        if (args[i] == "--folder" && more) {
            folder = args[++i];
        } else if (args[i] == "--only" && more && (args[i + 1] == "continuous" || args[i + 1] == "mixed" ||
                                                   args[i + 1] == "batch")) {
            part = args[++i];
        } else if ((args[i] == "--repeat" || args[i] == "--batch" || args[i] == "--large") && more) {
            const auto n = varno::parseint(args[i + 1]);
            if (!n || *n < 1) {
                std::cerr << "varno-compare: " << args[i] << " takes a positive number\n";
                return 2;
            }
            (args[i] == "--repeat" ? repeat : args[i] == "--batch" ? batchruns : largecount) = *n;
            ++i;
        } else {
            std::cerr << "usage: varno-compare [--folder DIR] [--repeat N] [--batch N] [--large N]\n"
                         "                     [--only continuous|mixed|batch]\n";
            return 2;
        }
    }
    std::cout << std::unitbuf;
    varno::setprompter(&varno::compare::boxes());
    varno::setdecimalseparator('.');
    const bool temporary = folder.empty();
    if (temporary) folder = fs::temp_directory_path() / ("varno-compare-" + std::to_string(getpid()));
    int rc = 1;
    try {
        fs::create_directories(folder);
        rc = largecount > 0 ? varno::compare::large(folder, largecount)
                            : varno::compare::compare(folder, repeat, batchruns, part);
    } catch (const std::exception& error) {
        std::cerr << "varno-compare: " << error.what() << '\n';
    }
    varno::setprompter(nullptr);
    if (temporary) fs::remove_all(folder);
    return rc;
}
