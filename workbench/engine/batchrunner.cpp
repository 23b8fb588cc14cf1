#include "workbench/engine/batchrunner.h"

#include <limits>
#include <system_error>

#include "platform/folders.h"
#include "platform/numbertext.h"

namespace varno {
namespace {

bool blank(std::string_view line) { return line.find_first_not_of(" \t\r\n") == std::string_view::npos; }

Status online(std::size_t index, const Status& status) {
    return Status::failure("Batch line " + formatint(static_cast<std::int64_t>(index + 1)) + ": " + status.message());
}

// The line's runs on stored splits up to the first whose files are not both
// there, where the line stops: a range far beyond the splits there are names
// no more runs than there are splits.
std::vector<Tbatchrun> comingruns(const Tbatchline& line, const std::filesystem::path& folder, std::int64_t count,
                                  std::int32_t first) {
    std::vector<Tbatchrun> runs;
    for (std::int64_t k = 0; k < count; ++k) {
        runs.push_back(batchrun(line, folder, k, first));
        std::error_code error;
        if (!std::filesystem::is_regular_file(runs.back().trainfile, error) ||
            !std::filesystem::is_regular_file(runs.back().testfile, error))
            break;
    }
    return runs;
}

// Runs the line's runs from the number after `runs`, advancing it; stops
// early, setting stopped, when the driver asks.
Status runline(const Tbatchline& line, Batchdriver& driver, std::int32_t& runs, bool& stopped) {
    const std::int64_t count = batchruncount(line);
    if (count > std::numeric_limits<std::int32_t>::max() - static_cast<std::int64_t>(runs))
        return Status::failure("the batch makes more runs than can be numbered");
    const std::filesystem::path folder = driver.splitfolder(line.datasetindex);
    const std::int32_t first = runs + 1;
    driver.linebegins(count);
    if (line.mode == Trunmode::stored) driver.comingruns(comingruns(line, folder, count, first));
    for (std::int64_t k = 0; k < count; ++k) {
        if (driver.stopping()) {
            stopped = true;
            return Status::success();
        }
        const Tbatchrun run = batchrun(line, folder, k, first);
        if (Status s = driver.startrun(line, run); !s) {
            // A run refused because the batch was stopped meanwhile is no failure.
            stopped = driver.stopping();
            return stopped ? Status::success() : s;
        }
        runs = run.runno;
        driver.runstarted();
        if (run.storesplit) {
            const auto [training, test] = storedsplitfiles(folder, freesplitnumber(folder));
            if (Status s = driver.storesplit(training, test); !s) return s;
        }
    }
    return Status::success();
}

}  // namespace

std::int32_t freesplitnumber(const std::filesystem::path& folder) {
    std::int32_t n = 1;
    while (splitexists(folder.string(), n)) ++n;
    return n;
}

Tbatchoutcome runbatch(const std::vector<std::string>& lines, const Tbatchsetting& setting, TOptions& options,
                       Batchdriver& driver) {
    Tbatchoutcome outcome;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (!blank(lines[i])) {
            Tbatchline line;
            if (Status s = parsebatchline(lines[i], options, setting.datasetcount, line); !s) {
                outcome.status = online(i, s);
                return outcome;
            }
            if (Status s = runnable(line, setting.runnable); !s) {
                outcome.status = online(i, s);
                return outcome;
            }
            options = line.options;
            if (Status s = runline(line, driver, outcome.runs, outcome.stopped); !s) {
                outcome.status = online(i, s);
                return outcome;
            }
            if (outcome.stopped) return outcome;
        }
        outcome.linesdone = static_cast<std::int32_t>(i + 1);
        driver.lineended(outcome.linesdone);
    }
    return outcome;
}

}  // namespace varno
