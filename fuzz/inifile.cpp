// The ini layer of the catalogue and the settings: any text reads, and what
// it writes back reads again into the same sections, keys and values.
#include "fuzz/fuzzing.h"
#include "platform/inifile.h"

using namespace varno;
using namespace varno::fuzzing;

namespace {

bool samecontent(const TIniFile& a, const TIniFile& b) {
    if (a.sections() != b.sections()) return false;
    for (const std::string& section : a.sections())
        if (a.entries(section) != b.entries(section)) return false;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    TIniFile first;
    first.parse(bytes(data, size));
    const std::string written = first.text();
    TIniFile second;
    second.parse(written);
    expect(samecontent(first, second), "the written text reads into the same profile");
    expect(second.text() == written, "a profile read back writes the same text");

    // A value written to each section (and a new one) reads back as written.
    std::vector<std::string> sections = first.sections();
    if (sections.size() > 4) sections.resize(4);
    sections.push_back("Fuzz");
    for (const std::string& section : sections) {
        if (!first.writestring(section, "Fuzzkey", "a;b=c ")) continue;
        expect(first.readstring(section, "fuzzkey") == "a;b=c ", "a written value reads back");
        TIniFile again;
        again.parse(first.text());
        expect(again.readstring(section, "FUZZKEY") == "a;b=c ", "a written value reads back from the file text");
    }
    return 0;
}
