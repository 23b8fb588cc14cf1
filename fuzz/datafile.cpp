// Data files and split files: a text data file read by one of the demo
// datasets' definitions (or, as the split file of a table dataset, its
// records), then split in halves, stored as split files and read back: each
// instance holds what its line gives, each half exactly its lines.
#include <cmath>

#include "core/data/datafile.h"
#include "fuzz/fuzzing.h"
#include "platform/random.h"
#include "platform/textkit.h"

using namespace varno;
using namespace varno::fuzzing;

namespace {

// Whether an instance holds what its line gives: the texts and numbers of the
// values present (a missing value is filled from the set it was read in).
bool holdsline(const Telement& e, const std::string& line, const TData& definition, bool records) {
    const Telement raw = records ? parserecord(splitfields(line), definition) : parseline(line, definition);
    if (raw.features.size() != e.features.size()) return false;
    for (std::size_t k = 1; k < raw.features.size(); ++k) {
        const Tfeature& want = raw.features[k];
        const Tfeature& got = e.features[k];
        if (want.kind != got.kind) return false;
        if (want.text == kMissing && want.kind != ClassDef) continue;
        if (want.text != got.text) return false;
        if (want.kind == Real && want.realvalue != got.realvalue) return false;
        if (want.kind == Integer && want.intvalue != got.intvalue) return false;
    }
    return true;
}

}  // namespace

// Byte 0: the demo dataset (bits 0-2), records of a table (bit 3) and the
// separator (bits 4-5: the dataset's, a blank, ";" or a tab); the rest is the file.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    const std::vector<TData>& demo = demodefinitions();
    TData definition = demo[data[0] % 8 % demo.size()];
    const bool records = (data[0] & 8) != 0;
    const char separators[] = {definition.separator, ' ', ';', '\t'};
    definition.separator = separators[(data[0] >> 4) & 3];
    definition.datafile = scratch() / (records ? "table.dbf" : "table.data");
    const std::filesystem::path file = scratchfile("data.txt", bytes(data + 1, size - 1));

    TDatareader reader;
    Pnode set;
    if (!reader.loaddatafile(set, file, definition)) return 0;
    expect(set && countinstances(*set) == reader.instancecount(), "an instance for every line");
    for (const Telement& e : set->instances) {
        expect(e.features.size() == static_cast<std::size_t>(definition.featurecount) + 1, "the definition's layout");
        for (int k = 1; k <= definition.featurecount; ++k) {
            const Tfeature& f = e.features[static_cast<std::size_t>(k)];
            expect(f.kind == definition.featuredefs[static_cast<std::size_t>(k)].kind, "the definition's kinds");
            expect(f.kind != Real || std::isfinite(f.realvalue), "finite numbers");
        }
    }
    for (std::size_t i = 0; i < reader.datalines().size(); ++i) {
        const std::string& line = reader.datalines()[i];
        expect(line.find_first_of("\r\n") == std::string::npos && !line.empty(), "lines without their ends");
        expect(holdsline(set->instances[i], line, definition, records), "an instance holds its line");
    }

    Pnode test;
    TRandom random;
    reader.halfsplit(*set, test, random);
    const std::vector<std::string> lines = reader.datalines();
    const std::vector<bool> flags = reader.splitflags();
    const auto [trainfile, testfile] = storedsplitfiles(scratch(), 1);
    expect(reader.writesplitfiles(trainfile, testfile), "the split files of a text file are written");

    for (const bool testhalf : {false, true}) {
        std::vector<std::string> want;
        for (std::size_t i = 1; i < flags.size(); ++i)
            if (flags[i] == testhalf) want.push_back(lines[i - 1]);
        TDatareader again;
        Pnode half;
        const bool read = again.loaddatafile(half, testhalf ? testfile : trainfile, definition);
        expect(read, "a split file reads back");
        expect(again.datalines() == want, "a split file holds its half's lines");
        for (std::size_t i = 0; i < want.size(); ++i)
            expect(holdsline(half->instances[i], want[i], definition, records), "a split file's instance holds its line");
    }
    return 0;
}
