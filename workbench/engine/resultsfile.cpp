/*
 * Reads a learner's results file and gathers, by run number, one value from each line whose
 * recorded parameters equal the answers. readresultsfile passes lines to readresultsline, which
 * finds the learner's layout, has matchrunparameter compare the parameters and then reads the
 * result field asked for. A malformed line is noted with its line number and reading goes on; a
 * well-formed line with other parameters is passed over without a note. Fields does the bound and
 * number checks, and Comparison collects the verdict over several fields.
 */
#include "workbench/engine/resultsfile.h"

#include <array>
#include <fstream>
#include <optional>

#include "core/data/catalogue.h"
#include "platform/numbertext.h"
#include "platform/textkit.h"

namespace varno {
namespace {

// The last member, firstresult, is the index of the first result field and must stay one past the
// last parameter field. For 'G' the parameters end at field 6, so it is 7. The -1 marks lines
// without parameters, where the result follows the run number directly.
constexpr std::array<Tresultslayout, 7> kLayouts = {{{'I', "ID3", 5},
                                                     {'N', "Nearestmean", -1},
                                                     {'C', "CART", 6},
                                                     {'G', "GeneticID3", 7},
                                                     {'M', "Multigenetic", 6},
                                                     {'L', "LDA", 5},
                                                     {'E', "Multineural", 8}}};

// Checked access to the fields of one line. It keeps a reference to the vector, not a copy, so the
// vector must outlive it.
class Fields {
public:
    explicit Fields(const std::vector<std::string>& fields) : fields_(fields) {}

    Status whole(std::size_t k, std::int32_t& value) const {
        if (Status s = present(k); !s) return s;
        const std::optional<std::int32_t> number = parseint(fields_[k]);
        if (!number) return wrong(k, "no whole number");
        value = *number;
        return Status::success();
    }
    Status real(std::size_t k, double& value) const {
        if (Status s = present(k); !s) return s;
        const std::optional<double> number = parsereal(fields_[k]);
        if (!number) return wrong(k, "no number");
        value = *number;
        return Status::success();
    }
    Status present(std::size_t k) const {
        if (k < fields_.size()) return Status::success();
        return Status::failure("field " + formatint(static_cast<std::int64_t>(k)) + " is missing");
    }
    // Makes no bound check; the caller has to confirm the index, or a higher one, with present
    // first.
    const std::string& at(std::size_t k) const { return fields_[k]; }

private:
    Status wrong(std::size_t k, const char* what) const {
        return Status::failure("field " + formatint(static_cast<std::int64_t>(k)) + " \"" + visibletext(fields_[k]) +
                               "\" is " + what);
    }
    const std::vector<std::string>& fields_;
};

// Compares the integer field with the answer; matches stays false once one
// comparison fails, and every comparison is still made, so a malformed field
// anywhere in the line is told.
class Comparison {
public:
    explicit Comparison(const Fields& fields) : fields_(fields) {}

    Status whole(std::size_t k, std::int32_t answer) {
        std::int32_t value = 0;
        if (Status s = fields_.whole(k, value); !s) return s;
        if (value != answer) matches = false;
        return Status::success();
    }
    Status real(std::size_t k, double answer) {
        double value = 0.0;
        if (Status s = fields_.real(k, value); !s) return s;
        // There is no tolerance: a field of 0.05 matches an answer of 0.05 but not one of
        // 0.0500001.
        if (value != answer) matches = false;
        return Status::success();
    }

