/*
 * Turns a batch line into its numbered runs by arithmetic on the run's index, so a run can be
 * worked out without the ones before it. batchruncount bounds that index; batchrun splits it into
 * a pair and a half of the pair, and hands stored splits on to storedsplitrun. splitheld is the
 * one step here that looks on disk.
 */
#include "workbench/engine/batchplan.h"

#include <system_error>

#include "core/run/prompter.h"
#include "platform/numbertext.h"

namespace varno {

std::int64_t batchruncount(const Tbatchline& line) {
    if (line.mode == Trunmode::random) return 2 * static_cast<std::int64_t>(line.repetitions);
    return 2 * (static_cast<std::int64_t>(line.lastsplit) - line.firstsplit + 1);
}

Tbatchrun batchrun(const Tbatchline& line, const std::filesystem::path& splitfolder, std::int64_t k,
                   std::int32_t firstrunno) {
    Tbatchrun run;
    run.runno = static_cast<std::int32_t>(firstrunno + k);
    // For the stored range 3-5 and first run number 1, k = 3 gives run 4, pair 1 and the second
    // half: split 4 with its two files exchanged.
    const bool second = k % 2 == 1;
    const auto pair = static_cast<std::int32_t>(k / 2);
    if (line.mode == Trunmode::random) {
        run.iteration = pair + 1;
        run.source = second ? Tbatchsource::exchangedhalfsplit : Tbatchsource::halfsplit;
        // The exchanged run uses the same split, so storing on both would write it twice.
        run.storesplit = !second && line.savesplits;
        return run;
    }
    return storedsplitrun(splitfolder, run.runno, line.firstsplit + pair, second);
}

Tbatchrun storedsplitrun(const std::filesystem::path& splitfolder, std::int32_t runno, std::int32_t split,
                         bool second) {
    Tbatchrun run;
    run.runno = runno;
    run.iteration = split;
    run.source = Tbatchsource::storedsplit;
    auto [training, test] = storedsplitfiles(splitfolder, split);
    if (second) std::swap(training, test);
    run.trainfile = std::move(training);
    run.testfile = std::move(test);
    return run;
}

Status splitheld(const Tbatchrun& run) {
    for (const std::filesystem::path& file : {run.trainfile, run.testfile}) {
        // With the error code a failing lookup counts as a missing file instead of throwing.
        std::error_code error;
        if (std::filesystem::is_regular_file(file, error)) continue;
        prompter().message(kFilenotfound);
        return Status::failure("The file " + file.string() + " is not on this server, so the job of run " +
                               formatint(run.runno) + " was not sent to a client.");
    }
    return Status::success();
}

}  // namespace varno
