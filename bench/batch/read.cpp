// Reading one file of a batch run's pair: the comparison's continuous training
// file (5,000 instances x 100 Real values of 6 significant digits and the
// class), by its dataset's definition, as a run's set-up reads it. The time
// is the CPU time of the whole process, so that the parts parsed at once on
// helper threads count, and it moves little with the machine's load.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/compare/generate.h"
#include "bench/silentprompter.h"
#include "core/data/catalogue.h"
#include "core/data/datafile.h"
#include "core/run/prompter.h"
#include "platform/inifile.h"

namespace varno {
namespace {

namespace fs = std::filesystem;

struct Generated {
    Generated()
        : datadir(fs::temp_directory_path() / ("varno-bench-read-" + std::to_string(::getpid()))) {
        Silentprompter quiet;
        Prompter* previous = setprompter(&quiet);
        set = compare::writecontinuous(datadir, 10000);
        TIniFile catalogue;
        if (!catalogue.load(datadir / kCataloguename)) throw std::runtime_error("the catalogue does not read");
        fs::path dir = datadir;
        definition = TData::Create(catalogue, set.name, dir, {datadir});
        setprompter(previous);
    }
    ~Generated() {
        std::error_code error;
        fs::remove_all(datadir, error);
    }
    fs::path datadir;
    compare::Tgenerated set;
    TData definition;
};

void BM_ReadTrainingFile(benchmark::State& state) {
    static Generated g;
    Silentprompter quiet;
    Prompter* previous = setprompter(&quiet);
    for (auto _ : state) {
        TDatareader reader;
        Pnode set;
        if (!reader.loaddatafile(set, g.set.trainfile, g.definition)) state.SkipWithError("the file does not read");
        benchmark::DoNotOptimize(set);
    }
    setprompter(previous);
}

BENCHMARK(BM_ReadTrainingFile)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

}  // namespace
}  // namespace varno
