#include "workbench/engine/jobmessage.h"

#include <limits>
#include <optional>
#include <utility>

#include "platform/numbertext.h"

namespace varno {
namespace {

// Takes the field before the next ";" off the front of text; none when no
// ";" is left.
std::optional<std::string_view> takefield(std::string_view& text) {
    const std::size_t end = text.find(';');
    if (end == std::string_view::npos) return std::nullopt;
    const std::string_view field = text.substr(0, end);
    text.remove_prefix(end + 1);
    return field;
}

Status runorsplit(std::string_view field, int k, const char* name, std::int32_t& value) {
    const std::optional<std::int32_t> number = parseint(field);
    if (number && *number >= 1) {
        value = *number;
        return Status::success();
    }
    return Status::failure("field " + formatint(k) + " (" + name + ") is \"" + std::string(field) +
                           "\", not a whole number from 1 to " +
                           formatint(std::numeric_limits<std::int32_t>::max()));
}

}  // namespace

bool isjobmessage(std::string_view text) { return text.substr(0, text.find(';')) == "@"; }

Status parsejobmessage(std::string_view text, const TOptions& current, std::int32_t datasetcount, Tjob& job) {
    std::string_view linetext = text;
    const std::optional<std::string_view> mark = takefield(linetext);
    const std::optional<std::string_view> runno = mark ? takefield(linetext) : std::nullopt;
    const std::optional<std::string_view> split = runno ? takefield(linetext) : std::nullopt;
    if (!split) return Status::failure("a job message has a run number, a split number and a batch line");
    if (*mark != "@") return Status::failure("field 0 is \"" + std::string(*mark) + "\", not \"@\"");

    Tjob parsed;
    if (Status s = runorsplit(*runno, 1, "run number", parsed.runno); !s) return s;
    if (Status s = runorsplit(*split, 2, "split number", parsed.split); !s) return s;
    if (Status s = parsebatchline(linetext, current, datasetcount, parsed.line); !s)
        return Status::failure("the batch line from field 3 on: " + s.message());
    if (parsed.line.mode != Trunmode::stored)
        return Status::failure("the batch line runs on random splits, not on stored splits");
    if (parsed.split < parsed.line.firstsplit || parsed.split > parsed.line.lastsplit)
        return Status::failure("split " + formatint(parsed.split) + " lies outside the line's range " +
                               formatint(parsed.line.firstsplit) + "-" + formatint(parsed.line.lastsplit));
    job = std::move(parsed);
    return Status::success();
}

Tbatchrun jobrun(const Tjob& job, const std::filesystem::path& splitfolder) {
    Tbatchrun run;
    run.runno = job.runno;
    run.iteration = job.split;
    run.source = Tbatchsource::storedsplit;
    auto [training, test] = storedsplitfiles(splitfolder, job.split);
    if (job.runno % 2 == 0) std::swap(training, test);
    run.trainfile = std::move(training);
    run.testfile = std::move(test);
    return run;
}

}  // namespace varno
