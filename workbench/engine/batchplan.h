#pragma once
// The runs a batch line makes. Runs are numbered from 1 across all lines of
// one batch; each repetition or split makes two runs, the first with an odd
// number and the second, on the same split with its halves exchanged, with
// the next even number (clients tell the two runs of a stored split apart by
// that parity).
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>

#include "workbench/engine/batchline.h"
#include "core/data/datafile.h"
#include "platform/status.h"

namespace varno {

enum class Tbatchsource {
    halfsplit,           // a new random half split of the dataset's data file
    exchangedhalfsplit,  // the half split the run before drew: trains on its test half, tests on its training half
    storedsplit,         // the stored split's two files, as trainfile and testfile name them
};

struct Tbatchrun {
    std::int32_t runno = 0;
    std::int32_t iteration = 0;        // the repetition or the split number
    Tbatchsource source = Tbatchsource::halfsplit;
    std::filesystem::path trainfile;   // stored splits only
    std::filesystem::path testfile;
    bool storesplit = false;           // a half split to be stored once the run has drawn it

    bool operator==(const Tbatchrun&) const = default;
};

// The number of runs the line makes: two per repetition or split.
std::int64_t batchruncount(const Tbatchline& line);

// Run k (from 0, below batchruncount) of the line whose first run has the
// number firstrunno; stored splits lie in splitfolder.
Tbatchrun batchrun(const Tbatchline& line, const std::filesystem::path& splitfolder, std::int64_t k,
                   std::int32_t firstrunno);

// A run on stored split `split`, its files in splitfolder; the second run of
// the split trains on the test file and tests on the training file.
Tbatchrun storedsplitrun(const std::filesystem::path& splitfolder, std::int32_t runno, std::int32_t split,
                         bool second);

// Whether this machine holds the stored split a run reads: both its files.
// A server checks it before it queues the run as a job, since its clients
// hold the same split files; a split missing here stops the line as the run
// would on this machine ("Error 1001: File not Found" is told).
Status splitheld(const Tbatchrun& run);

}  // namespace varno
