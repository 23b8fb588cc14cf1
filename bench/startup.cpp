// Start-up with 300 catalogue sections whose data files are missing: each
// definition looks for its file below the search roots (here a tree of some
// 2,000 folders), one walk per dataset or one walk shared by all.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "bench/silentprompter.h"
#include "core/data/dataset.h"
#include "core/run/prompter.h"
#include "platform/folders.h"
#include "platform/inifile.h"

namespace varno {
namespace {

namespace fs = std::filesystem;

constexpr int kSections = 300;

// A folder tree of 12 x 12 x 12 folders with a data file in each folder of
// the last level, and the catalogue of the missing datasets.
struct Startupfixture {
    Startupfixture() {
        root = fs::temp_directory_path() / ("varno-bench-startup-" + std::to_string(::getpid()));
        for (int a = 0; a < 12; ++a)
            for (int b = 0; b < 12; ++b)
                for (int c = 0; c < 12; ++c) {
                    const fs::path folder = root / "tree" / std::to_string(a) / std::to_string(b) / std::to_string(c);
                    fs::create_directories(folder);
                    std::ofstream(folder / "present.data") << "1,a\n";
                }
        std::string text;
        for (int i = 0; i < kSections; ++i) {
            const std::string n = std::to_string(i);
            text += "[gone" + n + "]\nFile=gone" + n + ".data\nDirectory=gone" + n + "\nAvailable=1 2\n" +
                    "Feature1=Real\nFeature2=ClassDef\nClass=a;b;\n";
            files.insert("gone" + n + ".data");
        }
        catalogue.parse(text);
    }
    ~Startupfixture() {
        std::error_code ignored;
        fs::remove_all(root, ignored);
    }

    fs::path root;
    TIniFile catalogue;
    std::set<std::string> files;
};

Startupfixture& fixture() {
    static Startupfixture f;
    return f;
}

void BM_MissingDataFiles(benchmark::State& state, bool shared) {
    Startupfixture& f = fixture();
    Silentprompter silent;
    Prompter* previous = setprompter(&silent);
    const std::vector<fs::path> roots = {f.root};
    for (auto _ : state) {
        Tfoldersearch search(f.files);
        fs::path datadir = f.root / "data";
        for (int i = 0; i < kSections; ++i)
            benchmark::DoNotOptimize(
                TData::Create(f.catalogue, "gone" + std::to_string(i), datadir, roots, shared ? &search : nullptr));
    }
    setprompter(previous);
}

BENCHMARK_CAPTURE(BM_MissingDataFiles, a_walk_per_dataset, false)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(BM_MissingDataFiles, one_walk_shared, true)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace varno
