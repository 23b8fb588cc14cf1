#pragma once
// Runs the lines of a batch one after the other. Each line is parsed and
// checked whole before its option values are set; then its runs are handed
// to the run driver in order, and the half splits of a line that stores
// them are written as the folder's next free stored splits. A line that is
// wrong, a learner that cannot run, or a run or split that fails stops the
// batch at that line; the runs already started go on.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "workbench/engine/batchline.h"
#include "workbench/engine/batchplan.h"
#include "core/run/options.h"
#include "platform/status.h"

namespace varno {

// What the runner drives: the run driver (which may queue a run on a stored
// split as a client's job instead) and the page showing the progress.
class Batchdriver {
public:
    virtual ~Batchdriver() = default;

    // The folder of the dataset's data file, where its stored splits lie.
    virtual std::filesystem::path splitfolder(std::int32_t datasetindex) = 0;
    // Sets up and starts one run of the line's learner on the line's dataset
    // with the option values in force, reading its sets as run.source says;
    // it may wait for a free slot. Run 2i of a random line exchanges the
    // halves of the split run 2i - 1 drew.
    virtual Status startrun(const Tbatchline& line, const Tbatchrun& run) = 0;
    // Writes the half split the latest halfsplit run drew: its training half
    // to trainfile, its test half to testfile.
    virtual Status storesplit(const std::filesystem::path& trainfile, const std::filesystem::path& testfile) = 0;

    // A line on stored splits is about to start these runs, in this order,
    // each through startrun: its runs up to the first whose files are not
    // both there (the line stops there at the latest).
    virtual void comingruns(const std::vector<Tbatchrun>& /*runs*/) {}

    // The batch is to stop (the window is closing): no further run starts.
    virtual bool stopping() { return false; }

    // Progress: a line's runs begin, one of them has started, a line is done.
    virtual void linebegins(std::int64_t /*runcount*/) {}
    virtual void runstarted() {}
    virtual void lineended(std::int32_t /*linesdone*/) {}
};

struct Tbatchsetting {
    std::int32_t datasetcount = 0;   // the datasets of the catalogue
    std::string runnable;            // the learner letters that can run
};

struct Tbatchoutcome {
    Status status = Status::success();   // the failure names the batch line (from 1) and why
    std::int32_t runs = 0;               // runs started, numbered 1..runs
    std::int32_t linesdone = 0;
    bool stopped = false;                // stopped on request before its end, which is no failure
};

// Runs the lines in order; blank lines make no runs. Each line's option
// values are written into options, where they stay after the batch. The
// driver's stop request is heeded before every run.
Tbatchoutcome runbatch(const std::vector<std::string>& lines, const Tbatchsetting& setting, TOptions& options,
                       Batchdriver& driver);

// The smallest split number from 1 up that is free in the folder.
std::int32_t freesplitnumber(const std::filesystem::path& folder);

}  // namespace varno
