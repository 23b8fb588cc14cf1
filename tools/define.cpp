// varno-define CATALOGUE DATADIR [DATASET...]
//
// Writes the definition file "data.def" of each named dataset of the
// catalogue (every dataset when none is named) from its data file under the
// data directory, as saving a dataset on the data definition page does. Real
// values are written with "." as the decimal separator. Exits with 1 when a
// dataset could not be defined, 2 on wrong usage.
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "core/data/catalogue.h"
#include "core/data/datafile.h"
#include "core/data/dataset.h"
#include "core/data/definitionfile.h"
#include "core/run/prompter.h"
#include "platform/inifile.h"
#include "platform/numbertext.h"

namespace {

// Boxes go to standard error; the data directory is never moved.
class ToolPrompter final : public varno::Prompter {
public:
    void message(const std::string& text) override { std::cerr << "varno-define: " << text << '\n'; }
    bool confirm(const std::string& text) override {
        message(text + " (declined)");
        return false;
    }
    std::string input(const std::string& text, const std::string& defaulttext) override {
        message(text);
        return defaulttext;
    }
};

bool define(const varno::TIniFile& catalogue, const std::string& name, const std::filesystem::path& datadir) {
    if (!catalogue.hassection(name)) {
        std::cerr << "varno-define: the catalogue has no data set " << name << '\n';
        return false;
    }
    std::filesystem::path dir = datadir;
    const varno::TData data = varno::TData::Create(catalogue, name, dir, {datadir});
    if (!data.catalogued) return false;
    varno::TDatareader reader;
    varno::Pnode set;
    if (!reader.loaddatafile(set, data.datafile, data)) return false;
    const std::filesystem::path file = varno::datasetfolder(dir, data.directory) / varno::kDefinitionname;
    if (const varno::Status written = varno::writedefinition(file, *set, data); !written) {
        std::cerr << "varno-define: " << written.message() << '\n';
        return false;
    }
    std::cout << name << ": " << reader.instancecount() << " instances, " << file.string() << '\n';
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::cerr << "usage: varno-define CATALOGUE DATADIR [DATASET...]\n";
        return 2;
    }
    ToolPrompter boxes;
    varno::setprompter(&boxes);
    varno::setdecimalseparator('.');
    varno::TIniFile catalogue;
    if (const varno::Status loaded = catalogue.load(argv[1]); !loaded || catalogue.sections().empty()) {
        std::cerr << "varno-define: " << (loaded ? std::string(argv[1]) + " holds no data set" : loaded.message())
                  << '\n';
        return 1;
    }
    std::vector<std::string> names(argv + 3, argv + argc);
    if (names.empty()) names = varno::datasetnames(catalogue);
    bool ok = true;
    for (const std::string& name : names) ok = define(catalogue, name, argv[2]) && ok;
    varno::setprompter(nullptr);
    return ok ? 0 : 1;
}
