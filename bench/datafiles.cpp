// Reading and preparing data files of 10,000 and 100,000 instances: the read
// (missing values filled), the half split, the one-hot expansion and z-scoring.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "core/data/datafile.h"
#include "core/data/prepare.h"
#include "platform/numbertext.h"
#include "platform/random.h"

namespace varno {
namespace {

// These lists serve both as the definition's allowed values and as the source of the generated
// words, so a word in the file is known to the definition.
const std::vector<std::string> kColours = {"red", "green", "blue", "white", "black"};
const std::vector<std::string> kSizes = {"small", "medium", "large"};
const std::vector<std::string> kShapes = {"round", "square", "oval", "long"};
const std::vector<std::string> kClasses = {"a", "b", "c"};

// Columns: Real, String, Integer, Real, String, Real, Integer, String, Real,
// class; the one-hot layout has 21 features.
TData benchdefinition() {
    const std::vector<Tfeaturekind> kinds = {Real, String, Integer, Real, String, Real, Integer, String, Real, ClassDef};
    // Runs parallel to kinds, with null for the numeric columns, which have no list of values. A
    // column added to one must be added to the other and to the row written below.
    const std::vector<const std::vector<std::string>*> lists = {nullptr, &kColours, nullptr, nullptr, &kSizes,
                                                                nullptr, nullptr,   &kShapes, nullptr, &kClasses};
    TData data;
    data.name = "bench";
    data.separator = ',';
    data.classes = kClasses;
    data.classcount = 3;
    // Entry 0 of columns and featuredefs is a placeholder, because features are numbered from 1:
    // file column 0 is described by featuredefs[1].
    data.columns = {0};
    data.featuredefs.resize(1);
    for (std::size_t c = 0; c < kinds.size(); ++c) {
        Tfeaturedef def;
        def.kind = kinds[c];
        if (lists[c]) def.values = *lists[c];
        data.featuredefs.push_back(def);
        data.columns.push_back(static_cast<std::int32_t>(c) + 1);
        ++data.featurecount;
    }
    // The class is the last column, so the final count is also its feature number.
    data.classfeature = data.featurecount;
    return data;
}

// One folder of generated files for the whole run, removed at exit.
class Benchfiles {
public:
    ~Benchfiles() {
        // The error code overload keeps a failed removal from throwing out of the destructor. The
        // folder name is empty if no file was ever requested.
        std::error_code error;
        if (!folder_.empty()) std::filesystem::remove_all(folder_, error);
    }

    // Writes a file on the first request for its size and returns the stored path afterwards. The
    // reference stays valid as more sizes are added, since map insertion does not move existing
    // entries.
    const std::filesystem::path& file(int instances) {
        auto it = files_.find(instances);
        if (it != files_.end()) return it->second;
        if (folder_.empty()) {
            // mkdtemp replaces the X characters in place, so it needs a writable string, which
            // then holds the real folder name.
            std::string pattern = (std::filesystem::temp_directory_path() / "varno-bench-XXXXXX").string();
            if (::mkdtemp(pattern.data()) == nullptr) std::abort();
            folder_ = pattern;
        }
        const std::filesystem::path path = folder_ / ("bench" + formatint(instances) + ".data");
        write(path, instances);
        return files_.emplace(instances, path).first->second;
    }

private:
    static void write(const std::filesystem::path& path, int instances) {
        // Seeding anew for each file makes its content depend on the size alone, and the 10,000
        // rows of the small file are also the first rows of the large one.
        TRandom random(17);
        auto pick = [&](const std::vector<std::string>& list) {
            return list[static_cast<std::size_t>(random.draw(static_cast<std::int32_t>(list.size())))];
        };
        // One value in fifty is missing.
        auto real = [&] { return random.draw(50) == 0 ? std::string("?") : formatgeneral(random.draw(100000) / 997.0, 15); };
        std::ofstream out(path, std::ios::binary);
        for (int i = 0; i < instances; ++i) {
            // Missing marks occur in the four Real columns and the shapes; the other columns are
            // always filled. The second Integer column runs from -30 to 29, so negative numbers
            // are read too.
            out << real() << ',' << pick(kColours) << ',' << formatint(random.draw(1000)) << ',' << real() << ','
                << pick(kSizes) << ',' << real() << ',' << formatint(random.draw(60) - 30) << ','
                << (random.draw(50) == 0 ? std::string("?") : pick(kShapes)) << ',' << real() << ','
                << pick(kClasses) << "\r\n";
        }
    }

