// What a batch does on the main thread for each of its runs, which no number
// of run slots shares out: the set-up (the dataset's definition, the stored
// split's two files read, the curve copies made, the prune set and the class
// weights) and the release of the run before. The run itself is a stand-in
// that ends at once, so the time is the main thread's alone: its wall time,
// since the set-up hands work to helper threads. With one slot each pair is
// read in its run's turn; with fifteen the coming pairs are read ahead.
//
// On the comparison's continuous set (10,000 x 100 Real values, 6
// significant digits, a stored split of 5,000 and 5,000), and on a tenth of it.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/batch/generatedfolder.h"
#include "bench/driverhost.h"
#include "bench/silentprompter.h"
#include "core/data/catalogue.h"
#include "core/run/prompter.h"
#include "platform/heapgrowth.h"
#include "platform/inifile.h"
#include "platform/mainthread.h"
#include "platform/random.h"
#include "workbench/engine/learnertable.h"
#include "workbench/engine/rundriver.h"

namespace varno {
namespace {

namespace fs = std::filesystem;

// The heaps kept grown, as the program keeps them from its start.
[[maybe_unused]] const bool gHeapskept = (keepheapsgrown(), true);

class Idlerun final : public TRuntype {
public:
    using TRuntype::TRuntype;
    Tfamily family() const override { return Tfamily::univariate; }
    void publishresults() override { finished = true; }

protected:
    void Execute() override {}
};

// Runs on the stored split of so many instances with so many slots, the
// pairs of the coming runs named as a batch line names them.
void batchsetups(benchmark::State& state, int instances, int slots) {
    static Tgeneratedfolder small("batch", 1000);
    static Tgeneratedfolder large("batch", 10000);
    const Tgeneratedfolder& g = instances == 1000 ? small : large;
    Silentprompter quiet;
    Prompter* previous = setprompter(&quiet);
    Mainbridge bridge;
    Benchhost<> host(bridge);
    host.threads = slots;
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
    driver.readahead(std::vector<Rundriver::Tfilepair>(static_cast<std::size_t>(state.max_iterations),
                                                        {g.set.trainfile, g.set.testfile}));
    std::int32_t runno = 0;
    for (auto _ : state) {
        // Each run finds the one before ended and releases it.
        if (!driver.runall('I', Trunsource::separatefiles, ++runno, 1)) state.SkipWithError("no run started");
    }
    driver.releaseall();
    setprompter(previous);
}

// With one slot every set-up reads its pair in its turn.
void BM_BatchRunSetupAndRelease(benchmark::State& state) { batchsetups(state, static_cast<int>(state.range(0)), 1); }

// With all of a machine's slots the pairs are read ahead while the runs
// before are set up: the main thread's share is what is left of the set-up,
// and waiting for the reads ahead when it outruns them.
void BM_BatchRunSetupReadAhead(benchmark::State& state) { batchsetups(state, static_cast<int>(state.range(0)), 15); }

BENCHMARK(BM_BatchRunSetupAndRelease)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_BatchRunSetupReadAhead)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace varno
