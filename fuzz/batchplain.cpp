// Plain-text batch files: any text gives lines without line ends, and those
// lines saved as a batch file load back the same.
#include "fuzz/fuzzing.h"
#include "workbench/engine/batchfile.h"

using namespace varno;
using namespace varno::fuzzing;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view content = bytes(data, size);
    // A rich-text document, also behind a UTF-8 mark, is the other target's.
    std::string_view text = content;
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    if (text.starts_with("{\\rtf")) return 0;
    std::vector<std::string> lines;
    expect(static_cast<bool>(batchfilelines(content, lines)), "plain text always reads");
    for (const std::string& line : lines)
        expect(line.find_first_of("\r\n") == std::string::npos, "lines without their ends");
    std::vector<std::string> loaded;
    expect(static_cast<bool>(batchfilelines(batchdocument(lines), loaded)) && loaded == lines,
           "saved lines load back the same");
    return 0;
}
