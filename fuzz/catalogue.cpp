// The catalogue: every section of a catalogue text built into a definition
// whose columns, kinds and counts agree, and whose files lie below the data
// directory; its sections read as the data definition page shows them.
#include <algorithm>
#include <functional>

#include "core/data/catalogue.h"
#include "core/data/dataset.h"
#include "fuzz/fuzzing.h"
#include "platform/inifile.h"

using namespace varno;
using namespace varno::fuzzing;

namespace {

namespace fs = std::filesystem;

// Works on the path text alone, so neither path has to exist. With outer "/d", inner "/d/a/../b"
// normalizes to "/d/b" and gives "b", which passes, while "/e/b" gives "../e/b" and fails. An
// empty result means no relative path can be formed, and equal paths give ".", which passes.
bool below(const fs::path& inner, const fs::path& outer) {
    const fs::path relative = inner.lexically_normal().lexically_relative(outer.lexically_normal());
    return !relative.empty() && *relative.begin() != "..";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    quiet();
    static const fs::path datadir = [] {
        fs::create_directories(scratch() / "data");
        fs::create_directories(scratch() / "nowhere");
        return scratch() / "data";
    }();
    TIniFile catalogue;
    catalogue.parse(bytes(data, size));
    const std::vector<std::string> names = datasetnames(catalogue);
    // Eight sections at most are built, which bounds the work a single input can cause.
    for (std::size_t i = 0; i < names.size() && i < 8; ++i) {
        // Each section gets its own copy, so a folder changed while one definition is built shows
        // in the comparison with datadir and cannot carry over to the next section.
        fs::path dir = datadir;
        const TData d = TData::Create(catalogue, names[i], dir, {scratch() / "nowhere"});
        expect(dir == datadir, "nothing offered, nothing taken");
        (void)readsection(catalogue, names[i]);
        if (!d.catalogued) continue;
        expect(below(d.datafile, datadir) || d.datafile.lexically_normal() == datadir.lexically_normal(),
               "the data file lies below the data directory");
        expect(below(d.datafiledir, datadir), "the split files lie below the data directory");
        // Slot 0 stands before the features: three features need four entries, used from index 1.
        // This check must come first, because the next ones step past slot 0 and read columns[1].
        expect(d.columns.size() == static_cast<std::size_t>(d.featurecount) + 1 &&
                   d.featuredefs.size() == d.columns.size(),
               "a column and a kind per feature");
        // Looks for a neighbouring pair whose left value is not smaller than the right. Columns 1,
        // 3, 3 fail at the second pair, and an empty or single column passes. Given this order,
        // testing the first column alone bounds them all from below.
        expect(std::adjacent_find(d.columns.begin() + 1, d.columns.end(), std::greater_equal<>()) == d.columns.end(),
               "columns increasing, each once");
        expect(d.featurecount == 0 || d.columns[1] >= 1, "columns from 1");
        expect(d.stringcount + d.realcount + d.integercount + d.classdefcount == d.featurecount, "kinds counted");
        expect(d.classcount == static_cast<int>(d.classes.size()), "classes counted");
    }
    return 0;
}
