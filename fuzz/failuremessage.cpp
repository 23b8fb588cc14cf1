// Failure messages: a failure taken is taken again from the message it
// makes, its reason cut to what a message carries.
#include "fuzz/fuzzing.h"
#include "workbench/engine/failuremessage.h"

using namespace varno;
using namespace varno::fuzzing;

// A refused message is checked for leaving no trace in the failure; an accepted one is rebuilt
// from its three fields, not from the input bytes, and parsed again.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Tfailure failure;
    const Tfailure untouched = failure;
    if (!parsefailuremessage(bytes(data, size), failure)) {
        expect(failure == untouched, "a refused message leaves the failure as it was");
        return 0;
    }
    expect(failure.runno >= 1 && failure.split >= 1 && !failure.reason.empty(), "numbers from 1 and a reason");
    expect(isfailuremessage(bytes(data, size)), "a failure message is one");
    Tfailure again;
    const std::string message = failuremessage(failure.runno, failure.split, failure.reason);
    // A line feed ends a message in the stream, so one inside the reason would split it in two.
    expect(message.find('\n') == std::string::npos, "a message frames");
    expect(static_cast<bool>(parsefailuremessage(message, again)), "a failure's message is taken");
    expect(again.runno == failure.runno && again.split == failure.split, "the same run and split");
    // A reason up to the limit must return whole. Beyond it any leading part is accepted, so the
    // exact length of the cut is not checked here.
    if (failure.reason.size() <= kFailurereasonmost)
        expect(again.reason == failure.reason, "the same reason");
    else
        expect(failure.reason.starts_with(again.reason), "a long reason cut");
    return 0;
}
