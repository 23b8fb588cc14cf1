// Rich-text batch files: a document reads whole or is refused, and the lines
// it gives, saved again, load back the same.
#include "fuzz/fuzzing.h"
#include "workbench/engine/batchfile.h"

using namespace varno;
using namespace varno::fuzzing;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string content(bytes(data, size));
    if (!content.starts_with("{\\rtf")) content.insert(0, "{\\rtf1 ");
    std::vector<std::string> lines{"kept"};
    if (!batchfilelines(content, lines)) {
        expect(lines == std::vector<std::string>{"kept"}, "a refused document leaves the lines as they were");
        return 0;
    }
    for (const std::string& line : lines)
        if (line.find_first_of("\r\n") != std::string::npos) return 0;
    std::vector<std::string> loaded;
    expect(static_cast<bool>(batchfilelines(batchdocument(lines), loaded)) && loaded == lines,
           "saved lines load back the same");
    return 0;
}
