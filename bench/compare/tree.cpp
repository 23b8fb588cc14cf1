// Growing ID3 trees on the comparison's generated sets (10,000 x 100
// continuous, 2 classes; 20,000 x 50 mixing String, Integer and Real
// features, 4 classes), on the halves of their stored splits as a run reads
// them: grown out (Overfitting Criteria 0) and with the default options, at
// Split No 1 and 5. The time is the thread's own (CPU time), so the figures
// move less with the machine's load than varno-compare's wall times.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <map>
#include <stdexcept>
#include <string>

#include "bench/compare/generate.h"
#include "bench/silentprompter.h"
#include "core/data/catalogue.h"
#include "core/data/datafile.h"
#include "core/data/dataset.h"
#include "core/run/options.h"
#include "core/run/prompter.h"
#include "core/tree/treemeasures.h"
#include "learners/idtree.h"
#include "platform/inifile.h"
#include "platform/numbertext.h"
#include "tests/support/demorun.h"
#include "tests/support/recording_view.h"

namespace varno {
namespace {

namespace fs = std::filesystem;

enum Setkind { continuous = 0, mixed = 1 };

// Both sets written once into a folder of their own, removed at exit, and
// each one's stored halves read by its definition.
class Generated {
public:
    Generated() : datadir_(fs::temp_directory_path() / ("varno-bench-comparetree-" + std::to_string(::getpid()))) {
        Silentprompter quiet;
        Prompter* previous = setprompter(&quiet);
        const compare::Tgenerated sets[] = {compare::writecontinuous(datadir_, 10000),
                                            compare::writemixed(datadir_, 20000)};
        TIniFile catalogue;
        if (!catalogue.load(datadir_ / kCataloguename)) throw std::runtime_error("the catalogue does not read");
        for (int k = continuous; k <= mixed; ++k) {
            const compare::Tgenerated& g = sets[k];
            fs::path dir = datadir_;
            testing::Demohalves& h = halves_[k];
            h.data = TData::Create(catalogue, g.name, dir, {datadir_});
            TDatareader reader;
            if (!reader.loaddatafile(h.train, g.trainfile, h.data) || !reader.loaddatafile(h.test, g.testfile, h.data))
                throw std::runtime_error("cannot read the halves of " + g.name);
            h.datasize = reader.instancecount();
        }
        setprompter(previous);
    }
    ~Generated() {
        std::error_code error;
        fs::remove_all(datadir_, error);
    }
    const testing::Demohalves& halves(Setkind kind) const { return halves_.at(kind); }

private:
    fs::path datadir_;
    std::map<int, testing::Demohalves> halves_;
};

void BM_comparisontree(benchmark::State& state) {
    static const Generated generated;
    setdecimalseparator('.');
    const testing::Demohalves& halves = generated.halves(static_cast<Setkind>(state.range(0)));
    Mainbridge bridge;
    testing::RecordingRunview view;
    testing::RecordingPublisher publisher;
    TOptions options;
    options.splitno = static_cast<int>(state.range(1));
    if (state.range(2) == 1) options.overfitting = 0.0;
    int nodes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto run = testing::demorun(halves, options, Runlinks{bridge, view, publisher, false});
        state.ResumeTiming();
        run->buildtree(*run->trainset);
        state.PauseTiming();
        nodes = countnodes(*run->trainset, false);
        run.reset();
        publisher.calls.clear();
        view.calls.clear();
        view.progresses.clear();
        state.ResumeTiming();
    }
    state.counters["nodes"] = nodes;
}
BENCHMARK(BM_comparisontree)
    ->ArgNames({"mixed", "splitno", "grownout"})
    ->ArgsProduct({{continuous, mixed}, {1, 5}, {1, 0}})
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace varno
