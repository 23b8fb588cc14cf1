#pragma once
// ID3 runs on the demo datasets, set up as the run driver sets up a run on a
// random half split: the data file read by its definition and halved with a
// generator of the given seed, the class weights counted on the training
// half, the option values copied.
#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/data/catalogue.h"
#include "core/data/datafile.h"
#include "core/data/dataset.h"
#include "core/run/options.h"
#include "core/data/prepare.h"
#include "learners/idtree.h"
#include "platform/inifile.h"
#include "platform/random.h"

namespace varno::testing {

inline std::filesystem::path demofolder() { return std::filesystem::path(VARNO_SOURCE_DIR) / "demo"; }

// The names of the demo catalogue's datasets, in its order.
inline std::vector<std::string> demonames() {
    TIniFile catalogue;
    if (!catalogue.load(demofolder() / kCataloguename)) throw std::runtime_error("the demo catalogue does not read");
    return catalogue.sections();
}

// A demo dataset's definition and the two halves of its data file.
struct Demohalves {
    TData data;
    Pnode train;
    Pnode test;
    std::int32_t datasize = 0;   // instances of the data file
};

// Throws runtime_error when the dataset is not catalogued and defined or its
// data file does not read.
inline Demohalves demohalves(const std::string& name, std::uint32_t seed) {
    const std::filesystem::path demo = demofolder();
    std::filesystem::path datadir = demo;
    Demohalves halves;
    halves.data = TData::Create(demo / kCataloguename, name, datadir, {demo});
    if (!halves.data.catalogued || !halves.data.defined) throw std::runtime_error(name + " is not defined");
    TDatareader reader;
    if (!reader.loaddatafile(halves.train, halves.data.datafile, halves.data))
        throw std::runtime_error(name + " does not read");
    TRandom random(seed);
    reader.halfsplit(*halves.train, halves.test, random);
    halves.datasize = reader.instancecount();
    return halves;
}

// Sets a batch run up on copies of the halves, its end handler only marking
// it finished.
inline void setupdemorun(TRuntype& run, const Demohalves& halves, const TOptions& options) {
    run.copyoptions(options);
    run.data = halves.data;
    run.datasize = halves.datasize;
    run.batchmode = true;
    run.classweights = computeclassweights(*halves.train, halves.data, options.withratio);
    copyset(*halves.train, run.trainset, true);
    copyset(*halves.train, run.traincopy, true);
    copyset(*halves.test, run.testset, true);
    copyset(*halves.test, run.testcopy, true);
    run.OnTerminate = [](TRuntype& ended) { ended.finished = true; };
}

// An ID3 batch run set up so; the caller may change it before starting it.
inline Runptr<TIdtree> demorun(const Demohalves& halves, const TOptions& options, const Runlinks& links) {
    auto run = makerun<TIdtree>(links);
    setupdemorun(*run, halves, options);
    return run;
}

}  // namespace varno::testing
