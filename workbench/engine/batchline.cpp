/*
 * Parses one batch line into a Tbatchline and checks whether its learner can run. parsebatchline
 * splits the text into fields and walks them in order: learner, data set, the options the
 * learner's table entry lists, then the run mode with its own trailing fields. Fieldreader does
 * the checks on each field and words the failures, and the first failure ends the parse. Option
 * fields are described by Tbatchfield entries that point at a member of TOptions, so the walk
 * holds no code for particular learners. runnable is a separate question, asked of a line already
 * parsed.
 */
#include "workbench/engine/batchline.h"

#include <optional>
#include <variant>
#include <vector>

#include "platform/numbertext.h"
#include "platform/textkit.h"

namespace varno {
namespace {

constexpr std::int32_t kMostrepetitions = 100;

// "I, N, C, G, M, L, E".
std::string letterlist() {
    // Built from learnerletters, so the message in parsebatchline follows that list when it
    // changes.
    std::string list;
    for (char letter : learnerletters) {
        if (!list.empty()) list += ", ";
        list += letter;
    }
    return list;
}

// Holds the split fields and turns a field number into a checked value or a failure naming that
// field. Numbers count from 0, in the messages too, so the learner is field 0.
class Fieldreader {
public:
    explicit Fieldreader(std::string_view text) : fields_(splitfields(text)) {}

    std::size_t count() const { return fields_.size(); }
    // No bounds check here: callers confirm the field with present first.
    const std::string& at(std::size_t k) const { return fields_[k]; }

    // The field's text, or the failure that it is missing.
    Status present(std::size_t k, const char* name) const {
        if (k < fields_.size()) return Status::success();
        return Status::failure(label(k, name) + " is missing");
    }

    Status whole(std::size_t k, const char* name, std::int32_t low, std::int32_t high, std::int32_t& value) const {
        if (Status s = present(k, name); !s) return s;
        const std::optional<std::int32_t> number = parseint(fields_[k]);
        // Both limits are allowed values. On failure value is left untouched, which matters
        // because option passes a member of the options directly.
        if (!number || *number < low || *number > high)
            return wrong(k, name, "not a whole number from " + formatint(low) + " to " + formatint(high));
        value = *number;
        return Status::success();
    }

    Status real(std::size_t k, const char* name, double& value) const {
        if (Status s = present(k, name); !s) return s;
        const std::optional<double> number = parsereal(fields_[k]);
        if (!number) return wrong(k, name, "not a number");
        value = *number;
        return Status::success();
    }

    Status flag(std::size_t k, const char* name, std::string_view yes, bool& value) const {
        if (Status s = present(k, name); !s) return s;
        // Only the exact text counts as true; any other text is false and no failure, so a
        // lower-case letter switches the flag off.
        value = fields_[k] == yes;
        return Status::success();
    }

    // The kind and the type of the member pointer must agree: std::get throws
    // std::bad_variant_access when a spec pairs, say, a whole kind with a double member.
    Status option(std::size_t k, const Tbatchfield& spec, TOptions& options) const {
        switch (spec.kind) {
            case Tbatchfield::whole:
                return whole(k, spec.name, spec.low, spec.high, options.*std::get<std::int32_t TOptions::*>(spec.target));
            case Tbatchfield::thousandths: {
                std::int32_t thousandths = 0;
                if (Status s = whole(k, spec.name, spec.low, spec.high, thousandths); !s) return s;
                // The limits apply to the whole number as written, before scaling: 250 is stored
                // as 0.25.
                options.*std::get<double TOptions::*>(spec.target) = thousandths / 1000.0;
                return Status::success();
            }
            case Tbatchfield::real:
                return real(k, spec.name, options.*std::get<double TOptions::*>(spec.target));
            case Tbatchfield::tolerance: {
                double value = 0.0;
                if (Status s = real(k, spec.name, value); !s) return s;
                // Read into a local first, so a number refused here never reaches the options.
                if (!istolerance(value)) return wrong(k, spec.name, "not a number from 0 up");
                options.*std::get<double TOptions::*>(spec.target) = value;
                return Status::success();
            }
            case Tbatchfield::flag:
                return flag(k, spec.name, "T", options.*std::get<bool TOptions::*>(spec.target));
        }
        return Status::success();
    }

    // Quotes the field's text, so field k must exist; a missing field is reported by present
    // instead.
    Status wrong(std::size_t k, const char* name, const std::string& what) const {
        return Status::failure(label(k, name) + " is \"" + fields_[k] + "\", " + what);
    }

