// Result messages: a result taken is taken again from the message its
// fields make.
#include "fuzz/fuzzing.h"
#include "platform/numbertext.h"
#include "workbench/engine/resultmessage.h"

using namespace varno;
using namespace varno::fuzzing;

// Parses the input, then writes the accepted fields out by hand as a message and parses that, so
// the field order here must match the parser's.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Tresult result;
    const Tresult untouched = result;
    if (!parseresultmessage(bytes(data, size), result)) {
        expect(result == untouched, "a refused message leaves the result as it was");
        return 0;
    }
    // The second field is 2 for a tree and 1 otherwise, and only a tree carries nodes at the end.
    // Run 3, split 2 of a tree starts "1;2;3;2;".
    std::string message = std::string("1;") + (result.tree ? "2;" : "1;") + formatint(result.runno) + ";" +
                          formatint(result.split) + ";" + result.performance + ";" + result.runtime;
    if (result.tree) message += ";" + result.nodes;
    Tresult again;
    expect(static_cast<bool>(parseresultmessage(message, again)) && again == result,
           "a result taken is taken again from its fields");
    expect(!resultcells(result).empty(), "a result fills cells");
    return 0;
}
