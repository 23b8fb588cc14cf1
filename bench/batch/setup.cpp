// What a batch does on the main thread for each of its runs, which no number
// of run slots shares out: the set-up (the dataset's definition, the stored
// split's two files read, the curve copies made, the prune set and the class
// weights) and the release of the run before. The run itself is a stand-in
// that ends at once, so the time is the main thread's alone: its wall time,
// since the set-up hands work to helper threads.
//
// On the comparison's continuous set (10,000 x 100 Real values, 6
// significant digits, a stored split of 5,000 and 5,000), and on a tenth of it.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/compare/generate.h"
#include "core/data/catalogue.h"
#include "core/run/prompter.h"
#include "platform/inifile.h"
#include "platform/mainthread.h"
#include "platform/random.h"
#include "workbench/engine/learnertable.h"
#include "workbench/engine/rundriver.h"

namespace varno {
namespace {

namespace fs = std::filesystem;

class Silentprompter final : public Prompter {
public:
    void message(const std::string&) override {}
    bool confirm(const std::string&) override { return false; }
    std::string input(const std::string&, const std::string& defaulttext) override { return defaulttext; }
};

class Idlerun final : public TRuntype {
public:
    using TRuntype::TRuntype;
    Tfamily family() const override { return Tfamily::univariate; }
    void publishresults() override { finished = true; }

protected:
    void Execute() override {}
};

class Silentpublisher final : public Publisher {
public:
    void setbatchstatus(int, const std::string&) override {}
    void setbatchrow(int, const std::vector<Batchcell>&) override {}
    void sendresult(const std::string&) override {}
    void sendfailure(std::int32_t, std::int32_t, const std::string&) override {}
    void treesaved(const fs::path&) override {}
};

class Host final : public Rundriverhost {
public:
    explicit Host(Mainbridge& bridge) : bridge_(bridge) {}
    Runlinks runlinks(int) override { return Runlinks{bridge_, view_, publisher_, false}; }
    int maxthreads() override { return 1; }
    void forgetrun(int, const TRuntype&) override {}
    void setviewcolumns(const std::vector<std::string>&) override {}

private:
    Mainbridge& bridge_;
    Unshownview view_;
    Silentpublisher publisher_;
};

// The generated set of so many instances in a folder of its own, removed at exit.
struct Generated {
    explicit Generated(int instances)
        : datadir(fs::temp_directory_path() / ("varno-bench-batch-" + std::to_string(::getpid()) + "-" +
                                               std::to_string(instances))) {
        Silentprompter quiet;
        Prompter* previous = setprompter(&quiet);
        set = compare::writecontinuous(datadir, instances);
        setprompter(previous);
    }
    ~Generated() {
        std::error_code error;
        fs::remove_all(datadir, error);
    }
    fs::path datadir;
    compare::Tgenerated set;
};

void BM_BatchRunSetupAndRelease(benchmark::State& state) {
    static Generated small(1000);
    static Generated large(10000);
    const Generated& g = state.range(0) == 1000 ? small : large;
    Silentprompter quiet;
    Prompter* previous = setprompter(&quiet);
    Mainbridge bridge;
    Host host(bridge);
    TIniFile catalogue;
    if (!catalogue.load(g.datadir / kCataloguename)) throw std::runtime_error("the catalogue does not read");
    std::vector<TData> datasets;
    for (const std::string& name : datasetnames(catalogue)) {
        fs::path dir = g.datadir;
        datasets.push_back(TData::Create(catalogue, name, dir, {g.datadir}));
    }
    fs::path datadir = g.datadir;
    TOptions options;
    TRandom random;
    const Tlearnertable learners = learnertable().with(
        'I', [](const Runlinks& links, const TOptions&) -> Runptr<> { return makerun<Idlerun>(links); });
    Rundriver driver(Rundriverlinks{host, catalogue, datasets, datadir, options, random, learners, {g.datadir}});
    driver.batchmode = true;
    driver.trainfile = g.set.trainfile;
    driver.testfile = g.set.testfile;
    std::int32_t runno = 0;
    for (auto _ : state) {
        // With one slot each run waits for the one before, which has ended
        // by then, and releases it.
        if (!driver.runall('I', Trunsource::separatefiles, ++runno, 1)) state.SkipWithError("no run started");
    }
    driver.releaseall();
    setprompter(previous);
}
BENCHMARK(BM_BatchRunSetupAndRelease)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace varno
