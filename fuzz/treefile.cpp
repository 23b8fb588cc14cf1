// Tree files: records that read as a tree write records that read as the
// same tree, and writing that again gives the same bytes.
#include "core/tree/treefile.h"
#include "fuzz/fuzzing.h"

using namespace varno;
using namespace varno::fuzzing;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Pnode root;
    try {
        root = decodetree(bytes(data, size));
    } catch (const Treefileerror&) {
        return 0;
    }
    if (!root) {
        expect(size == 0, "only no records give no tree");
        return 0;
    }
    std::string written;
    try {
        written = encodetree(*root);
    } catch (const Treefileerror&) {
        expect(false, "a tree read from a tree file can be written");
    }
    expect(written.size() == size, "a record for every node");
    const Pnode again = decodetree(written);
    expect(again && encodetree(*again) == written, "a written tree reads back and writes the same bytes");
    return 0;
}