    // Starts true and is only ever set to false, here or by matchrunparameter, so the order of the
    // comparisons does not affect the verdict.
    bool matches = true;

private:
    const Fields& fields_;
};

// Compares the learner's own parameters. Field 4 is left out in each case because
// matchrunparameter reads the ratio flag there itself, which is why the indices go from 3 to 5.
// 'N' has no case: its lines carry no parameters, and readresultsline makes no comparison for it.
Status learnerfields(Comparison& c, const TRunparameter& a) {
    switch (a.method) {
        case 'I': return c.whole(3, a.splitno);
        case 'C':
            if (Status s = c.real(3, a.epsilon); !s) return s;
            return c.whole(5, a.featureselection);
        case 'G':
            if (Status s = c.whole(3, a.populationsize); !s) return s;
            if (Status s = c.whole(5, a.runsize); !s) return s;
            return c.whole(6, a.forestsize);
        case 'M':
            if (Status s = c.whole(3, a.populationsize); !s) return s;
            return c.whole(5, a.runsize);
        case 'E':
            if (Status s = c.whole(3, a.classselection); !s) return s;
            if (Status s = c.real(5, a.learningrate); !s) return s;
            if (Status s = c.whole(6, a.layered); !s) return s;
            return c.whole(7, a.runsize);
        case 'L': return c.whole(3, a.classselection);
        default: return Status::failure("no learner has the letter of the answers");
    }
}

// The correct count over the instance count as the percentage correct in a
// test half of the data.
double accuracy(std::int32_t correct, std::int32_t instancecount) {
    // The test half holds half the instances, so 100 * correct / (instancecount / 2) becomes 200 *
    // correct / instancecount: 60 correct with 150 instances gives 80. The product is taken in 64
    // bits because it would overflow 32 bits from 10737419 correct on.
    return static_cast<double>(static_cast<std::int64_t>(correct) * 200) / static_cast<double>(instancecount);
}

}  // namespace

// Null for a letter without a layout. Otherwise the pointer leads into the constant table and
// stays valid for the whole program.
const Tresultslayout* resultslayout(char letter) {
    for (const Tresultslayout& layout : kLayouts)
        if (layout.letter == letter) return &layout;
    return nullptr;
}

std::filesystem::path resultsfilepath(const std::filesystem::path& resultsdir, std::string_view directory,
                                      char letter, bool selected) {
    const Tresultslayout* layout = resultslayout(letter);
    const std::filesystem::path folder =
        datasetfolder(resultsdir, directory) / std::string(layout ? layout->folder : std::string_view());
    return folder / (selected ? "selected.txt" : "random.txt");
}

Status matchrunparameter(const std::vector<std::string>& fields, const TRunparameter& answers, bool& matches) {
    const Fields line(fields);
    // This one check covers the unchecked reads of fields 1 and 4 below; Comparison checks the
    // other fields as it reads them.
    if (Status s = line.present(4); !s) return s;
    Comparison c(line);
    // Exactly "1" means post-pruning, and any other text counts as none.
    if ((line.at(1) == "1") != answers.postpruning) c.matches = false;
    if (Status s = c.whole(2, answers.partitionmerit); !s) return s;
    // Just "0" and "1" can contradict the answer; another text in field 4 leaves the verdict as it
    // is.
    if (line.at(4) == "0" && answers.withratio) c.matches = false;
    if (line.at(4) == "1" && !answers.withratio) c.matches = false;
    if (Status s = learnerfields(c, answers); !s) return s;
    // Written after the last field has been read, so a failure leaves the caller's matches
    // untouched.
    matches = c.matches;
    return Status::success();
}

Status readresultsline(std::string_view text, const TRunparameter& answers, std::int32_t instancecount, bool& counted,
                       Tresultvalue& value) {
    const Tresultslayout* layout = resultslayout(answers.method);
    if (!layout) return Status::failure("no learner has the letter of the answers");
    const std::vector<std::string> fields = splitfields(text);
    const Fields line(fields);
    std::int32_t run = 0;
    if (Status s = line.whole(0, run); !s) return s;
    if (run < 1) return Status::failure("run number " + formatint(run) + " is below 1");

    // Stays true for a layout without parameters, so each well-formed line of such a file counts.
    bool matches = true;
    if (layout->firstresult >= 0)
        if (Status s = matchrunparameter(fields, answers, matches); !s) return s;
    if (!matches) {
        counted = false;
        return Status::success();
    }
    // Result kind 0 is the correct count, turned into a percentage; other kinds are given as the
    // number read. A layout without parameters has the correct count alone, whatever kind was
    // asked for.
    const bool byaccuracy = layout->firstresult < 0 || answers.resultkind == 0;
    // For 'G', whose results start at field 7, result kind 2 reads field 9.
    const std::size_t at = layout->firstresult < 0 ? 1
                                                   : static_cast<std::size_t>(layout->firstresult) +
                                                         static_cast<std::size_t>(byaccuracy ? 0 : answers.resultkind);
    std::int32_t number = 0;
    if (Status s = line.whole(at, number); !s) return s;
    // Set after the number has been read, so a line with a bad result field is reported and never
    // counted.
    counted = true;
    value.run = run;
    value.value = byaccuracy ? accuracy(number, instancecount) : static_cast<double>(number);
    return Status::success();
}

Tresultsfile readresultsfile(const std::filesystem::path& file, const TRunparameter& answers,
                             std::int32_t instancecount) {
    Tresultsfile results;
    // Binary mode leaves line ends as they stand on any platform, so the carriage return is taken
    // off by hand below.
    std::ifstream in(file, std::ios::binary);
    // A file that does not open returns before found is set, which tells it from a file that
    // opened but held no matching line.
    if (!in) return results;
    results.found = true;
    std::string line;
    // The number also rises for lines passed over by continue, so a note names the line's true
    // place in the file.
    for (std::int64_t number = 1; std::getline(in, line); ++number) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // Comes after the carriage return is removed, so a line holding nothing else counts as
        // blank too.
        if (line.find_first_not_of(" \t") == std::string::npos) continue;
        bool counted = false;
        Tresultvalue value;
        if (Status read = readresultsline(line, answers, instancecount, counted, value); !read)
            results.skipped.push_back("line " + formatint(number) + ": " + read.message());
        else if (counted)
            results.runs[value.run] = value.value;
    }
    return results;
}

}  // namespace varno
