// Job messages: a job taken is taken again from the message it makes, and
// its run reads split files named from numbers inside the split folder.
#include "fuzz/fuzzing.h"
#include "workbench/engine/jobmessage.h"

using namespace varno;
using namespace varno::fuzzing;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const TOptions current;
    Tjob job;
    const Tjob untouched = job;
    if (!parsejobmessage(bytes(data, size), current, 5, job)) {
        expect(job == untouched, "a refused message leaves the job as it was");
        return 0;
    }
    expect(job.runno >= 1 && job.split >= 1, "run and split numbers from 1");
    Tjob again;
    expect(static_cast<bool>(parsejobmessage(job.message(), current, 5, again)) && again == job,
           "a job taken is taken again from its message");
    const std::filesystem::path folder = "/splits";
    const Tbatchrun run = jobrun(job, folder);
    expect(run.trainfile.parent_path() == folder && run.testfile.parent_path() == folder,
           "split files in the split folder");
    return 0;
}
