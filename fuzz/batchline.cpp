// Batch lines: a line taken is taken again as it stands, and its runs name
// their split files from numbers inside the split folder.
#include "fuzz/fuzzing.h"
#include "workbench/engine/batchline.h"
#include "workbench/engine/batchplan.h"

using namespace varno;
using namespace varno::fuzzing;

// The input is parsed once, and what was accepted is then parsed again and expanded into runs, so
// each check below rests on a line the parser took.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const TOptions current;
    Tbatchline line;
    const Tbatchline untouched = line;
    if (!parsebatchline(bytes(data, size), current, 5, line)) {
        expect(line == untouched, "a refused line leaves the line as it was");
        return 0;
    }
    expect(line.datasetindex >= 0 && line.datasetindex < 5, "a dataset of the catalogue");
    Tbatchline again;
    // Parsing starts from the stored text under the same options and catalogue size, so a field
    // that the text does not carry would show as a difference.
    expect(static_cast<bool>(parsebatchline(line.text, current, 5, again)) && again == line,
           "a line taken is taken again");
    const std::filesystem::path folder = "/splits";
    const std::int64_t count = batchruncount(line);
    expect(count >= 0, "a run count from 0");
    // Four runs at most are built, however large the count. With a count of 2, k is 0 and 1 and
    // the runs must be numbered 1 and 2.
    for (std::int64_t k = 0; k < count && k < 4; ++k) {
        const Tbatchrun run = batchrun(line, folder, k, 1);
        expect(run.runno == k + 1, "runs numbered from the first");
        if (run.source == Tbatchsource::storedsplit)
            expect(run.trainfile.parent_path() == folder && run.testfile.parent_path() == folder,
                   "split files in the split folder");
    }
    return 0;
}