    std::filesystem::path folder_;
    std::map<int, std::filesystem::path> files_;
};

Benchfiles files;

// The reader is the caller's, because the split benchmarks go on to call halfsplit on the one that
// loaded the set.
Pnode readbench(int instances, const TData& data, TDatareader& reader) {
    Pnode set;
    if (!reader.loaddatafile(set, files.file(instances), data)) std::abort();
    return set;
}

void BM_Loaddatafile(benchmark::State& state) {
    const TData data = benchdefinition();
    const int instances = static_cast<int>(state.range(0));
    // Creates the file before the timing starts; inside the loop the same call is a mere lookup.
    files.file(instances);
    for (auto _ : state) {
        // A new reader and set are made in each round, and their release at the end of the loop
        // body is timed along with the read.
        TDatareader reader;
        Pnode set = readbench(instances, data, reader);
        benchmark::DoNotOptimize(set->instances.data());
    }
    state.SetItemsProcessed(state.iterations() * instances);
}

void BM_Halfsplit(benchmark::State& state) {
    const TData data = benchdefinition();
    const int instances = static_cast<int>(state.range(0));
    TDatareader reader;
    const Pnode read = readbench(instances, data, reader);
    TRandom random;
    // The sets of one round are released outside the timed part of the next.
    Pnode all;
    Pnode test;
    for (auto _ : state) {
        state.PauseTiming();
        test.reset();
        // The split takes instances out of the set it is given, so each round starts from a full
        // copy. The generator is not reseeded, so the rounds draw different splits.
        copyset(*read, all, true);
        state.ResumeTiming();
        reader.halfsplit(*all, test, random);
        benchmark::DoNotOptimize(test->instances.data());
    }
    state.SetItemsProcessed(state.iterations() * instances);
}

void BM_Onehotsets(benchmark::State& state) {
    const TData catalogue = benchdefinition();
    const int instances = static_cast<int>(state.range(0));
    TDatareader reader;
    const Pnode read = readbench(instances, catalogue, reader);
    TRandom random;
    Pnode train;
    copyset(*read, train, true);
    Pnode test;
    // Split once during setup, so that all rounds expand the same two halves.
    reader.halfsplit(*train, test, random);
    Pnode a;
    Pnode b;
    TData data;
    for (auto _ : state) {
        state.PauseTiming();
        // The expansion rewrites the definition along with the sets, so all three are restored
        // while the clock is paused.
        data = catalogue;
        copyset(*train, a, true);
        copyset(*test, b, true);
        state.ResumeTiming();
        if (!onehotsets(*a, *b, data)) std::abort();
        benchmark::DoNotOptimize(a->instances.data());
    }
    state.SetItemsProcessed(state.iterations() * instances);
}

void BM_Normalizeset(benchmark::State& state) {
    TData data = benchdefinition();
    const int instances = static_cast<int>(state.range(0));
    TDatareader reader;
    const Pnode read = readbench(instances, data, reader);
    // The expansion takes two sets. An empty second one lets the whole file be expanded as one
    // set, and data then describes the layout that normalizeset works on.
    Pnode empty = newset();
    if (!onehotsets(*read, *empty, data)) std::abort();
    Pnode train;
    for (auto _ : state) {
        state.PauseTiming();
        // Z-scoring changes the values in place; without a fresh copy, later rounds would scale
        // data already scaled.
        copyset(*read, train, true);
        state.ResumeTiming();
        Telement means;
        Telement deviations;
        normalizeset(*train, data, means, deviations);
        benchmark::DoNotOptimize(train->instances.data());
    }
    state.SetItemsProcessed(state.iterations() * instances);
}

// The four benchmarks use the same two sizes, so they share two generated files.
BENCHMARK(BM_Loaddatafile)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Halfsplit)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Onehotsets)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Normalizeset)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace varno