    static std::string label(std::size_t k, const char* name) {
        return "field " + formatint(static_cast<std::int64_t>(k)) + " (" + name + ")";
    }

private:
    std::vector<std::string> fields_;
};

// "a-b", or a single number n standing for n-n; split numbers start at 1.
Status splitrange(const Fieldreader& fields, std::size_t k, Tbatchline& line) {
    const char* name = "split range";
    if (Status s = fields.present(k, name); !s) return s;
    const std::string& text = fields.at(k);
    const std::size_t dash = text.find('-');
    // Without a dash, find gives npos and substr returns the whole text, so "5" gives first = last
    // = 5. "3-7" is cut into 3 and 7, while "7-3" is refused because its end lies below its start.
    const std::optional<std::int32_t> first = parseint(text.substr(0, dash));
    const std::optional<std::int32_t> last =
        dash == std::string::npos ? first : parseint(std::string_view(text).substr(dash + 1));
    if (!first || !last || *first < 1 || *last < *first)
        return fields.wrong(k, name, "not a range a-b of split numbers with 1 <= a <= b");
    line.firstsplit = *first;
    line.lastsplit = *last;
    return Status::success();
}

}  // namespace

int runmodefield(char letter) {
    const Tlearnerkind* kind = learnertable().byletter(letter);
    // An unknown letter gives -1, which cannot be mistaken for a field number.
    return kind ? kind->runmodefield() : -1;
}

Status parsebatchline(std::string_view text, const TOptions& current, std::int32_t datasetcount, Tbatchline& line) {
    const Fieldreader fields(text);
    Tbatchline parsed;
    parsed.text = std::string(text);
    // Options that the line has no field for keep their current values. All work happens on this
    // local copy, so a failure at any field leaves the caller's line unchanged.
    parsed.options = current;

    if (Status s = fields.present(0, "learner"); !s) return s;
    // The length test comes first, so an empty field is never indexed and a longer word is not
    // accepted for its first letter.
    const Tlearnerkind* kind = fields.at(0).size() == 1 ? learnertable().byletter(fields.at(0)[0]) : nullptr;
    if (!kind) return fields.wrong(0, "learner", "not one of " + letterlist());
    parsed.letter = kind->letter;

    if (Status s = fields.present(1, "data set"); !s) return s;
    // Checked separately because an empty catalogue would otherwise be reported with the
    // impossible range 0 to -1.
    if (datasetcount < 1) return fields.wrong(1, "data set", "but the catalogue holds no data set");
    // The index counts from 0: with 5 data sets, 0 to 4 are accepted.
    if (Status s = fields.whole(1, "data set", 0, datasetcount - 1, parsed.datasetindex); !s) return s;

    // k is always the next unread field. The shared tree fields come before the learner's own, so
    // the run mode stands at 2 plus the number of both; changing this order changes the line
    // format.
    std::size_t k = 2;
    if (kind->treefields)
        for (const Tbatchfield& spec : treebatchfields())
            if (Status s = fields.option(k++, spec, parsed.options); !s) return s;
    for (const Tbatchfield& spec : kind->fields)
        if (Status s = fields.option(k++, spec, parsed.options); !s) return s;

    // Only an exact "R" runs on random splits; any other text means stored splits.
    if (Status s = fields.present(k, "run mode"); !s) return s;
    parsed.mode = fields.at(k) == "R" ? Trunmode::random : Trunmode::stored;
    ++k;
    if (parsed.mode == Trunmode::random) {
        // The two run modes end differently: random takes a repetition count and a save flag,
        // stored takes a single split range.
        if (Status s = fields.whole(k++, "repetitions", 1, kMostrepetitions, parsed.repetitions); !s) return s;
        if (Status s = fields.flag(k++, "save splits", "Y", parsed.savesplits); !s) return s;
    } else {
        if (Status s = splitrange(fields, k++, parsed); !s) return s;
    }

    // k now equals the number of fields expected. With k = 6 the line should end at field 5, and
    // field 6 is the first one too many.
    if (fields.count() > k)
        return Status::failure("field " + formatint(static_cast<std::int64_t>(k)) +
                               " is one too many: a line of the learner " + std::string(1, parsed.letter) +
                               " with this run mode ends with field " + formatint(static_cast<std::int64_t>(k - 1)));
    line = std::move(parsed);
    return Status::success();
}

// Kept apart from parsing, so a well-formed line for a learner outside runnableletters still
// parses and gets its own message here.
Status runnable(const Tbatchline& line, std::string_view runnableletters) {
    if (runnableletters.find(line.letter) != std::string_view::npos) return Status::success();
    return Status::failure("the " + learnercaption(line.letter) + " learner (" + std::string(1, line.letter) +
                           ") is not available yet, so its line cannot run");
}

}  // namespace varno
