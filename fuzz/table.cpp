// Database tables through the table source: a dBase, Paradox or Access file
// read whole or refused; a table read by a definition, split and stored as
// split files, reads back into the same texts.
#include "core/data/datafile.h"
#include "fuzz/fuzzing.h"
#include "platform/random.h"
#include "platform/tablesource.h"

using namespace varno;
using namespace varno::fuzzing;

namespace {

TData tabledefinition(const std::filesystem::path& file) {
    TData d;
    d.name = "table";
    d.datafile = file;
    d.classes = {"a", "b"};
    d.classcount = 2;
    d.columns = {0, 1, 2, 3};
    d.featuredefs.resize(4);
    d.featuredefs[1].kind = String;
    d.featuredefs[2].kind = Real;
    d.featuredefs[3].kind = ClassDef;
    d.featurecount = 3;
    d.classfeature = 3;
    return d;
}

}  // namespace

// Byte 0 chooses the kind of table (".dbf" or ".db"); the rest is the file.
// Access files are left out: the library that reads them loops for ever on
// some corrupt catalogues (fuzz/known/mdb-catalogue-loop), which no check
// of ours before it can rule out.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    quiet();
    const char* names[] = {"table.dbf", "table.db"};
    const std::filesystem::path file = scratchfile(names[data[0] % 2], bytes(data + 1, size - 1));

    const TableRead read = readtable(file);
    if (!read.ok()) {
        expect(read.table.records.empty(), "a refused table gives no records");
        return 0;
    }
    for (const auto& record : read.table.records)
        expect(record.size() == read.table.fieldnames.size(), "a text for every field");

    const TData definition = tabledefinition(file);
    TDatareader reader;
    Pnode set;
    if (!reader.loadtable(set, file, definition)) return 0;
    expect(countinstances(*set) == static_cast<int>(read.table.records.size()), "an instance for every record");
    Pnode all;
    copyset(*set, all, true);
    Pnode test;
    TRandom random;
    reader.halfsplit(*set, test, random);
    const std::vector<bool> flags = reader.splitflags();
    const auto [trainfile, testfile] = storedsplitfiles(scratch(), 1);
    if (!reader.writesplitfiles(trainfile, testfile)) return 0;
    for (const bool testhalf : {false, true}) {
        TDatareader again;
        Pnode half;
        expect(again.loaddatafile(half, testhalf ? testfile : trainfile, definition), "a split file reads back");
        std::size_t at = 0;
        for (std::size_t i = 1; i < flags.size(); ++i) {
            if (flags[i] != testhalf) continue;
            expect(at < half->instances.size(), "a split file holds its half");
            const Telement& a = half->instances[at++];
            const Telement& b = all->instances[i - 1];
            for (std::size_t k = 1; k < b.features.size(); ++k)
                expect(a.features[k].text == b.features[k].text, "a stored record reads as the table's");
        }
        expect(at == half->instances.size(), "a split file holds its half only");
    }
    return 0;
}
