// Reading one file of a batch run's pair: the comparison's continuous training
// file (5,000 instances x 100 Real values of 6 significant digits and the
// class), by its dataset's definition, as a run's set-up reads it. The time
// is the CPU time of the whole process, so that the parts parsed at once on
// helper threads count, and it moves little with the machine's load.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/batch/generatedfolder.h"
#include "bench/silentprompter.h"
#include "core/data/catalogue.h"
#include "core/data/datafile.h"
#include "core/run/prompter.h"
#include "platform/heapgrowth.h"
#include "platform/inifile.h"

namespace varno {
namespace {

namespace fs = std::filesystem;

// The heaps kept grown, as the program keeps them from its start.
[[maybe_unused]] const bool gHeapskept = (keepheapsgrown(), true);

// The training file's folder with the dataset's definition read from its catalogue.
struct Generated {
    Generated() {
        TIniFile catalogue;
        if (!catalogue.load(folder.datadir / kCataloguename)) throw std::runtime_error("the catalogue does not read");
        fs::path dir = folder.datadir;
        Silentprompter quiet;
        Prompter* previous = setprompter(&quiet);
        definition = TData::Create(catalogue, folder.set.name, dir, {folder.datadir});
        setprompter(previous);
    }
    Tgeneratedfolder folder{"read", 10000};
    TData definition;
};

void BM_ReadTrainingFile(benchmark::State& state) {
    static Generated g;
    Silentprompter quiet;
    Prompter* previous = setprompter(&quiet);
    for (auto _ : state) {
        TDatareader reader;
        Pnode set;
        if (!reader.loaddatafile(set, g.folder.set.trainfile, g.definition)) state.SkipWithError("the file does not read");
        benchmark::DoNotOptimize(set);
    }
    setprompter(previous);
}

BENCHMARK(BM_ReadTrainingFile)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

}  // namespace
}  // namespace varno
