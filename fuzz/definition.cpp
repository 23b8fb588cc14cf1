// Definition files: a "data.def" read by one of the demo datasets'
// definitions is taken whole or refused with the definition as it was.
#include "core/data/definitionfile.h"
#include "fuzz/fuzzing.h"

using namespace varno;
using namespace varno::fuzzing;

namespace {

// Compares the counts, class sizes, feature kinds, value lists and ranges, and the defined flag; a
// difference in another member goes unnoticed. The size test has to precede the loop, which
// indexes both lists with one k.
bool samedefinition(const TData& a, const TData& b) {
    if (a.instancecount != b.instancecount || a.inputcount != b.inputcount || a.classsizes != b.classsizes ||
        a.featuredefs.size() != b.featuredefs.size() || a.defined != b.defined)
        return false;
    for (std::size_t k = 0; k < a.featuredefs.size(); ++k) {
        const Tfeaturedef& x = a.featuredefs[k];
        const Tfeaturedef& y = b.featuredefs[k];
        if (x.kind != y.kind || x.values != y.values || x.low != y.low || x.high != y.high) return false;
    }
    return true;
}

}  // namespace

// Byte 0 chooses the demo dataset; the rest is the file.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    const std::vector<TData>& demo = demodefinitions();
    // A copy, because the demo list is shared by all inputs of the process and reading a file
    // changes the definition.
    TData definition = demo[data[0] % demo.size()];
    // The demo definitions arrive with this flag set. It is cleared before the snapshot, so a
    // refused file must leave it false.
    definition.defined = false;
    const TData before = definition;
    const std::filesystem::path file = scratchfile("data.def", bytes(data + 1, size - 1));
    if (!readdefinition(file, definition)) {
        expect(samedefinition(definition, before), "a refused file leaves the definition as it was");
        return 0;
    }
    expect(definition.classsizes.size() == static_cast<std::size_t>(definition.classcount) + 1, "a size per class");
    expect(definition.instancecount >= 0, "an instance count from 0");
    std::int64_t inputs = 0;
    for (int k = 1; k <= definition.featurecount; ++k) {
        const Tfeaturedef& def = definition.featuredefs[static_cast<std::size_t>(k)];
        // A String feature adds one input per listed value, the class feature none and any other
        // kind one. A String with 3 values, a Real and the class give 3 + 0 + 1 = 4.
        inputs += def.kind == String ? static_cast<std::int64_t>(def.values.size()) : def.kind == ClassDef ? 0 : 1;
    }
    expect(inputs == definition.inputcount, "the input count of the value lists and ranges");
    return 0;
}
