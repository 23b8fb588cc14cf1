// Results files of the comparison: the first byte chooses the learner and
// the result kind, the second the dataset's instance count, the rest is the
// file. The file read whole gives what its lines read one by one give; every
// run counted is from 1 with a finite value, every skipped line is told in
// visible text, and the row's statistics and cell text stay finite.
#include <cmath>
#include <limits>

#include "fuzz/fuzzing.h"
#include "platform/numbertext.h"
#include "workbench/engine/resultsfile.h"
#include "workbench/engine/resultstable.h"

using namespace varno;
using namespace varno::fuzzing;

namespace {

// Each learner's answers with the option values of the seed files' lines.
TRunparameter answersfor(char letter) {
    TRunparameter a;
    a.method = letter;
    switch (letter) {
        case 'I':
            a.postpruning = true;
            a.splitno = 2;
            a.withratio = true;
            break;
        case 'C':
            a.epsilon = 0.01;
            a.featureselection = 1;
            break;
        case 'G':
            a.populationsize = 20;
            a.runsize = 10;
            a.forestsize = 3;
            break;
        case 'M':
            a.populationsize = 20;
            a.runsize = 10;
            break;
        case 'E':
            a.classselection = 2;
            a.learningrate = 0.3;
            a.layered = 1;
            a.runsize = 20;
            break;
        case 'L': a.classselection = 3; break;
        default: break;
    }
    return a;
}

struct Reading {
    Truns runs;
    std::vector<std::string> skipped;
};

// The file's lines read one by one as a results file holds them.
Reading linebyline(std::string_view text, const TRunparameter& answers, std::int32_t instancecount) {
    Reading r;
    std::int64_t number = 0;
    while (!text.empty()) {
        ++number;
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.find_first_not_of(" \t") == std::string_view::npos) continue;
        bool counted = false;
        Tresultvalue value;
        if (Status s = readresultsline(line, answers, instancecount, counted, value); !s)
            r.skipped.push_back("line " + formatint(number) + ": " + s.message());
        else if (counted)
            r.runs[value.run] = value.value;
    }
    return r;
}

bool visible(std::string_view text) {
    for (const char c : text)
        if (static_cast<unsigned char>(c) < 32 || c == 127) return false;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    quiet();
    setdecimalseparator('.');
    static constexpr char kLetters[] = {'I', 'N', 'C', 'G', 'M', 'L', 'E'};
    TRunparameter answers = answersfor(kLetters[data[0] % 7]);
    answers.resultkind = (data[0] / 7) % 4;
    const std::int32_t instancecount = 1 + data[1];
    const std::string_view text = bytes(data + 2, size - 2);

    const Tresultsfile read = readresultsfile(scratchfile("selected.txt", text), answers, instancecount);
    expect(read.found, "a results file that is there is found");
    const Reading model = linebyline(text, answers, instancecount);
    expect(read.runs == model.runs, "the file counts what its lines count");
    expect(read.skipped == model.skipped, "the file skips the lines that do not read");

    const bool byaccuracy = answers.method == 'N' || answers.resultkind == 0;
    for (const auto& [run, value] : read.runs) {
        expect(run >= 1, "runs from 1");
        expect(std::isfinite(value), "a finite value");
        if (!byaccuracy)
            expect(value == std::floor(value) && value >= std::numeric_limits<std::int32_t>::min() &&
                       value <= std::numeric_limits<std::int32_t>::max(),
                   "a count or time as it stands");
    }
    for (const std::string& why : read.skipped) expect(visible(why), "a skipped line told in visible text");

    const Trowstatistics row = rowstatistics(read.runs);
    expect(std::isfinite(row.mean) && std::isfinite(row.stddev), "finite statistics");
    const std::string cell = resultdisplay(row, 1);
    expect(cell.find("nan") == std::string::npos && cell.find("inf") == std::string::npos, "a cell of numbers");
    return 0;
}
