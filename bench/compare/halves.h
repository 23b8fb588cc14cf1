#pragma once
// The comparison's generated sets (10,000 x 100 continuous, 2 classes;
// 20,000 x 50 mixing String, Integer and Real features, 4 classes) written
// once into a folder of their own, removed at exit, and the halves of each
// one's stored split read by its definition as a run reads them.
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
#include "core/run/prompter.h"
#include "platform/inifile.h"
#include "tests/support/demorun.h"

namespace varno::compare {

enum Setkind { continuous = 0, mixed = 1 };

class Generatedhalves {
public:
    explicit Generatedhalves(const std::string& tag)
        : datadir_(std::filesystem::temp_directory_path() /
                   ("varno-bench-" + tag + "-" + std::to_string(::getpid()))) {
        Silentprompter quiet;
        Prompter* previous = setprompter(&quiet);
        const Tgenerated sets[] = {writecontinuous(datadir_, 10000), writemixed(datadir_, 20000)};
        TIniFile catalogue;
        if (!catalogue.load(datadir_ / kCataloguename)) throw std::runtime_error("the catalogue does not read");
        for (int k = continuous; k <= mixed; ++k) {
            const Tgenerated& g = sets[k];
            std::filesystem::path dir = datadir_;
            testing::Demohalves& h = halves_[k];
            h.data = TData::Create(catalogue, g.name, dir, {datadir_});
            TDatareader reader;
            if (!reader.loaddatafile(h.train, g.trainfile, h.data) || !reader.loaddatafile(h.test, g.testfile, h.data))
                throw std::runtime_error("cannot read the halves of " + g.name);
            h.datasize = reader.instancecount();
        }
        setprompter(previous);
    }
    ~Generatedhalves() {
        std::error_code error;
        std::filesystem::remove_all(datadir_, error);
    }
    Generatedhalves(const Generatedhalves&) = delete;
    Generatedhalves& operator=(const Generatedhalves&) = delete;

    const testing::Demohalves& halves(Setkind kind) const { return halves_.at(kind); }

private:
    std::filesystem::path datadir_;
    std::map<int, testing::Demohalves> halves_;
};

}  // namespace varno::compare
