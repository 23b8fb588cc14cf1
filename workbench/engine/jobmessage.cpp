/*
 * Writes and reads the text that hands one stored-split run to a client, and turns a parsed job
 * into a run on that split's files. Parsing takes the head first, then the batch line, then the
 * checks that tie the two together. It fills a local job, so the caller's job changes only on
 * success.
 */
#include "workbench/engine/jobmessage.h"

#include <utility>

#include "platform/numbertext.h"
#include "workbench/engine/messagehead.h"

namespace varno {

std::string jobmessage(std::int32_t runno, std::int32_t split, std::string_view linetext) {
    return "@;" + formatint(runno) + ";" + formatint(split) + ";" + std::string(linetext);
}

// A text without ";" is compared whole, so a bare "@" passes here and is refused later by
// parsejobmessage.
bool isjobmessage(std::string_view text) { return text.substr(0, text.find(';')) == "@"; }

Status parsejobmessage(std::string_view text, const TOptions& current, std::int32_t datasetcount, Tjob& job) {
    Tmessagehead head;
    if (Status s = parsemessagehead(text, "@", "a job message has a run number, a split number and a batch line", head);
        !s)
        return s;
    Tjob parsed;
    parsed.runno = head.runno;
    parsed.split = head.split;
    if (Status s = parsebatchline(head.rest, current, datasetcount, parsed.line); !s)
        return Status::failure("the batch line from field 3 on: " + s.message());
    if (parsed.line.mode != Trunmode::stored)
        return Status::failure("the batch line runs on random splits, not on stored splits");
    // Both ends belong to the range: for 3-7, splits 3 and 7 pass and 8 is refused.
    if (parsed.split < parsed.line.firstsplit || parsed.split > parsed.line.lastsplit)
        return Status::failure("split " + formatint(parsed.split) + " lies outside the line's range " +
                               formatint(parsed.line.firstsplit) + "-" + formatint(parsed.line.lastsplit));
    job = std::move(parsed);
    return Status::success();
}

Tbatchrun jobrun(const Tjob& job, const std::filesystem::path& splitfolder) {
    // The last argument is true for an even run number: run 6 passes true, run 5 false.
    return storedsplitrun(splitfolder, job.runno, job.split, job.runno % 2 == 0);
}

}  // namespace varno
