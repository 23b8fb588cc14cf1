#pragma once
// The job message a server sends a client for one run of a batch over a
// stored split: "@;", the run number, ";", the split number, ";" and the
// batch line as it stands. The client reads the split's two files from its
// own copy of the dataset's folder: an odd run number trains on the split's
// training half, the next, even one on its test half.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "workbench/engine/batchline.h"
#include "workbench/engine/batchplan.h"
#include "core/run/options.h"
#include "platform/status.h"

namespace varno {

// The job message that hands a run on a stored split to a client: "@;",
// the run number, ";", the split number, ";" and the line as it stands.
std::string jobmessage(std::int32_t runno, std::int32_t split, std::string_view linetext);

struct Tjob {
    std::int32_t runno = 0;     // the run's row in the server's batch result grid
    std::int32_t split = 0;     // the stored split the run reads
    Tbatchline line;            // the batch line the run belongs to, parsed

    // The message that carries the job.
    std::string message() const { return jobmessage(runno, split, line.text); }

    bool operator==(const Tjob&) const = default;
};

// Whether the text is a job message at all (its field 0 is "@"); a client
// passes over any other text.
bool isjobmessage(std::string_view text);

// Parses a job message, every field whole and checked before anything is
// taken from it: run and split numbers from 1, the batch line as a batch line
// is checked (learner letter, data-set index below datasetcount, option
// values), a line over stored splits whose range holds the split. The option
// values the line does not carry are those of current. On failure the message
// says which field is wrong and job is left as it was.
Status parsejobmessage(std::string_view text, const TOptions& current, std::int32_t datasetcount, Tjob& job);

// The run the job asks for, on the split's files in splitfolder; the file
// names are built from the split number, never from the message's text.
Tbatchrun jobrun(const Tjob& job, const std::filesystem::path& splitfolder);

}  // namespace varno
