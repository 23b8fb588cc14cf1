#pragma once
// The results files the comparison reads: "selected.txt" (runs over stored
// splits) and "random.txt" (runs over random half splits), one run's result
// per line, fields ended by ";", kept under the results directory in the
// dataset's folder and the learner's folder. Nothing in the system writes
// them; they come from outside and are read with care.
//
// A line of every tree learner: the run number, "1" for post-pruning, the
// partition merit, then the learner's option fields, then from its first
// result field: correct test instances, nodes, leaves, time. A line of the
// nearest-mean classifier: the run number and the correct test instances.
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/status.h"
#include "workbench/engine/runparameter.h"

namespace varno {

// The learner's folder under the dataset's results folder ("ID3", ...) and
// the position of its first result field; none for no learner letter.
struct Tresultslayout {
    char letter;
    std::string_view folder;
    int firstresult;
};
const Tresultslayout* resultslayout(char letter);

// resultsdir / the dataset's Directory (taken below resultsdir) / the
// learner's folder / "selected.txt" or "random.txt".
std::filesystem::path resultsfilepath(const std::filesystem::path& resultsdir, std::string_view directory,
                                      char letter, bool selected);

// Whether the line's option fields are the answers': post-pruning, the
// partition merit, With Ratio (only a "0" or "1" is compared), and the
// learner's own options. Fails for a field that is missing or no number
// where one is compared.
Status matchrunparameter(const std::vector<std::string>& fields, const TRunparameter& answers, bool& matches);

// One counted line: its run number and its value.
struct Tresultvalue {
    std::int32_t run = 0;
    double value = 0.0;
};

// The value of the line for the answers, when the line counts: for the
// nearest-mean classifier every line, whatever the result kind; for the
// others a line that matches. Accuracy is the correct count times 200 over
// the dataset's instance count (the percentage correct in a test half); the
// other kinds are the nodes, leaves or time as they stand. Fails for a line
// too short, a text where a number is read, or a run number below 1.
Status readresultsline(std::string_view line, const TRunparameter& answers, std::int32_t instancecount,
                       bool& counted, Tresultvalue& value);

// Every counted line of a results file by run number, a later line of the
// same run replacing the earlier one. Lines that cannot be read are skipped,
// each named in skipped with its line number and why.
struct Tresultsfile {
    bool found = false;
    std::map<std::int32_t, double> runs;
    std::vector<std::string> skipped;
};
Tresultsfile readresultsfile(const std::filesystem::path& file, const TRunparameter& answers,
                             std::int32_t instancecount);

}  // namespace varno
