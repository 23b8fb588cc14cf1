#pragma once
// The result message a client answers a job with, as the publishing of a
// finished run builds it: "1", "2" for a tree learner or "1" for the
// nearest-mean classifier, the run number, the split number, correct "/"
// test count, the run time in seconds, and for a tree learner its nodes "/"
// leaves (with two more "/"-separated counts for a tree of networks); fields
// separated by ";", no closing ";".
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/run/runview.h"
#include "platform/status.h"

namespace varno {

struct Tresult {
    bool tree = true;            // a tree learner's result, which carries node figures
    std::int32_t runno = 0;      // 0 for a run started by hand on the client
    std::int32_t split = 0;
    std::string performance;     // correct "/" test count
    std::string runtime;         // as the client wrote it, with its decimal separator
    std::string nodes;           // tree learners only

    bool operator==(const Tresult&) const = default;
};

// Parses a result message, every field whole and checked: the counts are
// whole numbers from 0 with correct not above the test count, the run time a
// number from 0, and no field missing or left over. On failure the message
// says which field is wrong and result is left as it was.
Status parseresultmessage(std::string_view text, Tresult& result);

// The result's cells of its row in the batch result grid: the split number
// alone, correct "/" count, the node figures (none for the nearest-mean
// classifier, which leaves the cell as it was) and the run time.
std::vector<Batchcell> resultcells(const Tresult& result);

}  // namespace varno
